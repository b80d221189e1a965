/*
 * Checks the plot's drawing pixel by pixel, on images in memory and without a window. DrawPolyline
 * sends a block of samples to an ImageCanvas, which paints into a QImage that the tests then read
 * back. A sample's index is its column, and its row is 240 plus the value divided by 100. Further
 * tests cover clipping, the reporting of changed areas, and copying between an image and a Bitmap.
 */
#include <QtTest>

#include "analysis/analysis.h"
#include "window/bitmap.h"
#include "window/image_canvas.h"
#include "window/plot.h"
#include "window_test_support.h"

using window::clBlack;
using window::clBlue;

namespace {

// The alpha byte is ff because QImage reports RGB32 pixels as opaque; with 00 there no comparison
// would match.
constexpr QRgb White = 0xffffffff;

// The default size is larger than the 640 by 480 plot, so that drawing beyond the plot would show
// up.
QImage WhiteImage(int width = 700, int height = 600)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(White);
    return image;
}

// Samples are counted from 1, so the loop includes SampleCount itself. The value has to fit in 16
// bits, or the cast changes it.
analysis::SampleBlock Constant(int value)
{
    analysis::SampleBlock block;
    for (int j = 1; j <= analysis::SampleCount; ++j)
        block[j] = static_cast<std::int16_t>(value);
    return block;
}

}  // namespace

class PlotTest : public QObject {
    Q_OBJECT

private slots:
    void valueLandsOnRow_data();
    void valueLandsOnRow();
    void onlyTheTwoPenColoursAppear();
    void farPointsAreClippedNotClamped();
    void clipLimitsDrawingToRegion();
    void changedRectanglesAreReported();
    void bitmapIsWhiteOnceBothSizesAreSet();
    void copyRectIsExact();
};

void PlotTest::valueLandsOnRow_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("row");

    QTest::newRow("0") << 0 << 240;
    QTest::newRow("99") << 99 << 240;
    QTest::newRow("-99") << -99 << 240;
    QTest::newRow("100") << 100 << 241;
    QTest::newRow("199") << 199 << 241;
    QTest::newRow("-100") << -100 << 239;
    // -150 / 100 is cut to -1 and gives row 239, where rounding down would give 238. For the same
    // reason everything from -99 to 99 shares row 240. Larger values lie lower on the image.
    QTest::newRow("-150 truncates toward zero") << -150 << 239;
    QTest::newRow("-199") << -199 << 239;
    QTest::newRow("-200") << -200 << 238;
    QTest::newRow("20000") << 20000 << 440;
    QTest::newRow("-20000") << -20000 << 40;
}

// A constant block is one horizontal line from column 1 to column 640.
void PlotTest::valueLandsOnRow()
{
    QFETCH(int, value);
    QFETCH(int, row);

    QImage image = WhiteImage();
    window::ImageCanvas canvas(image);
    window::DrawPolyline(canvas, Constant(value), clBlack);

    const auto drawn = testing_support::PixelsOf(image, image.rect(), clBlack);
    // With both ends checked below, 640 pixels on one row mean a line without gaps.
    QCOMPARE(drawn.size(), std::size_t{640});
    for (const QPoint& p : drawn)
        QCOMPARE(p.y(), row);
    QCOMPARE(image.pixel(1, row), clBlack);
    QCOMPARE(image.pixel(640, row), clBlack);
    QCOMPARE(image.pixel(0, row), White);
    QCOMPARE(image.pixel(641, row), White);
}

