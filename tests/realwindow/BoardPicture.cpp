// Checks of a window picture against the board of a game (BoardPicture.h).
#include "BoardPicture.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <functional>
#include <sstream>

namespace realwindow {

std::string ColourText(QRgb rgb)
{
    std::ostringstream text;
    text << '(' << qRed(rgb) << ',' << qGreen(rgb) << ',' << qBlue(rgb) << ')';
    return text.str();
}

int BoardView::x(int v) const
{
    return static_cast<int>(std::floor(v * scale + 0.5));
}

int BoardView::y(int v) const
{
    return static_cast<int>(std::floor(v * scale + 0.5));
}

QRect BoardView::block(int bx, int by) const
{
    return QRect(QPoint(origin.x() + x(bx), origin.y() + y(by)),
                 QPoint(origin.x() + x(bx + 1) - 1, origin.y() + y(by + 1) - 1));
}

BoardView FindBoard(const QImage &window, double scale, int top)
{
    // The panel is 193 logical pixels wide; the board's top row is white.
    BoardView view;
    view.scale = scale;
    view.origin = QPoint();
    const int panel = static_cast<int>(std::floor(kBoardLeft * scale)) - 2;
    for (int y = top; y + 1 < window.height(); ++y)
        for (int x = panel; x + 1 < window.width(); ++x) {
            if (QColor(window.pixel(x, y)) != kPanel || QColor(window.pixel(x + 1, y)) != kWhite)
                continue;
            // The panel's grey runs back to the window's left edge.
            const int left = x - panel;
            if (left < 0 || QColor(window.pixel(left, y)) != kPanel)
                continue;
            view.origin = QPoint(x + 1, y);
            return view;
        }
    return view;
}

namespace {

// Collects mismatches of board pixels.
class PixelCheck {
public:
    explicit PixelCheck(const QImage &window, const BoardView &view = {})
        : window_(window)
        , view_(view)
    {
    }

    // Every device pixel of the board pixel's block.
    void board(int x, int y, const QColor &expected, const std::string &what)
    {
        const QRect block = view_.block(x, y);
        for (int dy = block.top(); dy <= block.bottom(); ++dy)
            for (int dx = block.left(); dx <= block.right(); ++dx)
                window(QPoint(dx, dy), expected, what + " at board (" + std::to_string(x) + "," + std::to_string(y) + ")");
    }

    void window(QPoint at, const QColor &expected, const std::string &what)
    {
        ++checked_;
        if (!window_.rect().contains(at)) {
            fail(what + ": outside the picture");
            return;
        }
        const QRgb actual = window_.pixel(at);
        if ((actual & 0xFFFFFF) != (expected.rgb() & 0xFFFFFF))
            fail(what + ": expected " + ColourText(expected.rgb()) + ", shown " + ColourText(actual));
    }

    testing::AssertionResult result() const
    {
        if (failures_ == 0)
            return testing::AssertionSuccess() << checked_ << " pixels as expected";
        return testing::AssertionFailure() << failures_ << " of " << checked_ << " pixels differ:" << text_;
    }

    bool ok() const { return failures_ == 0; }

private:
    void fail(const std::string &message)
    {
        if (++failures_ <= 12)
            text_ += "\n  " + message;
    }

