/*
 * Draws a small die face pixel by pixel and turns it into images and an icon. The 16-pixel drawing
 * is a red 14-by-14 square with transparent corners and white pips, and every other size is that
 * drawing scaled up.
 */
#include "quarn/die_icon.h"

#include <QColor>

#include <array>

namespace quarn {
namespace {

constexpr int iconSide = 16;

// Leaving these four pixels unpainted keeps them transparent, which softens the square's corners.
bool isDieCorner(int x, int y) {
    return (x == 1 || x == 14) && (y == 1 || y == 14);
}

// A pixel is a pip when it lies in one of two 2-pixel columns (x 4–5 or 10–11) and one of three
// 2-pixel rows (y 3–4, 7–8 or 11–12), giving six 2-by-2 pips.
bool isPip(int x, int y) {
    constexpr std::array pipColumns{4, 10};
    constexpr std::array pipRows{3, 7, 11};
    bool inColumn = false;
    for (int column : pipColumns) {
        inColumn = inColumn || x == column || x == column + 1;
    }
    bool inRow = false;
    for (int row : pipRows) {
        inRow = inRow || y == row || y == row + 1;
    }
    return inColumn && inRow;
}

} // namespace

QImage drawDieIcon() {
    QImage image(iconSide, iconSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRgb red = qRgba(204, 0, 0, 255);
    const QRgb white = qRgba(255, 255, 255, 255);
    for (int y = 1; y <= 14; ++y) {
        for (int x = 1; x <= 14; ++x) {
            if (!isDieCorner(x, y)) {
                image.setPixel(x, y, isPip(x, y) ? white : red);
            }
        }
    }
    return image;
}

QImage dieIconImage(int size) {
    // A size below 1 returns a null image instead of scaling to nothing.
    if (size < 1) {
        return {};
    }
    // Fast transformation scales by nearest pixel, so the pips keep hard edges: at 32 each source
    // pixel becomes a 2-by-2 block.
    return drawDieIcon().scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QIcon dieIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 256}) {
        icon.addPixmap(QPixmap::fromImage(dieIconImage(size)));
    }
    return icon;
}

} // namespace quarn
