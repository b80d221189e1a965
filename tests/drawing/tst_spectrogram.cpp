// The spectrogram painted into an image: every pixel of its data area must be
// the colour of the cell its mapping names, and the colour map must rise in
// lightness from end to end.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "analysis/constants.h"
#include "drawing/colour_map.h"
#include "drawing/spectrogram_plot.h"

namespace {

using analysis::HighestHarmonic;

// Relative luminance of an sRGB colour.
double Luminance(QRgb c)
{
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

TEST(LevelColor, LightnessRisesFromDarkToLight)
{
    // Eight entries apart: rounding to 8 bits may tie neighbours, never more.
    constexpr int Stride = 8;
    double previous = -1.0;
    for (int i = 0; i < drawing::LevelColorCount; i += Stride) {
        const double l = Luminance(drawing::LevelColor(double(i) / (drawing::LevelColorCount - 1)));
        EXPECT_GT(l, previous) << "entry " << i;
        previous = l;
    }
    EXPECT_LT(Luminance(drawing::LevelColor(0.0)), 0.05);
    EXPECT_GT(Luminance(drawing::LevelColor(1.0)), 0.7);
    EXPECT_EQ(drawing::LevelColor(-3.0), drawing::LevelColor(0.0));
    EXPECT_EQ(drawing::LevelColor(7.0), drawing::LevelColor(1.0));
    EXPECT_EQ(drawing::LevelColor(std::nan("")), drawing::LevelColor(0.0));
}

// Column c: harmonic 1 + 45 c at full scale, every other harmonic falling
// with h, and column 3 silent throughout.
std::vector<double> TestGrid(int columns)
{
    std::vector<double> cells(static_cast<std::size_t>(columns) * HighestHarmonic);
    for (int c = 0; c < columns; ++c)
        for (int h = 1; h <= HighestHarmonic; ++h)
            cells[static_cast<std::size_t>(c * HighestHarmonic + h - 1)] = c == 3          ? 0.0 :
                                                                           h == 1 + 45 * c ? 32768.0 :
                                                                                             3000.0 / h;
    return cells;
}

TEST(Spectrogram, EveryPixelIsTheColourOfItsCell)
{
    constexpr int Columns = 7;
    const std::vector<double> cells = TestGrid(Columns);
    drawing::SpectrogramPlot plot;
    plot.amplitudes = std::make_shared<const std::vector<double>>(cells);
    plot.columns = Columns;
    plot.first = 1000;
    plot.frames = Columns * 640;
    plot.rate = 8000;
    plot.rangeDb = 60.0;
    plot.style = {drawing::SpectrogramFontPixelSize, 1};
    QImage image(drawing::SpectrogramSize, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        drawing::PaintSpectrogram(painter, QRectF(image.rect()), plot);
    }
    const drawing::SpectrogramMapping mapping = drawing::MapSpectrogram(plot, QRectF(image.rect()));
    EXPECT_EQ(mapping.TopDb(), 0.0) << "full scale is 0 dB";
    const QRect area = mapping.Area();
    ASSERT_GT(area.width(), 1000);
    ASSERT_GT(area.height(), 600);
    int wrong = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int c = mapping.ColumnAt(x);
            const int h = mapping.HarmonicAt(y);
            const QRgb expected =
                drawing::LevelColor(mapping.Fraction(cells[static_cast<std::size_t>(c * HighestHarmonic + h - 1)]));
            wrong += image.pixel(x, y) == expected ? 0 : 1;
        }
    EXPECT_EQ(wrong, 0);
    // The loud cell of column 2 (harmonic 91) is the brightest colour, and
    // 3000 / h below -60 dB the darkest.
    const int x2 = area.left() + area.width() * 5 / (2 * Columns);
    EXPECT_EQ(image.pixel(x2, mapping.RowTop(91)), drawing::LevelColor(1.0));
    EXPECT_EQ(image.pixel(x2, mapping.RowTop(300)), drawing::LevelColor(0.0));
}

TEST(SpectrogramMapping, RowsAndColumnsTileTheArea)
{
    const drawing::SpectrogramMapping mapping(QRect(100, 50, 1234, 777), 5000, 0.0, 100.0);
    for (int h = 1; h <= HighestHarmonic; ++h) {
        ASSERT_EQ(mapping.HarmonicAt(mapping.RowTop(h)), h);
        if (h < HighestHarmonic) {
            ASSERT_EQ(mapping.HarmonicAt(mapping.RowTop(h) - 1), h + 1);
        }
    }
    EXPECT_EQ(mapping.RowTop(HighestHarmonic), 50);
    EXPECT_EQ(mapping.ColumnAt(100), 0);
    EXPECT_EQ(mapping.ColumnAt(1333), static_cast<int>(std::int64_t{1233} * 5000 / 1234));
    EXPECT_EQ(mapping.Fraction(0.0), 0.0);
    EXPECT_EQ(mapping.Fraction(32768.0), 1.0);
    EXPECT_DOUBLE_EQ(mapping.Fraction(327.68), 0.6);  // -40 dB of a 100 dB scale from -100
}

TEST(Spectrogram, ScaleTopsTheLoudestCellAtAWholeTenDecibels)
{
    std::vector<double> cells(HighestHarmonic, 0.0);
    drawing::SpectrogramPlot plot;
    plot.columns = 1;
    const auto topDb = [&plot, &cells] {
        plot.amplitudes = std::make_shared<const std::vector<double>>(cells);
        return drawing::SpectrogramTopDb(plot);
    };
    EXPECT_EQ(topDb(), 0.0) << "silence";
    cells[17] = 32768.0 * std::pow(10.0, -23.0 / 20.0);
    EXPECT_EQ(topDb(), -20.0);
    cells[18] = 32768.0 * 1.5;  // louder than full scale: a square wave's fundamental
    EXPECT_EQ(topDb(), 10.0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
