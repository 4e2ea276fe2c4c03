// The program as a screen reader reads it: the AT-SPI tree of the running
// program, read with pyatspi (atspi-tree.py) from the accessibility bus of
// the suite's own D-Bus session (the suite runs under dbus-run-session).
// Every control has a name, and the board's rods tell where the disks lie,
// before and after a move made with the keyboard; the keys give the board
// the focus, and the move is the board's news.
#include "AccessibilityBus.h"
#include "RealWindowTest.h"

#include "platform/QtVersions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace realwindow {
namespace {

struct Node {
    QString role;
    QString name;
    QString description;
    QStringList states;
    std::vector<Node> children;

    bool has(const QString &state) const { return states.contains(state); }
};

Node FromJson(const QJsonObject &json)
{
    Node node;
    node.role = json.value(QStringLiteral("role")).toString();
    node.name = json.value(QStringLiteral("name")).toString();
    node.description = json.value(QStringLiteral("description")).toString();
    for (const QJsonValue &state : json.value(QStringLiteral("states")).toArray())
        node.states << state.toString();
    for (const QJsonValue &child : json.value(QStringLiteral("children")).toArray())
        node.children.push_back(FromJson(child.toObject()));
    return node;
}

// The tree as text: one line per node, indented by depth, with its role,
// name and the states that set it apart; descriptions on a line of their
// own.
void Print(const Node &node, int depth, std::string &text)
{
    static const QStringList usual = {QStringLiteral("enabled"), QStringLiteral("sensitive"),
                                      QStringLiteral("showing"), QStringLiteral("visible")};
    QStringList states;
    for (const QString &state : node.states)
        if (!usual.contains(state))
            states << state;
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    QString name = node.name;
    name.replace(QLatin1Char('\n'), QStringLiteral("\\n")).replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    text += indent + node.role.toStdString() + " \"" + name.toStdString() + "\"";
    if (!states.isEmpty())
        text += "  [" + states.join(QStringLiteral(", ")).toStdString() + "]";
    text += "\n";
    if (!node.description.isEmpty() && node.role != QStringLiteral("application"))
        text += indent + "    description: " + node.description.toStdString() + "\n";
    for (const Node &child : node.children)
        Print(child, depth + 1, text);
}

const Node *Find(const Node &node, const QString &role, const QString &name)
{
    if (node.role == role && node.name == name)
        return &node;
    for (const Node &child : node.children)
        if (const Node *found = Find(child, role, name))
            return found;
    return nullptr;
}

// Everything a user can reach or read has a name; only fillers, which hold
// other objects, go without.
void Unnamed(const Node &node, const std::string &path, std::vector<std::string> &unnamed)
{
    const std::string here = path + "/" + node.role.toStdString();
    if (node.name.isEmpty() && node.role != QStringLiteral("filler"))
        unnamed.push_back(here);
    for (const Node &child : node.children)
        Unnamed(child, here, unnamed);
}

testing::AssertionResult ReadTree(qint64 pid, Node *tree)
{
    const QString program = QStringLiteral(HANOI_SYSTEM_PYTHON);
    const QStringList arguments{QStringLiteral(HANOI_ATSPI_TREE_SCRIPT), QString::number(pid)};
    const ToolResult result = RunTool(program, arguments);
    if (!result.ok())
        return testing::AssertionFailure() << result.describe(program, arguments).toStdString();
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(result.out, &error);
    if (!json.isObject())
        return testing::AssertionFailure() << "not a tree: " << error.errorString().toStdString();
    *tree = FromJson(json.object());
    return testing::AssertionSuccess();
}

std::vector<QString> RodNames(const Node &board)
{
    std::vector<QString> names;
    for (const Node &rod : board.children)
        names.push_back(rod.name);
    return names;
}

constexpr bool kNewsIsANotification = !HANOI_QT_HAS_ANNOUNCEMENTS;

class ScreenReader : public testing::Test {
protected:
    void SetUp() override
    {
        // The program's reads wait for what it tells on the bus.
        ASSERT_TRUE(busTraffic.start());
        game.watchFolder(busTraffic.folder());
        // As on a desktop where a screen reader runs.
        game.setEnvironment(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(
            game.waitForPicture([](const QImage &picture) { return ShowsBoard(picture, GameModel::Start(5)); }));
    }

    // Reads the tree until `check` accepts it.
    testing::AssertionResult readUntil(const std::function<testing::AssertionResult(const Node &)> &check, Node *tree)
    {
        return game.waitUntil([&] {
            testing::AssertionResult read = ReadTree(game.processId(), tree);
            return read ? check(*tree) : read;
        });
    }

    static testing::AssertionResult HasBoard(const Node &tree)
    {
        return Find(tree, QStringLiteral("list"), QStringLiteral("Board"))
            ? testing::AssertionSuccess()
            : testing::AssertionFailure() << "no board in the tree yet";
    }

    AccessibilityBusTraffic busTraffic;
    GameWindow game;
};

TEST_F(ScreenReader, EveryControlIsNamedAndTheBoardTellsItsRodsBeforeAndAfterAMove)
{
    Node tree;
    ASSERT_TRUE(readUntil(HasBoard, &tree));
    std::string text;
    Print(tree, 0, text);
    std::printf("The AT-SPI tree of the program as it starts:\n%s\n", text.c_str());

    std::vector<std::string> unnamed;
    Unnamed(tree, "", unnamed);
    EXPECT_TRUE(unnamed.empty()) << "unnamed: " << testing::PrintToString(unnamed);
    const struct {
        const char *role;
        const char *name;
    } controls[] = {
        {"text", "Disks"},
        {"spin button", "Disks"},
        {"push button", "More disks"},
        {"push button", "Fewer disks"},
        {"radio button", "3 rods"},
        {"radio button", "4 rods"},
        {"label", "Min.Moves: 31"},
        {"label", "Moves: 0"},
        {"label", "Time"},
        {"label", "Part in %"},
        {"push button", "Reset"},
        {"push button", "Solution"},
        {"text", "Delay factor"},
        {"spin button", "Delay factor"},
        {"push button", "Longer delay"},
        {"push button", "Shorter delay"},
        {"check box", "Animated moves"},
        {"check box", "Show list of moves"},
        {"list", "List of moves"},
    };
    for (const auto &control : controls)
        EXPECT_NE(Find(tree, QString::fromLatin1(control.role), QString::fromUtf8(control.name)), nullptr)
            << "no " << control.role << " named \"" << control.name << "\"";

    const Node *board = Find(tree, QStringLiteral("list"), QStringLiteral("Board"));
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->description.startsWith(
        QStringLiteral("To convert a disk click on then first output column and then on the target column.")))
        << board->description.toStdString();
    EXPECT_EQ(RodNames(*board), (std::vector<QString>{QStringLiteral("Rod A: 5 disks, top disk size 1"),
                                                      QStringLiteral("Rod B: empty"), QStringLiteral("Rod C: empty")}));
    for (const Node &rod : board->children) {
        EXPECT_EQ(rod.role, QStringLiteral("list item"));
        EXPECT_TRUE(rod.has(QStringLiteral("selectable")));
        EXPECT_FALSE(rod.has(QStringLiteral("selected")));
    }

