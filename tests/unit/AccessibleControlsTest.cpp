// The controls' accessible objects: they tell an assistive tool what Qt's
// own objects for the same controls tell, plus an up-down's value; and
// each request of a tool that acts is done at once outside a wait, but
// during a wait only once it is over, as a click is.
#include "platform/Buttons.h"
#include "platform/ListBox.h"
#include "platform/Messages.h"
#include "platform/QtVersions.h"
#include "platform/UpDown.h"

#include "../support/NamedCases.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

QAccessibleInterface *Accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The interfaces Qt has, each by the kind a tool reaches it as.
std::vector<std::pair<QAccessible::InterfaceType, const char *>> InterfaceKinds()
{
    std::vector<std::pair<QAccessible::InterfaceType, const char *>> kinds = {
        {QAccessible::TextInterface, "text"},   {QAccessible::EditableTextInterface, "editable text"},
        {QAccessible::ValueInterface, "value"}, {QAccessible::ActionInterface, "action"},
        {QAccessible::TableInterface, "table"}, {QAccessible::TableCellInterface, "table cell"},
    };
#if HANOI_QT_HAS_SELECTION_INTERFACE
    kinds.emplace_back(QAccessible::SelectionInterface, "selection");
#endif
    return kinds;
}

std::vector<std::string> InterfacesOf(QAccessibleInterface *accessible)
{
    std::vector<std::string> names;
    for (const auto &[kind, name] : InterfaceKinds())
        if (accessible->interface_cast(kind))
            names.emplace_back(name);
    return names;
}

// The window's controls as the program makes them: a push button, a check
// box, two radio buttons, an up-down (3 to 36, at 5) with its edit and
// the label that names it, a list of three lines.
class Controls : public ::testing::Test {
public:
    void SetUp() override
    {
        previous_ = platform::UsePaceClock(nullptr);
        build();
    }
    void TearDown() override { platform::UsePaceClock(previous_); }

    // Makes the controls (again, the earlier ones left as they are).
    void build()
    {
        pushes = 0;
        steps = 0;
        label = new QLabel(QStringLiteral("Disks"), &panel);
        edit = new QLineEdit(&panel);
        label->setBuddy(edit);
        upDown = new platform::UpDown(&panel);
        upDown->setRange(3, 36);
        upDown->setAssociate(edit);
        upDown->setPosition(5);
        upDown->upButton()->setAccessibleName(QStringLiteral("More disks"));
        push = new platform::PushButton(QStringLiteral("Reset"), &panel);
        check = new platform::CheckBox(QStringLiteral("Animated moves"), &panel);
        three = new platform::RadioButton(QStringLiteral("3 "), &panel);
        four = new platform::RadioButton(QStringLiteral("4 "), &panel);
        four->setAccessibleName(QStringLiteral("4 rods"));
        three->setChecked(true);
        list = new platform::ListBox(&panel);
        for (const char *line : {"1: A to C", "2: A to B", "3: C to B"})
            list->addLine(std::string_view(line));
        QCoreApplication::processEvents();
        QObject::connect(push, &QPushButton::clicked, [this] { ++pushes; });
        QObject::connect(upDown, &platform::UpDown::clicked, [this] { ++steps; });
    }

    // Makes `request` during a wait of 20 ms, as a tool's call arrives.
    static void DuringAWait(const std::function<void()> &request)
    {
        bool asked = false;
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                EXPECT_TRUE(platform::Waiting());
                request();
                asked = true;
            },
            Qt::QueuedConnection);
        platform::WaitAnswering(platform::NowMicroseconds() + 20'000);
        ASSERT_TRUE(asked) << "the request did not come during the wait";
    }

    static void Act(QObject *control, const QString &action) { Accessible(control)->actionInterface()->doAction(action); }

    QWidget panel;
    QLabel *label = nullptr;
    QLineEdit *edit = nullptr;
    platform::UpDown *upDown = nullptr;
    platform::PushButton *push = nullptr;
    platform::CheckBox *check = nullptr;
    platform::RadioButton *three = nullptr;
    platform::RadioButton *four = nullptr;
    platform::ListBox *list = nullptr;
    int pushes = 0;
    int steps = 0;

private:
    platform::PaceClock *previous_ = nullptr;
};

struct RequestCase : hanoi::test::NamedCase {
    std::function<void(Controls &)> request;
    std::function<bool(const Controls &)> done;
};

class Requests : public Controls, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(Requests, WaitForTheEndOfAWaitAndAreDoneOutsideOne)
{
    const RequestCase &c = GetParam();
    ASSERT_FALSE(c.done(*this));
    DuringAWait([&] { c.request(*this); });
    EXPECT_FALSE(c.done(*this)) << "done in the middle of the wait";
    QCoreApplication::processEvents();
    EXPECT_TRUE(c.done(*this)) << "not done once the wait was over";

