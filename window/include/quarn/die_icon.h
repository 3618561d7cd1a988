#pragma once

#include <QIcon>
#include <QImage>

namespace quarn {

/// The program's icon: a red die (204, 0, 0) showing six white 2 x 2 pips on a transparent
/// ground, 16 x 16 pixels, drawn pixel by pixel. Returns an ARGB32 image; never fails.
QImage drawDieIcon();

/// The icon at `size` x `size` pixels, the 16 x 16 picture scaled nearest-neighbour so that
/// every pixel stays a sharp square. A size below 1 gives a null image.
QImage dieIconImage(int size);

/// The icon in the sizes the desktop asks for: 16, 32, 48 and 256 pixels.
QIcon dieIcon();

} // namespace quarn
