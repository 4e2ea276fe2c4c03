// The program's icon: an orange three-dimensional star, drawn in code.
#pragma once

#include <QImage>

namespace hanoi {

QImage StarIconImage(int size = 64);

} // namespace hanoi
