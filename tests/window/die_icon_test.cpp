// The icon: the 16 x 16 red die pixel for pixel, and the larger sizes as sharp scaled copies.

#include <quarn/calculator_window.h>
#include <quarn/die_icon.h>

#include <QtTest>

class DieIconTest : public QObject {
    Q_OBJECT

  private slots:
    void everyPixel();
    void largerSizes_data();
    void largerSizes();
    void windowCarriesTheIcon();
};

void DieIconTest::everyPixel() {
    // '.' transparent, 'R' red (204, 0, 0), 'W' white.
    const char* const picture[16] = {
        "................", //
        "..RRRRRRRRRRRR..", //
        ".RRRRRRRRRRRRRR.", //
        ".RRRWWRRRRWWRRR.", //
        ".RRRWWRRRRWWRRR.", //
        ".RRRRRRRRRRRRRR.", //
        ".RRRRRRRRRRRRRR.", //
        ".RRRWWRRRRWWRRR.", //
        ".RRRWWRRRRWWRRR.", //
        ".RRRRRRRRRRRRRR.", //
        ".RRRRRRRRRRRRRR.", //
        ".RRRWWRRRRWWRRR.", //
        ".RRRWWRRRRWWRRR.", //
        ".RRRRRRRRRRRRRR.", //
        "..RRRRRRRRRRRR..", //
        "................", //
    };
    // drawDieIcon must give exactly 16 x 16 pixels, because the loops below index the picture as
    // picture[y][x], with the row chosen by y and the column by x.
    const QImage icon = quarn::drawDieIcon();
    QCOMPARE(icon.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QColor colour = icon.pixelColor(x, y);
            const char expected = picture[y][x];
            const QString where = QStringLiteral("pixel (%1, %2)").arg(x).arg(y);
            if (expected == '.') {
                // A transparent pixel is checked by alpha alone, so its red, green and blue values
                // may be anything.
                QVERIFY2(colour.alpha() == 0, qPrintable(where));
            } else {
                const QColor wanted = expected == 'R' ? QColor(204, 0, 0) : QColor(Qt::white);
                // When a pixel is wrong, the message names its position and its actual colour in
                // #AARRGGBB form.
                QVERIFY2(colour == wanted,
                         qPrintable(where + QStringLiteral(" is ") + colour.name(QColor::HexArgb)));
            }
        }
    }
}

void DieIconTest::largerSizes_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("32") << 32;
    QTest::newRow("48") << 48;
    QTest::newRow("256") << 256;
}

void DieIconTest::largerSizes() {
    QFETCH(int, size);
    const QImage small = quarn::drawDieIcon();
    const QImage large = quarn::dieIconImage(size);
    QCOMPARE(large.size(), QSize(size, size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Each large pixel maps to a small one by integer division. For size 48, x = 0, 1 and
            // 2 give 0, and x = 47 gives 752 / 48 = 15, so every source pixel becomes a 3 x 3
            // block. Raw QRgb values must match exactly, so any smoothing fails.
            QCOMPARE(large.pixel(x, y), small.pixel(x * 16 / size, y * 16 / size));
        }
    }
}

void DieIconTest::windowCarriesTheIcon() {
    const quarn::CalculatorWindow window;
    const QList<QSize> sizes = window.windowIcon().availableSizes();
    // The icon must offer all four sizes; other sizes may also be present.
    for (int size : {16, 32, 48, 256}) {
        QVERIFY(sizes.contains(QSize(size, size)));
    }
    // The pixmap is converted to ARGB32 before the comparison, so it is made in one fixed pixel
    // format whatever format the platform's pixmap uses.
    QCOMPARE(
        window.windowIcon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32),
        quarn::drawDieIcon());
}

QTEST_MAIN(DieIconTest)
#include "die_icon_test.moc"
