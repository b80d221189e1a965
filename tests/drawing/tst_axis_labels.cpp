// The text of the four plots, as painted: the rectangle of every string a
// plot draws is taken from a recording paint engine, so that overprinting is
// seen the way a reader would see it, in the locale's own digits and spaces.
#include <cctype>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLocale>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <QTransform>

#include "analysis/analysis.h"
#include "analysis/decomposition.h"
#include "drawing/error_plot.h"
#include "drawing/overview_plot.h"
#include "drawing/signal_plot.h"
#include "drawing/spectrum_plot.h"

namespace {

using analysis::SampleBlock;
using analysis::SampleCount;

// A box is the upright rectangle around the string after the painter's transform, so text turned
// by a quarter has its width and height swapped here.
struct Text {
    QRectF box;  // on the device, after any rotation
    QString text;
};

// Keeps where each text item lands and paints nothing else.
class TextRecorder : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating what an engine lacks, so text arrives as
    // text with its transform given separately.
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // The painter reports only what changed since the last call, so the transform has to be kept
    // until the next one replaces it.
    void updateState(const QPaintEngineState& changed) override
    {
        if (changed.state() & QPaintEngine::DirtyTransform)
            transform_ = changed.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawPoints(const QPointF*, int) override {}
    // The point given is the start of the baseline, not the top of the text: a baseline at y = 50
    // with an ascent of 11 puts the top of the box at 39. The box is as wide as the advance and as
    // high as the font's full line, so strings count as touching before their ink does.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QFontMetricsF metrics(item.font());
        const QRectF local(p.x(), p.y() - metrics.ascent(), metrics.horizontalAdvance(item.text()), metrics.height());
        texts.push_back({transform_.mapRect(local), item.text()});
    }

    std::vector<Text> texts;

private:
    QTransform transform_;
};

class Recorder : public QPaintDevice {
public:
    explicit Recorder(QSize size) : size_(size) {}
    // QPaintDevice declares this const while painting changes the engine, which is why engine_ is
    // mutable.
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<Text>& Texts() const { return engine_.texts; }

protected:
    // Equal logical and physical resolutions and a pixel ratio of 1 make one painter unit one
    // device pixel. The scaled ratio is a fixed-point number, so a ratio of 1 is reported as the
    // scale factor itself.
    int metric(PaintDeviceMetric metric) const override
    {
        constexpr int dpi = 96;
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0;
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QSize size_;
    mutable TextRecorder engine_;
};

// A loud block: the signal's ticks run to five digits, the spectrum's
// largest bar is near 15000.
SampleBlock LoudBlock()
{
    // Positions run from 1 to SampleCount. The two amplitudes add to at most 26000, so the rounded
    // value fits 16 bits.
    SampleBlock block;
    for (int j = 1; j <= SampleCount; ++j) {
        const double t = 2.0 * std::numbers::pi * j / SampleCount;
        block[j] = static_cast<std::int16_t>(std::lround(14000.0 * std::cos(t) + 12000.0 * std::sin(7 * t)));
    }
    return block;
}

struct Case {
    QLocale locale;
    QSizeF size;
    int fontPixelSize;
};

// For the first case this gives "ru_RU 380x300 at 12 px".
std::string Name(const Case& c)
{
    return c.locale.name().toStdString() + " " + std::to_string(int(c.size.width())) + "x" +
           std::to_string(int(c.size.height())) + " at " + std::to_string(c.fontPixelSize) + " px";
}

// The default locale belongs to the whole process. The fixture copies it into before_ on
// construction, ahead of SetUp, so TearDown can put it back for the tests that follow.
class AxisLabelsTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { QLocale::setDefault(GetParam().locale); }
    void TearDown() override { QLocale::setDefault(before_); }

    // Everything painted by paint in a rect of the case's size.
    template <typename Paint>
    std::vector<Text> TextsOf(Paint paint) const
    {
        const QSizeF size = GetParam().size;
        // The device is two pixels larger each way and the plot starts at (1, 1), which leaves a
        // border of one pixel: a 380x300 plot gets a 382x302 device. ExpectApart builds the same
        // rectangle, so both must change together.
        Recorder device(size.toSize() + QSize(2, 2));
        QPainter painter(&device);
        paint(painter, QRectF(QPointF(1, 1), size));
        painter.end();
        return device.Texts();
    }

private:
    QLocale before_;
};