    const QImage &window_;
    BoardView view_;
    int checked_ = 0;
    int failures_ = 0;
    std::string text_;
};

std::string RodName(int rod)
{
    return std::string(1, char('A' + rod - 1));
}

// `picked`: this disk carries the selection frame; `pickedAbove`: the disk
// resting on it does, and the frame's bottom side lies in the free row
// between the two.
void CheckDisk(PixelCheck &check, const BoardPlaces &places, int rod, int level, int disk, bool picked,
               bool pickedAbove)
{
    const QRect r = places.diskRect(rod, level, disk);
    const int midY = r.top() + r.height() / 2;
    const int quarter = r.width() / 4;
    const QColor fill(places.diskColor(disk));
    const std::string name = "disk " + std::to_string(disk) + " on " + RodName(rod) + " level " + std::to_string(level);

    // Outline: all four sides and two corners.
    check.board(r.left(), midY, kBlack, name + " left outline");
    check.board(r.right(), midY, kBlack, name + " right outline");
    check.board(r.left() + quarter, r.top(), kBlack, name + " top outline");
    check.board(r.right() - quarter, r.bottom(), kBlack, name + " bottom outline");
    check.board(r.left(), r.top(), kBlack, name + " top-left corner");
    check.board(r.right(), r.bottom(), kBlack, name + " bottom-right corner");
    // Fill, next to the outline and over the rod.
    check.board(r.left() + 1, r.top() + 1, fill, name + " fill");
    check.board(r.right() - 1, r.bottom() - 1, fill, name + " fill");
    check.board(places.rodCentre(rod), midY, fill, name + " fill over the rod");
    // Just outside: white beside it and in the free row below it.
    if (picked) {
        // The selection frame runs one pixel left of the disk.
        check.board(r.left() - 1, midY, kBlack, name + " selection frame, left side");
        check.board(r.left() - 5, midY, kWhite, name + " left of the selection frame");
    } else {
        check.board(r.left() - 1, midY, kWhite, name + " just left");
        check.board(r.right() + 1, midY, kWhite, name + " just right");
        check.board(r.left() + quarter, r.bottom() + 1, kWhite, name + " free row below");
        if (!pickedAbove)
            check.board(r.left() + quarter, r.top() - 1, kWhite, name + " row above");
    }
}

void CheckEmptyLevel(PixelCheck &check, const BoardPlaces &places, int rod, int level)
{
    const int centre = places.rodCentre(rod);
    const int y = places.levelMiddle(level);
    const std::string name = "empty level " + std::to_string(level) + " of " + RodName(rod);
    check.board(centre - 4, y, kBlack, name + ", rod's left edge");
    check.board(centre, y, kRodFill, name + ", rod");
    check.board(centre + 4, y, kBlack, name + ", rod's right edge");
    for (int dx : {-5, 5, -30, 30, -97, 97})
        check.board(centre + dx, y, kWhite, name + ", beside the rod");
}

} // namespace

testing::AssertionResult ShowsBoard(const QImage &window, const GameModel &board, const BoardView &view)
{
    PixelCheck check(window, view);
    const BoardPlaces places(board);
    const int baseLine = places.baseLine();
    const int inset = places.plateInset();
    for (int rod = 1; rod <= places.rods(); ++rod) {
        const std::vector<int> &disks = board.rod(rod);
        const int count = static_cast<int>(disks.size());
        for (int level = 1; level <= board.disks(); ++level) {
            if (level <= count)
                CheckDisk(check, places, rod, level, disks[static_cast<std::size_t>(level - 1)],
                          board.picked() == rod && level == count, board.picked() == rod && level + 1 == count);
            else
                CheckEmptyLevel(check, places, rod, level);
        }
        // The rod above the highest level, its top edge and the sky above.
        const int centre = places.rodCentre(rod);
        const int rodTop = places.rodTop();
        const std::string name = "rod " + RodName(rod);
        check.board(centre, rodTop, kBlack, name + " top edge");
        check.board(centre, rodTop - 1, kWhite, name + ", above its top");
        check.board(centre, rodTop + 2, kRodFill, name + " fill");
        check.board(centre - 4, rodTop + 2, kBlack, name + " left edge");
        check.board(centre + 4, rodTop + 2, kBlack, name + " right edge");
        check.board(centre, baseLine, kBlack, name + " foot on the plate");
    }
    // Base plate: outline rows and fill, away from the rounded corners.
    for (int x : {inset + 20, 300, 507, kBoardWidth - inset - 21}) {
        check.board(x, baseLine, kBlack, "plate top edge");
        check.board(x, baseLine + 1, kPlateFill, "plate fill");
        check.board(x, baseLine + 10, kPlateFill, "plate fill");
        check.board(x, baseLine + 18, kPlateFill, "plate fill");
        check.board(x, baseLine + 19, kBlack, "plate bottom edge");
        check.board(x, baseLine + 20, kWhite, "below the plate");
    }
    check.board(inset - 1, baseLine + 10, kWhite, "left of the plate");
    check.board(inset, baseLine + 10, kBlack, "plate left edge");
    check.board(kBoardWidth - inset - 1, baseLine + 10, kBlack, "plate right edge");
    check.board(kBoardWidth - inset, baseLine + 10, kWhite, "right of the plate");
    // Background.
    for (const QPoint p : {QPoint(0, 0), QPoint(kBoardWidth - 1, 0), QPoint(406, 20), QPoint(10, 400),
                           QPoint(kBoardWidth - 1, 500), QPoint(0, kBoardHeight - 1), QPoint(406, 660),
                           QPoint(kBoardWidth - 1, kBoardHeight - 1)})
        check.board(p.x(), p.y(), kWhite, "background");
    return check.result();
}

bool ShowsDiskAt(const QImage &window, const GameModel &board, int rod, int level, int disk)
{
    PixelCheck check(window);
    const BoardPlaces places(board);
    const QRect r = places.diskRect(rod, level, disk);
    const int midY = r.top() + r.height() / 2;
    check.board(r.left(), midY, kBlack, "left outline");
    check.board(r.right(), midY, kBlack, "right outline");
    check.board(r.left() + 1, midY, QColor(places.diskColor(disk)), "fill");
    check.board(r.left() - 1, midY, kWhite, "left of it");
    return check.ok();
}

testing::AssertionResult ShowsColours(const QImage &window, const std::vector<Spot> &spots)
{
    PixelCheck check(window);
    for (const Spot &spot : spots)
        check.window(spot.at, spot.colour,
                     std::string(spot.what) + " at window (" + std::to_string(spot.at.x()) + "," + std::to_string(spot.at.y()) + ")");
    return check.result();
}

testing::AssertionResult ShowsOnlyBoardColours(const QImage &window, const GameModel &board, const BoardView &view)
{
    const BoardPlaces places(board);
    std::set<QRgb> colours = {kWhite.rgb(), kBlack.rgb(), kRodFill.rgb(), kPlateFill.rgb()};
    for (int d = 1; d <= board.disks(); ++d)
        colours.insert(places.diskColor(d));
    // Where a logical pixel is no whole number of device pixels the window
    // may end inside the board's last column or row.
    const QRect area = view.block(0, 0).united(view.block(kBoardWidth - 1, kBoardHeight - 1)).intersected(window.rect());
    if (area.width() < view.x(kBoardWidth) - 1 || area.height() < view.y(kBoardHeight) - 1)
        return testing::AssertionFailure() << "the board lies partly outside the picture";
    const int lettersTop = view.block(0, kLetterRowsTop).top();
    const int lettersBottom = view.block(0, kLetterRowsBottom).bottom();
    int foreign = 0;
    std::string first;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (y >= lettersTop && y <= lettersBottom)
            continue;
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = window.pixel(x, y) | 0xFF000000u;
            if (!colours.count(p) && foreign++ == 0)
                first = ColourText(p) + " at (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    }
    if (foreign > 0)
        return testing::AssertionFailure() << foreign << " board pixels of no colour of the board, first " << first;
    return testing::AssertionSuccess();
}

namespace {

// The black run that starts (leading) or ends at device pixel `edge` along
// a scan line, as its length; 0 if none does.
int BlackRunAt(const std::function<QRgb(int)> &pixel, int from, int to, int edge, bool leading)
{
    for (int i = from; i < to; ++i) {
        if (QColor(pixel(i)) != kBlack)
            continue;
        int end = i;
        while (end < to && QColor(pixel(end)) == kBlack)
            ++end;
        if ((leading && i == edge) || (!leading && end == edge))
            return end - i;
        i = end;
    }
    return 0;
}

} // namespace

testing::AssertionResult ShowsEvenOutlines(const QImage &window, const GameModel &board, const BoardView &view,
                                           int outline)
{
    std::string faults;
    int checked = 0;
    auto expect = [&](int length, const std::string &what) {
        ++checked;
        if (length != outline)
            faults += "\n  " + what + ": " + std::to_string(length) + " device pixels";
    };
    const int ox = view.origin.x();
    const int oy = view.origin.y();
    auto row = [&](int y) { return [&window, y](int x) { return window.pixel(x, y); }; };
    auto column = [&](int x) { return [&window, x](int y) { return window.pixel(x, y); }; };
    const int right = std::min(ox + view.x(kBoardWidth), window.width());
    const int bottom = std::min(oy + view.y(kBoardHeight), window.height());
    const BoardPlaces places(board);
    for (int rod = 1; rod <= places.rods(); ++rod) {
        const std::vector<int> &disks = board.rod(rod);
        for (int level = 1; level <= static_cast<int>(disks.size()); ++level) {
            const QRect r = places.diskRect(rod, level, disks[static_cast<std::size_t>(level - 1)]);
            const std::string name = "disk on " + RodName(rod) + " level " + std::to_string(level);
            const int midY = oy + view.y(r.top() + r.height() / 2);
            expect(BlackRunAt(row(midY), ox, right, ox + view.x(r.left()), true), name + " left side");
            expect(BlackRunAt(row(midY), ox, right, ox + view.x(r.right() + 1), false), name + " right side");
            const int nearLeft = ox + view.x(r.left() + 2);
            expect(BlackRunAt(column(nearLeft), oy, bottom, oy + view.y(r.top()), true), name + " top");
            expect(BlackRunAt(column(nearLeft), oy, bottom, oy + view.y(r.bottom() + 1), false), name + " bottom");
        }
        const int centre = places.rodCentre(rod);
        const int aboveTowers = oy + view.y(places.rodTop() + 5);
        expect(BlackRunAt(row(aboveTowers), ox, right, ox + view.x(centre - 4), true), "rod " + RodName(rod) + " left side");
        expect(BlackRunAt(row(aboveTowers), ox, right, ox + view.x(centre + 5), false), "rod " + RodName(rod) + " right side");
    }
    const int baseLine = places.baseLine();
    const int inset = places.plateInset();
    const int plateRow = oy + view.y(baseLine + 10);
    expect(BlackRunAt(row(plateRow), ox, right, ox + view.x(inset), true), "plate left side");
    expect(BlackRunAt(row(plateRow), ox, right, ox + view.x(kBoardWidth - inset), false), "plate right side");
    for (const int x : {inset + 30, 300, kBoardWidth - inset - 30}) {
        const int plateColumn = ox + view.x(x);
        expect(BlackRunAt(column(plateColumn), oy + view.y(baseLine) - 1, bottom, oy + view.y(baseLine), true),
               "plate top");
        expect(BlackRunAt(column(plateColumn), oy, bottom, oy + view.y(baseLine + 20), false), "plate bottom");
    }
    if (faults.empty())
        return testing::AssertionSuccess() << checked << " outlines of " << outline << " device pixels";
    return testing::AssertionFailure() << "outlines not " << outline << " device pixels wide:" << faults;
}

bool HasDarkPixel(const QImage &window, const QRect &rect)
{
    const QRect area = rect.intersected(window.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = window.pixel(x, y);
            if (std::max({qRed(p), qGreen(p), qBlue(p)}) < 128)
                return true;
        }
    return false;
}

} // namespace realwindow
