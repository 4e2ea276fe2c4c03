#include "window/Tfhano.h"

#include "drawing/Images.h"
#include "platform/Buttons.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "platform/SaveFile.h"
#include "platform/WindowPlacement.h"
#include "platform/UpDown.h"
#include "puzzle/BoardLayout.h"
#include "puzzle/ManualMove.h"
#include "puzzle/State.h"
#include "solver/GameView.h"
#include "solver/SolveRun.h"
#include "window/BoardAccessibility.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

namespace hanoi {

namespace {

// The side panels' and the list's light grey, the black of every text on
// them, and the headings' navy. They are the window's own colours, kept
// whatever colours the desktop's theme gives the palette: the theme's text
// colour on the layout's grey could be white on light grey.
const QColor kPanelColor(240, 240, 240);
const QColor kTextColor(0, 0, 0);
const QColor kNavy(0, 0, 128);
const QString kTitle = QStringLiteral(HANOI_APP_TITLE); // set by the build

// The move list file, written into the working directory.
constexpr const char *kMoveListFile = "xxx.xxx";

// What the board's keys do, as its tooltip and a screen reader tell it.
const QString kBoardKeys = QStringLiteral(
    "Keys: A, B, C, D or 1 to 4 act as a click on that rod (D and 4 with four rods); "
    "Esc stops a solve or drops the picked disk; Ctrl+Q closes the window.");

template <typename W>
W *place(W *widget, const char *name, int x, int y, int w, int h)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QWidget *makePanel(QWidget *parent, const char *name, int x, int y, int w, int h, const QColor &colour)
{
    auto *panel = place(new QWidget(parent), name, x, y, w, h);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    return panel;
}

QLabel *makeLabel(QWidget *parent, const char *name, int x, int y, const QString &text, bool navy = false)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    label->setAutoFillBackground(true); // opaque, in the panel's colour
    label->setWordWrap(false);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (navy) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, kNavy);
        label->setPalette(palette);
    }
    platform::SetCaption(label, text);
    return label;
}