    // Outside a wait, at once (a press at the next turn of the event loop,
    // which answers the tool first).
    build();
    c.request(*this);
    QCoreApplication::processEvents();
    EXPECT_TRUE(c.done(*this)) << "not done outside a wait";
}

const auto kPress = QAccessibleActionInterface::pressAction();
const auto kToggle = QAccessibleActionInterface::toggleAction();

std::vector<RequestCase> RequestCases()
{
    std::vector<RequestCase> cases = {
        RequestCase{"ButtonPressed", [](Controls &t) { Controls::Act(t.push, kPress); },
                    [](const Controls &t) { return t.pushes == 1; }},
        RequestCase{"CheckBoxToggled", [](Controls &t) { Controls::Act(t.check, kToggle); },
                    [](const Controls &t) { return t.check->isChecked(); }},
        RequestCase{"RadioButtonToggled", [](Controls &t) { Controls::Act(t.four, kToggle); },
                    [](const Controls &t) { return t.four->isChecked() && !t.three->isChecked(); }},
        RequestCase{"ArrowPressed", [](Controls &t) { Controls::Act(t.upDown->upButton(), kPress); },
                    [](const Controls &t) { return t.steps == 1 && t.edit->text() == QLatin1String("6"); }},
        // A value set is one step, to the value.
        RequestCase{"ValueSet", [](Controls &t) { Accessible(t.upDown)->valueInterface()->setCurrentValue(9.0); },
                    [](const Controls &t) { return t.steps == 1 && t.upDown->Position() == 9; }},
        RequestCase{"ValueSetPastTheRange",
                    [](Controls &t) { Accessible(t.upDown)->valueInterface()->setCurrentValue(100); },
                    [](const Controls &t) { return t.steps == 1 && t.upDown->Position() == 36; }},
        RequestCase{"TextSet", [](Controls &t) { Accessible(t.edit)->setText(QAccessible::Value, QStringLiteral("12")); },
                    [](const Controls &t) { return t.edit->text() == QLatin1String("12"); }},
        RequestCase{"TextInserted",
                    [](Controls &t) { Accessible(t.edit)->editableTextInterface()->insertText(0, QStringLiteral("1")); },
                    [](const Controls &t) { return t.edit->text() == QLatin1String("15"); }},
        RequestCase{"TextSelected", [](Controls &t) { Accessible(t.edit)->textInterface()->setSelection(0, 0, 1); },
                    [](const Controls &t) { return t.edit->selectedText() == QLatin1String("5"); }},
        RequestCase{"CaretMoved", [](Controls &t) { Accessible(t.edit)->textInterface()->setCursorPosition(0); },
                    [](const Controls &t) { return t.edit->cursorPosition() == 0; }},
        RequestCase{"LineToggled", [](Controls &t) { Accessible(t.list)->child(1)->actionInterface()->doAction(kToggle); },
                    [](const Controls &t) {
                        return t.list->selectionModel()->isSelected(t.list->model()->index(1, 0));
                    }},
    };
#if HANOI_QT_HAS_SELECTION_INTERFACE
    cases.push_back(
        RequestCase{"LineSelected",
                    [](Controls &t) {
                        QAccessibleInterface *accessible = Accessible(t.list);
                        accessible->selectionInterface()->select(accessible->child(2));
                    },
                    [](const Controls &t) {
                        return t.list->selectionModel()->isSelected(t.list->model()->index(2, 0));
                    }});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Controls, Requests, ::testing::ValuesIn(RequestCases()),
                         hanoi::test::CaseName);

// The up-down: a spin button named as its edit, with its position, range
// and step; reading it changes nothing (a typed text stays unread).
TEST_F(Controls, AnUpDownTellsItsValueRangeAndStep)
{
    QAccessibleInterface *accessible = Accessible(upDown);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::SpinBox);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Disks"));
    QAccessibleValueInterface *value = accessible->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 5);
    EXPECT_EQ(value->minimumValue().toInt(), 3);
    EXPECT_EQ(value->maximumValue().toInt(), 36);
    EXPECT_EQ(value->minimumStepSize().toInt(), 1);
    // Its arrows are its children.
    EXPECT_EQ(accessible->childCount(), 2);

    // A typed number is the value shown; the position is read only when
    // the game asks for it.
    edit->setText(QStringLiteral("12"));
    EXPECT_EQ(value->currentValue().toInt(), 12);
    edit->setText(QStringLiteral("x"));
    EXPECT_EQ(value->currentValue().toInt(), 5) << "a screen reader's read took the typed 12 for the position";
    EXPECT_EQ(upDown->Position(), 5);

    // At its value already: no step.
    value->setCurrentValue(5);
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, 0);
}

