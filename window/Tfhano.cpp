#include "window/Tfhano.h"

#include "display/BoardAnnouncer.h"
#include "display/GameView.h"
#include "display/Layout.h"
#include "drawing/BoardRenderer.h"
#include "drawing/Images.h"
#include "platform/ErrorBox.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "platform/TitleBar.h"
#include "platform/UpDown.h"
#include "puzzle/State.h"
#include "solver/SolveRun.h"
#include "startup/WindowPlacement.h"
#include "window/BoardKeys.h"
#include "window/BoardPlay.h"
#include "window/BuildLayout.h"
#include "window/MoveListFile.h"
#include "window/SolveLifecycle.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace hanoi {

namespace {

const QString kTitle = QStringLiteral(HANOI_APP_TITLE); // set by the build

// The board's instructions, as a screen reader gives them: the hint above
// the solve button (L11) as one sentence (its lines end in blanks, so they
// join), then the keys.
QString BoardInstructions()
{
    const QString hint = QString::fromLatin1(kRow<"L11">.caption);
    return hint.split(QLatin1Char('\n')).join(QString()).trimmed() + QStringLiteral(". ") + kBoardKeysHelp;
}

} // namespace

Tfhano::Tfhano(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QString::fromLatin1(kWindowName));
    setWindowTitle(kTitle);
    setFixedSize(kClientSize);

    BoardAnnouncer *announcer = nullptr;
    BuildLayout(*this, [&announcer](QWidget &control, const ControlLayout &layout) {
        // The board's accessible object is made when first asked for, and
        // must find its announcer then.
        if (layout.kind == ControlKind::Board)
            announcer = new BoardAnnouncer(&control);
    });
    PB1 = Control<"PB1">(*this);
    lb2 = Control<"lb2">(*this);
    c12 = Control<"c12">(*this);
    CB1 = Control<"CB1">(*this);
    Button2 = Control<"Button2">(*this);
    UpDown1 = Control<"UpDown1">(*this);
    UpDown2 = Control<"UpDown2">(*this);
    PB1->setToolTip(kBoardKeysHelp);
    // Where the desktop draws no title bar, the window draws its own above
    // the controls, which keep their places.
    platform::TitleBar::addWhereNeeded(*this, *Control<"p1">(*this));

    view_ = {PB1, Control<"R2">(*this), lb2, Control<"L7">(*this), Control<"p2L5">(*this), Control<"L4">(*this),
             Control<"L9">(*this)};
    play_ = new BoardPlay(view_, *announcer, BoardInstructions(), this);
    solves_ = new SolveLifecycle(this);
    wireEvents();
    startup::KeepCentredOnceFramed(*this);

    FormCreate();
    // The images and the first game must exist before the first paint. A
    // window under some window systems is painted without ever being
    // activated, so this happens here, once, rather than on activation.
    FormActivate();
}

Tfhano::~Tfhano() = default;

QSize Tfhano::clientSize()
{
    return kClientSize;
}

bool Tfhano::solveActive() const
{
    return solves_->active();
}