QFont pixelFont(const QString &family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

Tfhano::Tfhano(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fhano"));
    setWindowTitle(kTitle);
    setFixedSize(kClientWidth, kClientHeight);
    buildLayout();
    wireEvents();

    platform::KeepCentredOnceFramed(*this);

    FormCreate();
    // The images and the first game must exist before the first paint. A
    // window under some window systems is painted without ever being
    // activated, so this happens here, once, rather than on activation.
    FormActivate();
}

Tfhano::~Tfhano() = default;

void Tfhano::buildLayout()
{
    p1 = makePanel(this, "p1", 0, 0, 1008, 684, Qt::white);
    p1->setFont(pixelFont(QStringLiteral("Verdana"), 12));
    {
        // Labels and the captions of check boxes and radio buttons inherit
        // it; buttons and edits draw in the style's own pairs of colours.
        QPalette palette = p1->palette();
        palette.setColor(QPalette::WindowText, kTextColor);
        p1->setPalette(palette);
    }

    Panel1 = makePanel(p1, "Panel1", 0, 0, 193, 684, kPanelColor);
    PB1 = new platform::PaintBox(p1, QSize(815, 684));
    // Before anything asks for the board's accessible object.
    boardAnnouncer_ = new BoardAnnouncer(PB1);
    place(PB1, "PB1", 193, 0, 815, 684);
    Panel2 = makePanel(Panel1, "Panel2", 0, 0, 193, 445, kPanelColor);
    Panel3 = makePanel(Panel1, "Panel3", 0, 445, 193, 239, kPanelColor);
    Panel4 = makePanel(Panel3, "Panel4", 0, 0, 12, 239, kPanelColor);

    lb2 = place(new platform::ListBox(Panel3), "lb2", 12, 0, 181, 17 * platform::ListBox::kItemHeight);
    {
        // The selected line keeps the style's highlight and its text colour.
        QPalette palette = lb2->palette();
        palette.setColor(QPalette::Base, kPanelColor);
        palette.setColor(QPalette::Text, kTextColor);
        lb2->setPalette(palette);
    }

    L8 = makeLabel(Panel2, "L8", 16, 16, QStringLiteral("Programm settings"), true);
    L1 = makeLabel(Panel2, "L1", 16, 44, QStringLiteral("Disks"));
    Edit1 = place(new QLineEdit(Panel2), "Edit1", 104, 40, 41, 22);
    UpDown1 = place(new platform::UpDown(Panel2), "UpDown1", 145, 40, 17, 22);
    L12 = makeLabel(Panel2, "L12", 16, 72, QStringLiteral("Rods"));
    R1 = place(new platform::RadioButton(QStringLiteral("3 "), Panel2), "R1", 88, 72, 32, 17);
    R2 = place(new platform::RadioButton(QStringLiteral("4 "), Panel2), "R2", 128, 72, 32, 17);
    L2 = makeLabel(Panel2, "L2", 16, 96, QStringLiteral("Min.Moves"));
    L7 = makeLabel(Panel2, "L7", 104, 96, QStringLiteral("..."));
    L5 = makeLabel(Panel2, "L5", 16, 118, QStringLiteral("Moves"));
    p2L5 = makeLabel(Panel2, "p2L5", 104, 118, QStringLiteral("0"));
    L6 = makeLabel(Panel2, "L6", 16, 140, QStringLiteral("Time"));
    L4 = makeLabel(Panel2, "L4", 104, 140, QString());
    Anteil = makeLabel(Panel2, "Anteil", 16, 162, QStringLiteral("Part in %"));
    L9 = makeLabel(Panel2, "L9", 104, 162, QString());
    Button1 = place(new platform::PushButton(QStringLiteral("Reset"), Panel2), "Button1", 32, 192, 121, 25);
    L11 = makeLabel(Panel2, "L11", 14, 228,
                    QStringLiteral("To convert a disk click on \nthen first output column \nand then on the target \ncolumn"));
    Button2 = place(new platform::PushButton(SolveButtonCaption(false), Panel2), "Button2", 32, 304, 121, 25);
    L10 = makeLabel(Panel2, "L10", 16, 348, QStringLiteral("Delay factor"));
    Edit2 = place(new QLineEdit(Panel2), "Edit2", 104, 344, 41, 22);
    UpDown2 = place(new platform::UpDown(Panel2), "UpDown2", 145, 344, 16, 22);
    CB1 = place(new QCheckBox(QStringLiteral("Animated moves"), Panel2), "CB1", 24, 380, 145, 17);
    c12 = place(new QCheckBox(QStringLiteral("Show list of moves"), Panel2), "c12", 24, 400, 137, 17);
    L3 = makeLabel(Panel2, "L3", 16, 430, QStringLiteral("List of moves"), true);

    UpDown1->setRange(kMinDisks, kMaxDisks);
    UpDown1->setAssociate(Edit1);
    UpDown1->setPosition(5);
    UpDown2->setRange(kMinDelayFactor, kMaxDelayFactor);
    UpDown2->setAssociate(Edit2);
    UpDown2->setPosition(2);
    R1->setChecked(true);
    nameControls();

    for (QWidget *w : {static_cast<QWidget *>(PB1), p1, Panel1, Panel2, Panel3, Panel4})
        w->setFocusPolicy(Qt::NoFocus);
    setTabOrder(c12, CB1);
    setTabOrder(CB1, R1);
    setTabOrder(R1, R2);
    setTabOrder(R2, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, lb2);
    c12->setFocus();
}

void Tfhano::nameControls()
{
    // The edits are named by the labels beside them.
    L1->setBuddy(Edit1);
    L10->setBuddy(Edit2);
    UpDown1->upButton()->setAccessibleName(QStringLiteral("More disks"));
    UpDown1->downButton()->setAccessibleName(QStringLiteral("Fewer disks"));
    UpDown2->upButton()->setAccessibleName(QStringLiteral("Longer delay"));
    UpDown2->downButton()->setAccessibleName(QStringLiteral("Shorter delay"));
    R1->setAccessibleName(QStringLiteral("3 rods"));
    R2->setAccessibleName(QStringLiteral("4 rods"));
    lb2->setAccessibleName(L3->text()); // its heading lies on another panel
    platform::NameAfterCaption(L7, L2);
    platform::NameAfterCaption(p2L5, L5);
    platform::NameAfterCaption(L4, L6);
    platform::NameAfterCaption(L9, Anteil);

    PB1->setAccessibleName(QStringLiteral("Board"));
    PB1->setToolTip(kBoardKeys);
    // The hint's lines end in blanks, so they join into one sentence.
    boardHelp_ = L11->text().split(QLatin1Char('\n')).join(QString()).trimmed() + QStringLiteral(". ") + kBoardKeys;
}

void Tfhano::wireEvents()
{
    connect(Button1, &QPushButton::clicked, this, [this] { D1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { D2Click(); });
    for (QRadioButton *radio : {R1, R2})
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                R1Click();
        });
    connect(UpDown1, &platform::UpDown::clicked, this, [this] { UpDown1Click(); });
    connect(UpDown2, &platform::UpDown::clicked, this, [this] { UpDown1Click(); });
    // Emitted inside the paint box's paint: a direct connection.
    connect(PB1, &platform::PaintBox::paintRequested, this, [this] { PB1Paint(); }, Qt::DirectConnection);
    // On a screen of another scale the images are made again for its
    // pixels; none are made before the first activation or after closing.
    connect(PB1, &platform::PaintBox::scaleChanged, this, [this] {
        if (ImagesExist())
            MakeImages(PB1->width(), PB1->height(), PB1->grid());
    });
    connect(PB1, &platform::PaintBox::mouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                PB1MouseDown(button, shift, x, y);
            });
    connect(lb2, &platform::ListBox::clicked, this, [this] { lb2Click(); });
    lb2->toolTipText = [] {
        return QStringLiteral("A click saves the list of moves to %1").arg(platform::WorkingDirectoryPath(kMoveListFile));
    };

    view_ = {PB1, R2, lb2, L7, p2L5, L4, L9};

    boardWatch_ = new QTimer(this);
    boardWatch_->setInterval(kBoardReportMs);
    connect(boardWatch_, &QTimer::timeout, this, [this] { announceBoard(); });
    wireKeys();
}