void PlotTest::onlyTheTwoPenColoursAppear()
{
    QImage image = WhiteImage();
    window::ImageCanvas canvas(image);
    const auto wave = testing_support::SamplesOf(testing_support::MixedWaveWords());
    window::DrawPolyline(canvas, wave, clBlack);
    window::DrawPolyline(canvas, testing_support::Rebuilt(wave, 3, false), clBlue);

    int black = 0;
    int blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            black += pixel == clBlack;
            blue += pixel == clBlue;
            QVERIFY2(pixel == White || pixel == clBlack || pixel == clBlue,
                     qPrintable(QStringLiteral("blended pixel at %1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(black > 0);
    // Blue is drawn last, so nothing covers it, and a trace across 640 columns needs at least one
    // pixel in each. Black has no such lower bound, as blue may hide parts of it.
    QVERIFY(blue >= 640);
    // Every point of the trace itself is on the surface.
    for (int j = 1; j <= 640; ++j)
        QVERIFY(image.pixel(j, window::PlotY(wave[j])) != White);
}

// -32768 maps to row -87 and 32767 to row 567: lines towards them still cross
// every row of a 480-row surface.
void PlotTest::farPointsAreClippedNotClamped()
{
    QImage image = WhiteImage(641, 480);
    window::ImageCanvas canvas(image);
    analysis::SampleBlock block;
    // A spike of one sample: from its neighbour at 0 the line climbs from row 240 to row -87, 327
    // rows within one column step. Its pixels are therefore split between columns 319 and 320, and
    // the test accepts either.
    block[320] = -32768;
    block[400] = 32767;
    window::DrawPolyline(canvas, block, clBlack);

    QCOMPARE(window::PlotY(-32768), -87);
    QCOMPARE(window::PlotY(32767), 567);
    for (int y = 0; y <= 240; ++y)
        QVERIFY2(image.pixel(319, y) == clBlack || image.pixel(320, y) == clBlack, qPrintable(QString::number(y)));
    for (int y = 240; y < 480; ++y)
        QVERIFY2(image.pixel(399, y) == clBlack || image.pixel(400, y) == clBlack, qPrintable(QString::number(y)));
    // Only the lines in and out of each far point cross the edge rows (at one
    // or two pixels, as they may meet there): nothing ran along them.
    for (int edge : {0, 479}) {
        const auto crossings = testing_support::PixelsOf(image, QRect(0, edge, 641, 1), clBlack).size();
        QVERIFY2(crossings >= 1 && crossings <= 2, qPrintable(QString::number(edge)));
    }
}

void PlotTest::clipLimitsDrawingToRegion()
{
    QImage image = WhiteImage();
    window::ImageCanvas canvas(image);
    // The region spans columns 100 to 149, so 50 of the 640 pixels remain. The checks of front and
    // back rely on PixelsOf listing a row from left to right.
    canvas.SetClipRegion(QRegion(100, 0, 50, 600));
    window::DrawPolyline(canvas, Constant(0), clBlack);
    canvas.ClearClipRegion();

    const auto drawn = testing_support::PixelsOf(image, image.rect(), clBlack);
    QCOMPARE(drawn.size(), std::size_t{50});
    QCOMPARE(drawn.front(), QPoint(100, 240));
    QCOMPARE(drawn.back(), QPoint(149, 240));
}

void PlotTest::changedRectanglesAreReported()
{
    QImage image = WhiteImage();
    QRegion reported;
    // Joins all reported rectangles into one region. The test fails only for a painted pixel
    // outside it; rectangles larger than the change are accepted.
    window::ImageCanvas canvas(image, [&reported](const QRect& r) { reported += r; });
    const auto wave = testing_support::SamplesOf(testing_support::MixedWaveWords());
    window::DrawPolyline(canvas, wave, clBlue);

    for (const QPoint& p : testing_support::PixelsOf(image, image.rect(), clBlue))
        QVERIFY2(reported.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
}

void PlotTest::bitmapIsWhiteOnceBothSizesAreSet()
{
    window::Bitmap bitmap;
    QVERIFY(bitmap.Image().isNull());
    bitmap.SetHeight(window::PlotHeight);
    QVERIFY(bitmap.Image().isNull());
    bitmap.SetWidth(window::PlotWidth);
    QCOMPARE(bitmap.Image().size(), QSize(640, 480));
    QCOMPARE(testing_support::PixelsOf(bitmap.Image(), bitmap.Image().rect(), White).size(), std::size_t{640 * 480});
}

void PlotTest::copyRectIsExact()
{
    QImage image = WhiteImage();
    window::ImageCanvas canvas(image);
    const auto wave = testing_support::SamplesOf(testing_support::MixedWaveWords());
    window::DrawPolyline(canvas, wave, clBlack);
    window::DrawPolyline(canvas, testing_support::Rebuilt(wave, 1, false), clBlue);

    window::Bitmap bitmap;
    bitmap.SetHeight(window::PlotHeight);
    bitmap.SetWidth(window::PlotWidth);
    bitmap.GetCanvas().CopyRect(window::SnapshotRect, canvas, window::SnapshotRect);
    // QImage equality covers the size as well as the pixels, so SnapshotRect has to measure 640 by
    // 480 like the bitmap.
    QCOMPARE(bitmap.Image(), image.copy(window::SnapshotRect));

    QImage target = WhiteImage();
    window::ImageCanvas targetCanvas(target);
    // The target starts white, so anything written outside the band shows. The source trace
    // reaches column 640, so a band one column too wide would leave a coloured pixel there.
    targetCanvas.CopyRect(window::RestoredBand, bitmap.GetCanvas(), window::RestoredBand);
    QCOMPARE(target.copy(window::RestoredBand), image.copy(window::RestoredBand));
    // The control strip above the band and the columns right of it stay as they were.
    const QRect strip(0, 0, 700, window::ControlStripHeight);
    QCOMPARE(testing_support::PixelsOf(target, strip, White).size(), std::size_t(strip.width() * strip.height()));
    QCOMPARE(testing_support::PixelsOf(target, QRect(640, 0, 60, 600), White).size(), std::size_t{60 * 600});
}

// No window or message box is opened here, so Qt's own test main is enough.
QTEST_MAIN(PlotTest)
#include "tst_plot.moc"