void Tfhano::wireEvents()
{
    connect(Control<"Button1">(*this), &QPushButton::clicked, this, &Tfhano::D1Click);
    connect(Button2, &QPushButton::clicked, this, &Tfhano::D2Click);
    for (QRadioButton *radio : {Control<"R1">(*this), Control<"R2">(*this)})
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                R1Click();
        });
    connect(UpDown1, &platform::UpDown::clicked, this, &Tfhano::UpDown1Click);
    connect(UpDown2, &platform::UpDown::clicked, this, &Tfhano::UpDown1Click);
    connect(PB1, &platform::PaintBox::paintRequested, this, &Tfhano::PB1Paint);
    connect(PB1, &platform::PaintBox::mouseDown, this, &Tfhano::PB1MouseDown);
    // On a screen of another scale the images are made again for its
    // pixels; none are made before the first activation or after closing.
    connect(PB1, &platform::PaintBox::scaleChanged, this, [this] {
        if (ImagesExist())
            MakeImages(PB1->width(), PB1->height(), PB1->grid());
    });
    connect(lb2, &platform::ListBox::listClicked, this, &Tfhano::lb2Click);
    lb2->toolTipText = MoveListToolTip;

    auto *keys = new BoardKeys(*this);
    connect(keys, &BoardKeys::rodPressed, play_, &BoardPlay::rodKey);
    connect(keys, &BoardKeys::escapePressed, this, &Tfhano::escapeKey);
    connect(keys, &BoardKeys::quitPressed, this, &QWidget::close);

    connect(solves_, &SolveLifecycle::runningChanged, this,
            [this](bool running) { Button2->setText(SolveButtonCaption(running)); });
    connect(solves_, &SolveLifecycle::solveBegun, play_, &BoardPlay::solveBegun);
    connect(solves_, &SolveLifecycle::runningChanged, play_, &BoardPlay::solveRunning);
    connect(solves_, &SolveLifecycle::boardReportDue, play_, &BoardPlay::announce);
    connect(solves_, &SolveLifecycle::boardReportDue, this, [this] { ReportCounters(*this, !Idle); });
    connect(solves_, &SolveLifecycle::closeDue, this, &QWidget::close);
    connect(solves_, &SolveLifecycle::waitingStartDue, this, &Tfhano::D2Click);
}

void Tfhano::escapeKey()
{
    if (solves_->busy())
        D2Click();
    else
        play_->dropPick();
}

void Tfhano::FormCreate()
{
    Idle = true;
    SourceSelected = false;
}

void Tfhano::FormActivate()
{
    if (activated_)
        return;
    activated_ = true;
    MakeImages(PB1->width(), PB1->height(), PB1->grid());
    D1Click();
}

void Tfhano::D1Click()
{
    // A solve that runs or waits to start is only asked to stop.
    if (solves_->stop())
        return;
    const bool fourRods = FourRods(view_);
    ResetGame(view_, fourRods, UpDown1->Position());
    play_->gameReset(fourRods);
}

void Tfhano::PB1Paint()
{
    ShowBoard(*view_.PB1, FourRods(view_));
}

void Tfhano::PB1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int)
{
    play_->clickAt(x);
}

void Tfhano::D2Click()
{
    if (FourRods(view_)) {
        d2click4();
        return;
    }
    solves_->startOrStop(solveRun());
}

void Tfhano::d2click4()
{
    solves_->startOrStop(solveRun());
}

SolveLifecycle::Run Tfhano::solveRun()
{
    return [this](const SolveReport &report) {
        // No solve starts once the images are gone: the window has closed.
        if (!ImagesExist())
            return;
        const SolveOptions options{.disks = UpDown1->Position(),
                                   .animated = CB1->isChecked(),
                                   .delayFactor = UpDown2->Position(),
                                   .listMoves = c12->isChecked()};
        // The rod count goes with the options: the solve is set up and
        // starts on the count found here.
        RunSolve(view_, FourRods(view_), options, report);
    };
}

void Tfhano::R1Click()
{
    solves_->stop();
    D1Click();
}

void Tfhano::UpDown1Click()
{
    D1Click();
}

bool Tfhano::FormClose()
{
    // With a solve on the stack, it is asked to stop and the close waits;
    // the images stay until the solve has unwound.
    if (!solves_->requestClose())
        return false;
    ReleaseImages();
    return true;
}

void Tfhano::closeEvent(QCloseEvent *event)
{
    event->setAccepted(FormClose());
}

void Tfhano::lb2Click()
{
    if (lb2->count() == 0)
        return;
    const QString error =
        MoveListSaveError(SaveMoveList(lb2->lines()), platform::WorkingDirectoryPath(kMoveListFile));
    if (!error.isEmpty())
        platform::ShowErrorBox(this, kTitle, error);
}

} // namespace hanoi