void Tfhano::wireKeys()
{
    // Window-wide keys: they work wherever the focus is, except that an edit
    // keeps the letters and digits typed into it. A held key acts once, as a
    // held mouse button does.
    const auto addKeys = [this](const QList<QKeySequence> &keys, auto handler) {
        auto *shortcut = new QShortcut(this);
        shortcut->setKeys(keys);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, handler);
    };
    for (int rod = 1; rod <= kMaxRods; ++rod) {
        // Upper or lower case; the digit from the main row or the keypad.
        const auto letter = static_cast<Qt::Key>(RodLetter(rod));
        const auto digit = static_cast<Qt::Key>(Qt::Key_0 + rod);
        addKeys({QKeySequence(letter), QKeySequence(Qt::SHIFT | letter), QKeySequence(digit)},
                [this, rod] { rodKey(rod); });
    }
    addKeys({QKeySequence(Qt::Key_Escape)}, [this] { escapeKey(); });
    // The desktop's key to quit, and Ctrl+Q wherever it names another.
    QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
    if (!quit.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)))
        quit.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
    addKeys(quit, [this] { close(); });
}

void Tfhano::rodKey(int rod)
{
    if (rod > RodsInPlay(fourRods()))
        return;
    PB1MouseDown(Qt::LeftButton, Qt::NoModifier, rod * ColumnSpacing(fourRods(), PB1->width()), PB1->height() / 2);
}

void Tfhano::escapeKey()
{
    if (!Idle || deferredSolve_) {
        D2Click();
        return;
    }
    if (DropPick()) {
        PB1Paint();
        announceBoard();
    }
}

void Tfhano::gameReset()
{
    solvedSinceReset_ = false;
    wonInMoves_ = 0;
    announceBoard();
}

void Tfhano::announceBoard()
{
    boardAnnouncer_->publish(ReportBoard(fourRods(), boardHelp_, wonInMoves_));
}

bool Tfhano::fourRods() const
{
    return FourRods(view_);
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
    if (!Idle || deferredSolve_) {
        // A solve is running, or waiting to start: only ask it to stop.
        Idle = true;
        cancelDeferredSolve();
        return;
    }
    ResetGame(view_, UpDown1->Position());
    gameReset();
}

