// Where the parts of the board lie in its picture (BoardPlaces.h).
#include "BoardPlaces.h"

namespace hanoi::test {

BoardPlaces::BoardPlaces(bool fourRods, int disks, int width, int height)
    : fourRods_(fourRods)
    , disks_(disks)
    , geometry_(GeometryFor(fourRods, width, height))
    , diskHeight_(FittedDiskHeight(height, disks))
{
}

QRect BoardPlaces::diskRect(int rod, int level, int disk) const
{
    const int centre = rodCentre(rod);
    const int half = halfWidth(disk);
    const int top = baseLine() - level * diskHeight_;
    return QRect(QPoint(centre - half, top), QPoint(centre + half, top + diskHeight_ - 2));
}

} // namespace hanoi::test