// What Qt's own objects tell of a push button, a check box, a radio
// button, a line edit and a list, the program's tell too: role, name,
// states, actions, the interfaces a tool reaches (the list's lines are
// selected through their actions and, where Qt has one, the selection
// interface, not through a table's). Qt's are those of plain Qt controls,
// asked for before the program's objects exist. A Qt that gives its own
// objects another interface or action fails this test: where Qt releases
// differ, the program asks platform/QtVersions.h.
TEST(AccessibleControls, TellWhatQtsOwnObjectsTell)
{
    QWidget qtPanel; // a radio button group of its own
    auto *qtPush = new QPushButton(QStringLiteral("Reset"), &qtPanel);
    auto *qtCheck = new QCheckBox(QStringLiteral("Animated moves"), &qtPanel);
    auto *qtRadio = new QRadioButton(QStringLiteral("3 "), &qtPanel);
    qtRadio->setChecked(true);
    auto *qtLabel = new QLabel(QStringLiteral("Disks"), &qtPanel);
    auto *qtEdit = new QLineEdit(QStringLiteral("5"), &qtPanel);
    qtLabel->setBuddy(qtEdit);
    auto *qtList = new QListView(&qtPanel);
    qtList->setUniformItemSizes(true);
    QStringListModel lines({QStringLiteral("1: A to C"), QStringLiteral("2: A to B")});
    qtList->setModel(&lines);
    std::vector<QAccessibleInterface *> qts;
    for (QObject *control : std::initializer_list<QObject *>{qtPush, qtCheck, qtRadio, qtEdit, qtList})
        qts.push_back(Accessible(control));

    QWidget panel;
    auto *push = new platform::PushButton(QStringLiteral("Reset"), &panel);
    auto *check = new platform::CheckBox(QStringLiteral("Animated moves"), &panel);
    auto *radio = new platform::RadioButton(QStringLiteral("3 "), &panel);
    radio->setChecked(true);
    auto *label = new QLabel(QStringLiteral("Disks"), &panel);
    auto *edit = new QLineEdit(&panel);
    label->setBuddy(edit);
    auto *upDown = new platform::UpDown(&panel);
    upDown->setRange(3, 36);
    upDown->setAssociate(edit);
    upDown->setPosition(5);
    auto *list = new platform::ListBox(&panel);
    list->addLine(std::string_view("1: A to C"));
    list->addLine(std::string_view("2: A to B"));
    QCoreApplication::processEvents();
    std::vector<QAccessibleInterface *> ours;
    for (QObject *control : std::initializer_list<QObject *>{push, check, radio, edit, list})
        ours.push_back(Accessible(control));

    const char *names[] = {"push button", "check box", "radio button", "edit", "list"};
    for (std::size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(names[i]);
        QAccessibleInterface *qt = qts[i];
        QAccessibleInterface *own = ours[i];
        ASSERT_NE(own, qt);
        EXPECT_EQ(own->role(), qt->role());
        EXPECT_EQ(own->text(QAccessible::Name), qt->text(QAccessible::Name));
        EXPECT_EQ(own->text(QAccessible::Value), qt->text(QAccessible::Value));
        std::vector<std::string> expected = InterfacesOf(qt);
        if (i == 4) // the list has no table interface
            std::erase(expected, "table");
        EXPECT_EQ(InterfacesOf(own), expected);
        if (qt->actionInterface() && own->actionInterface()) {
            EXPECT_EQ(own->actionInterface()->actionNames(), qt->actionInterface()->actionNames());
        }
        const QAccessible::State a = own->state();
        const QAccessible::State b = qt->state();
        EXPECT_EQ(a.checkable, b.checkable);
        EXPECT_EQ(a.checked, b.checked);
        EXPECT_EQ(a.focusable, b.focusable);
        EXPECT_EQ(a.editable, b.editable);
        EXPECT_EQ(a.selectableText, b.selectableText);
        EXPECT_EQ(a.invisible, b.invisible);
        EXPECT_EQ(a.disabled, b.disabled);
        EXPECT_EQ(own->childCount(), qt->childCount());
    }
    // The lines: named by their text, selectable, one action.
    for (int row = 0; row < 2; ++row) {
        QAccessibleInterface *qtLine = qts[4]->child(row);
        QAccessibleInterface *line = ours[4]->child(row);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->role(), qtLine->role());
        EXPECT_EQ(line->text(QAccessible::Name), qtLine->text(QAccessible::Name));
        EXPECT_EQ(line->state().selectable, qtLine->state().selectable);
        EXPECT_EQ(line->actionInterface()->actionNames(), qtLine->actionInterface()->actionNames());
        EXPECT_EQ(ours[4]->indexOfChild(line), row);
    }
}

} // namespace