void Tfhano::PB1Paint()
{
    ShowGameBoard(view_);
}

void Tfhano::PB1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int)
{
    const ClickOutcome outcome = BoardClick(fourRods(), PB1->width(), x);
    if (outcome.kind == ClickOutcome::Kind::Ignored)
        return;
    if (outcome.attempt()) {
        lb2->addLine(outcome.line);
        ShowMoveCount(view_);
    }
    if (outcome.kind == ClickOutcome::Kind::Legal)
        wonInMoves_ = !solvedSinceReset_ && TowerOnLastRod(fourRods()) ? MoveCount : 0;
    PB1Paint();
    announceBoard();
}

bool Tfhano::closing() const
{
    // Once a close is pending, or the images are gone, no solve may start:
    // it would draw with images that are or will be released.
    return closePending_ || !ImagesExist();
}

void Tfhano::D2Click()
{
    if (fourRods()) {
        d2click4();
        return;
    }
    solveOrStop();
}

void Tfhano::d2click4()
{
    solveOrStop();
}

void Tfhano::solveOrStop()
{
    if (!Idle) {
        // The stop request; the running solve unwinds.
        Idle = true;
        Button2->setText(SolveButtonCaption(false));
        return;
    }
    if (cancelDeferredSolve())
        return; // the click stops the solve that was waiting to start
    if (closing())
        return;
    if (runningSolves_ >= kMaxNestedSolves) {
        // The stack holds no further solve: this one starts as soon as the
        // solves below have unwound, and until then reads as running.
        deferredSolve_ = true;
        Button2->setText(SolveButtonCaption(true));
        return;
    }
    const SolveOptions options{.disks = UpDown1->Position(),
                               .animated = CB1->isChecked(),
                               .delayFactor = UpDown2->Position(),
                               .listMoves = c12->isChecked()};
    ++runningSolves_;
    RunSolve(view_, options, [this](bool running) {
        Button2->setText(SolveButtonCaption(running || deferredSolve_));
        if (running) {
            solvedSinceReset_ = true;
            wonInMoves_ = 0;
            boardWatch_->start();
        }
        announceBoard();
    });
    --runningSolves_;
    if (runningSolves_ > 0)
        return;
    boardWatch_->stop();
    if (closePending_)
        QTimer::singleShot(0, this, &QWidget::close);
    else if (deferredSolve_)
        QTimer::singleShot(0, this, [this] {
            if (deferredSolve_ && runningSolves_ == 0) {
                deferredSolve_ = false;
                D2Click();
            }
        });
}

bool Tfhano::cancelDeferredSolve()
{
    if (!deferredSolve_)
        return false;
    deferredSolve_ = false;
    Button2->setText(SolveButtonCaption(false));
    return true;
}

void Tfhano::R1Click()
{
    if (!Idle)
        Idle = true;
    cancelDeferredSolve();
    D1Click();
}

void Tfhano::UpDown1Click()
{
    D1Click();
}

bool Tfhano::FormClose()
{
    cancelDeferredSolve();
    if (Idle && runningSolves_ == 0) {
        ReleaseImages();
        return true;
    }
    // A solve is running below this handler: ask it to stop; the images stay
    // until it has unwound.
    Idle = true;
    return false;
}

void Tfhano::closeEvent(QCloseEvent *event)
{
    if (FormClose()) {
        event->accept();
        return;
    }
    closePending_ = true;
    event->ignore();
}

void Tfhano::lb2Click()
{
    if (lb2->count() == 0)
        return;
    const platform::SaveResult result =
        platform::ReplaceFileInWorkingDirectory(kMoveListFile, lb2->lines().textWithCrLf());
    if (result.ok())
        return;
    QString message = result.status == platform::SaveResult::Status::ShortWrite
        ? QStringLiteral("Stream-Schreibfehler")
        : QStringLiteral("Datei \"%1\" kann nicht erstellt werden. %2")
              .arg(platform::WorkingDirectoryPath(kMoveListFile), result.systemError);
    // The error box ends a message with a period unless it ends in one
    // already or in a character that sorts before it.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        message += QLatin1Char('.');
    QMessageBox::critical(this, kTitle, message);
}

} // namespace hanoi