    // The keyboard reaches the window the way a window manager gives it.
    ASSERT_EQ(FocusWindow(game.windowId()), QString());
    // "a" picks rod A: it is selected.
    ASSERT_EQ(PressKeys(QStringLiteral("a")), QString());
    EXPECT_TRUE(game.waitForPicture([](const QImage &picture) {
        return ShowsBoard(picture, GameModel::Start(5).pickedRod(1));
    }));
    EXPECT_TRUE(readUntil(
        [](const Node &t) {
            const Node *b = Find(t, QStringLiteral("list"), QStringLiteral("Board"));
            if (!b || b->children.empty())
                return testing::AssertionFailure() << "no rods";
            return b->children[0].has(QStringLiteral("selected"))
                ? testing::AssertionSuccess()
                : testing::AssertionFailure() << "rod A is not selected";
        },
        &tree));

    // "3" moves its top disk onto rod C.
    ASSERT_EQ(PressKeys(QStringLiteral("3")), QString());
    EXPECT_TRUE(game.waitForPicture([](const QImage &picture) {
        return ShowsBoard(picture, GameModel::Start(5).moved(1, 3));
    }));
    const std::vector<QString> after = {QStringLiteral("Rod A: 4 disks, top disk size 2"), QStringLiteral("Rod B: empty"),
                                        QStringLiteral("Rod C: 1 disk, size 1")};
    EXPECT_TRUE(readUntil(
        [&](const Node &t) {
            const Node *b = Find(t, QStringLiteral("list"), QStringLiteral("Board"));
            if (!b)
                return testing::AssertionFailure() << "no board";
            if (RodNames(*b) != after)
                return testing::AssertionFailure() << "rods: " << testing::PrintToString(RodNames(*b));
            if (b->children[0].has(QStringLiteral("selected")))
                return testing::AssertionFailure() << "rod A is still selected";
            // The keys gave the board the focus.
            if (!b->has(QStringLiteral("focused")))
                return testing::AssertionFailure() << "the board played by keys has not the focus";
            // The move is the board's latest news, a notification (where Qt
            // has announcements, the news leaves nothing in the tree; the
            // Orca suite hears it).
            if (kNewsIsANotification
                && !Find(t, QStringLiteral("notification"),
                         QStringLiteral("Move 1: A to C. A: 4 disks, top disk size 2. C: 1 disk, size 1")))
                return testing::AssertionFailure() << "no news of the move";
            return Find(t, QStringLiteral("label"), QStringLiteral("Moves: 1"))
                ? testing::AssertionSuccess()
                : testing::AssertionFailure() << "the move counter is not named \"Moves: 1\"";
        },
        &tree));
    text.clear();
    Print(tree, 0, text);
    std::printf("The AT-SPI tree after the keys \"a\" and \"3\":\n%s\n", text.c_str());
    unnamed.clear();
    Unnamed(tree, "", unnamed);
    EXPECT_TRUE(unnamed.empty()) << "unnamed: " << testing::PrintToString(unnamed);
}

} // namespace
} // namespace realwindow