// No two strings share a pixel (the y title, on its side, included), and
// each stays on the device.
void ExpectApart(const std::vector<Text>& texts, const QSizeF& size, const std::string& plot)
{
    const QRectF device(0, 0, size.width() + 2, size.height() + 2);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(device.contains(texts[i].box))
            << plot << ": \"" << texts[i].text.toStdString() << "\" off the edge";
        // Each pair is tested once. Rectangles that merely share an edge do not intersect for
        // QRectF, so adjoining strings pass.
        for (std::size_t k = i + 1; k < texts.size(); ++k) {
            EXPECT_FALSE(texts[i].box.intersects(texts[k].box))
                << plot << ": \"" << texts[i].text.toStdString() << "\" over \"" << texts[k].text.toStdString() << "\"";
        }
    }
}

TEST_P(AxisLabelsTest, NoTextOverprintsAnother)
{
    const SampleBlock source = LoudBlock();
    const auto parts = std::make_shared<analysis::Decomposition>();
    analysis::Decompose(source, *parts);
    const drawing::PlotStyle style{GetParam().fontPixelSize, 1};

    // The signal and the spectrum take the rate, so both are checked with 0 and with 44100. The
    // error plot takes none and is checked once, which makes seven plots for each case.
    for (const int rate : {0, 44100}) {
        const drawing::SignalPlot signal{
            std::make_shared<const SampleBlock>(source), nullptr, false, drawing::ValueRange::Full16Bit, rate, style};
        ExpectApart(TextsOf([&](QPainter& p, const QRectF& r) { drawing::PaintSignal(p, r, signal); }), GetParam().size,
                    "signal");
        for (const auto scale : {drawing::AmplitudeScale::Linear, drawing::AmplitudeScale::Decibel}) {
            const drawing::SpectrumPlot spectrum{{parts, &parts->byHarmonic}, 12, scale, rate, style, {}};
            ExpectApart(TextsOf([&](QPainter& p, const QRectF& r) { drawing::PaintSpectrum(p, r, spectrum); }),
                        GetParam().size, "spectrum");
        }
    }
    const drawing::ErrorPlot errors{{parts, &parts->sweep}, 12, analysis::Order::ByHarmonic, style};
    ExpectApart(TextsOf([&](QPainter& p, const QRectF& r) { drawing::PaintErrors(p, r, errors); }), GetParam().size,
                "errors");
}

// The two locales group digits differently, a no-break space against a comma, so the same tick
// differs in width between them.
const QLocale Russian(QLocale::Russian, QLocale::Russia);
const QLocale English(QLocale::English, QLocale::UnitedStates);

// The lab's plots at 1280x720 (the signal a fifth narrower each side with its
// periodic extension), a small view, and a slide.
INSTANTIATE_TEST_SUITE_P(Locales, AxisLabelsTest,
                         ::testing::Values(Case{Russian, {380, 300}, 12}, Case{English, {380, 300}, 12},
                                           Case{Russian, {640, 330}, 12}, Case{English, {640, 330}, 12},
                                           Case{Russian, {240, 220}, 12}, Case{English, {240, 220}, 12},
                                           Case{Russian, {760, 620}, 20}, Case{English, {760, 620}, 20}),
                         [](const auto& param) {
                             std::string name = Name(param.param);
                             for (char& c : name) {
                                 // A test name may hold only letters, digits and underscores, so
                                 // "ru_RU 380x300 at 12 px" becomes "ru_RU_380x300_at_12_px". The
                                 // cast matters because isalnum is undefined for negative char
                                 // values. The names must also stay distinct, so each case needs
                                 // its own mix of locale, size and font.
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

}  // namespace

// With nothing to show the spectrum says nothing of N: "N = 0" reads as a
// choice the user made. With tables the legend names N.
TEST(SpectrumLegend, NamesNOnlyWithASignal)
{
    const SampleBlock source = LoudBlock();
    const auto parts = std::make_shared<analysis::Decomposition>();
    analysis::Decompose(source, *parts);
    // Paints the plot afresh and joins its strings with a bar, so a search cannot match across two
    // neighbouring strings: "N" and "=" drawn apart would read "N|=".
    const auto texts = [](const drawing::SpectrumPlot& plot) {
        Recorder device(QSize(640, 330));
        QPainter painter(&device);
        drawing::PaintSpectrum(painter, QRectF(0, 0, 640, 330), plot);
        painter.end();
        QStringList all;
        for (const Text& text : device.Texts())
            all << text.text;
        return all.join(QLatin1Char('|'));
    };
    // A default plot has no tables. The same object then gets tables and an N, so the two checks
    // differ in nothing else.
    drawing::SpectrumPlot plot;
    EXPECT_FALSE(texts(plot).contains(QStringLiteral("N ="))) << texts(plot).toStdString();
    plot.tables = {parts, &parts->byHarmonic};
    plot.n = 12;
    EXPECT_TRUE(texts(plot).contains(QStringLiteral("N = 12"))) << texts(plot).toStdString();
}
