#include "BoardPicture.h"

#include <algorithm>
#include <sstream>

namespace realwindow {

Board Board::Start(int disks)
{
    Board board;
    board.disks = disks;
    for (int d = 1; d <= disks; ++d)
        board.rods[0].push_back(d);
    return board;
}

bool Board::canMove(int from, int to) const
{
    const auto &source = rods[static_cast<std::size_t>(from - 1)];
    const auto &target = rods[static_cast<std::size_t>(to - 1)];
    return !source.empty() && from != to && (target.empty() || target.back() < source.back());
}

Board Board::moved(int from, int to) const
{
    Board next = *this;
    auto &source = next.rods[static_cast<std::size_t>(from - 1)];
    next.rods[static_cast<std::size_t>(to - 1)].push_back(source.back());
    source.pop_back();
    next.picked = 0;
    return next;
}

Board Board::pickedRod(int rod) const
{
    Board next = *this;
    next.picked = rod;
    return next;
}

QColor Board::diskColor(int disk) const
{
    const int a = (disk * (255 / (disks + 2))) & 0xFF;
    return {255 - a, 255 - a, a};
}

int Board::diskHeight() const
{
    const double q = double(kBoardHeight - 120 - 40) / disks;
    return q < 18 ? int(q) : 18;
}

QRect Board::diskRect(int rod, int level, int disk) const
{
    const int centre = rod * kColumnSpacing;
    const int h = halfWidth(disk);
    const int top = kBaseLine - level * diskHeight();
    // Rectangle (c - h, top, c + h + 1, top + DH - 1) covers these pixels.
    return QRect(QPoint(centre - h, top), QPoint(centre + h, top + diskHeight() - 2));
}

std::string ColourText(QRgb rgb)
{
    std::ostringstream text;
    text << '(' << qRed(rgb) << ',' << qGreen(rgb) << ',' << qBlue(rgb) << ')';
    return text.str();
}

namespace {

// Collects mismatches of board pixels.
class PixelCheck {
public:
    explicit PixelCheck(const QImage &window)
        : window_(window)
    {
    }

    void board(int x, int y, const QColor &expected, const std::string &what)
    {
        window(QPoint(kBoardLeft + x, y), expected, what + " at board (" + std::to_string(x) + "," + std::to_string(y) + ")");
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
void CheckDisk(PixelCheck &check, const Board &board, int rod, int level, int disk, bool picked, bool pickedAbove)
{
    const QRect r = board.diskRect(rod, level, disk);
    const int midY = r.top() + r.height() / 2;
    const int quarter = r.width() / 4;
    const QColor fill = board.diskColor(disk);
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
    check.board(rod * kColumnSpacing, midY, fill, name + " fill over the rod");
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

void CheckEmptyLevel(PixelCheck &check, const Board &board, int rod, int level)
{
    const int centre = rod * kColumnSpacing;
    const int y = kBaseLine - level * board.diskHeight() + board.diskHeight() / 2;
    const std::string name = "empty level " + std::to_string(level) + " of " + RodName(rod);
    check.board(centre - 4, y, kBlack, name + ", rod's left edge");
    check.board(centre, y, kRodFill, name + ", rod");
    check.board(centre + 4, y, kBlack, name + ", rod's right edge");
    for (int dx : {-5, 5, -30, 30, -97, 97})
        check.board(centre + dx, y, kWhite, name + ", beside the rod");
}

} // namespace

testing::AssertionResult ShowsBoard(const QImage &window, const Board &board)
{
    PixelCheck check(window);
    for (int rod = 1; rod <= 3; ++rod) {
        const auto &disks = board.rods[static_cast<std::size_t>(rod - 1)];
        const int count = static_cast<int>(disks.size());
        for (int level = 1; level <= board.disks; ++level) {
            if (level <= count)
                CheckDisk(check, board, rod, level, disks[static_cast<std::size_t>(level - 1)],
                          board.picked == rod && level == count, board.picked == rod && level + 1 == count);
            else
                CheckEmptyLevel(check, board, rod, level);
        }
        // The rod above the highest level, its top edge and the sky above.
        const int centre = rod * kColumnSpacing;
        const std::string name = "rod " + RodName(rod);
        check.board(centre, board.rodTop(), kBlack, name + " top edge");
        check.board(centre, board.rodTop() - 1, kWhite, name + ", above its top");
        check.board(centre, board.rodTop() + 2, kRodFill, name + " fill");
        check.board(centre - 4, board.rodTop() + 2, kBlack, name + " left edge");
        check.board(centre + 4, board.rodTop() + 2, kBlack, name + " right edge");
        check.board(centre, kBaseLine, kBlack, name + " foot on the plate");
    }
    // Base plate: outline rows and fill, away from the rounded corners.
    for (int x : {kPlateInset + 20, 300, 507, kBoardWidth - kPlateInset - 21}) {
        check.board(x, kBaseLine, kBlack, "plate top edge");
        check.board(x, kBaseLine + 1, kPlateFill, "plate fill");
        check.board(x, kBaseLine + 10, kPlateFill, "plate fill");
        check.board(x, kBaseLine + 18, kPlateFill, "plate fill");
        check.board(x, kBaseLine + 19, kBlack, "plate bottom edge");
        check.board(x, kBaseLine + 20, kWhite, "below the plate");
    }
    check.board(kPlateInset - 1, kBaseLine + 10, kWhite, "left of the plate");
    check.board(kPlateInset, kBaseLine + 10, kBlack, "plate left edge");
    check.board(kBoardWidth - kPlateInset - 1, kBaseLine + 10, kBlack, "plate right edge");
    check.board(kBoardWidth - kPlateInset, kBaseLine + 10, kWhite, "right of the plate");
    // Background.
    for (const QPoint p : {QPoint(0, 0), QPoint(kBoardWidth - 1, 0), QPoint(406, 20), QPoint(10, 400),
                           QPoint(kBoardWidth - 1, 500), QPoint(0, kBoardHeight - 1), QPoint(406, 660),
                           QPoint(kBoardWidth - 1, kBoardHeight - 1)})
        check.board(p.x(), p.y(), kWhite, "background");
    return check.result();
}

bool ShowsDiskAt(const QImage &window, const Board &board, int rod, int level, int disk)
{
    PixelCheck check(window);
    const QRect r = board.diskRect(rod, level, disk);
    const int midY = r.top() + r.height() / 2;
    check.board(r.left(), midY, kBlack, "left outline");
    check.board(r.right(), midY, kBlack, "right outline");
    check.board(r.left() + 1, midY, board.diskColor(disk), "fill");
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
