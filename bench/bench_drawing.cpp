// Each plot painted into a view-sized image, and the whole figure as
// harmonics-cli plot makes it, on the demo sound, offscreen.

#include <memory>

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "analysis/decomposition.h"
#include "audio/sound_file.h"
#include "drawing/error_plot.h"
#include "drawing/figure.h"
#include "drawing/signal_plot.h"
#include "drawing/spectrum_plot.h"

namespace {

constexpr QSize ViewSize{800, 400};

// The parts are held through shared_ptr because the plots below take the owning pointer together
// with the address of one member, such as its source or sweep.
struct Demo {
    std::shared_ptr<analysis::Decomposition> parts = std::make_shared<analysis::Decomposition>();
    std::shared_ptr<analysis::SampleBlock> rebuilt = std::make_shared<analysis::SampleBlock>();
};

const Demo& TheDemo()
{
    // A function-local static is built once, on the first call, so the library can rerun a
    // benchmark function to settle its iteration count without reading and decomposing the sound
    // again.
    static const Demo demo = [] {
        Demo d;
        audio::Selection selection;
        selection.start = 22050;
        analysis::Decompose(audio::ReadSelection(HARMONICS_DEMO_SOUND, selection), *d.parts);
        // Needs the sweep that Decompose has just filled. The 12 is the same N that the spectrum,
        // error curve and figure benchmarks pass.
        d.parts->sweep.Rebuilt(analysis::Order::ByAmplitude, 12, *d.rebuilt);
        return d;
    }();
    return demo;
}

// Paint is called with the painter, the full image rectangle and the plot, so one loop serves all
// three plot types.
template <typename Plot, typename Paint>
void PaintInto(benchmark::State& state, const Plot& plot, Paint paint)
{
    // Allocated once outside the loop, so the timing leaves out the image's own allocation.
    QImage image(ViewSize, QImage::Format_RGB32);
    for (auto _ : state) {
        // Made anew on each pass: its destructor ends painting, and an image can have only one
        // active painter at a time. Setting up and ending the painter is therefore part of the
        // time measured.
        QPainter painter(&image);
        paint(painter, QRectF(QPointF(0, 0), QSizeF(ViewSize)), plot);
    }
}

void Signal(benchmark::State& state)
{
    const Demo& demo = TheDemo();
    const drawing::SignalPlot plot{{demo.parts, &demo.parts->source}, demo.rebuilt, true,
                                   drawing::ValueRange::Fitted,       44100,        {}};
    PaintInto(state, plot, drawing::PaintSignal);
}
BENCHMARK(Signal)->Unit(benchmark::kMicrosecond);

void Spectrum(benchmark::State& state)
{
    const Demo& demo = TheDemo();
    PaintInto(state,
              drawing::SpectrumPlot{
                  {demo.parts, &demo.parts->byAmplitude}, 12, drawing::AmplitudeScale::Linear, 44100, {}, {}},
              drawing::PaintSpectrum);
}
BENCHMARK(Spectrum)->Unit(benchmark::kMicrosecond);

void ErrorCurve(benchmark::State& state)
{
    const Demo& demo = TheDemo();
    PaintInto(state, drawing::ErrorPlot{{demo.parts, &demo.parts->sweep}, 12, analysis::Order::ByAmplitude, {}},
              drawing::PaintErrors);
}
BENCHMARK(ErrorCurve)->Unit(benchmark::kMicrosecond);

// The figure at 1600 x 1000 and encoded as PNG, without the file.
void FigurePng(benchmark::State& state)
{
    const Demo& demo = TheDemo();
    const drawing::Figure figure = drawing::MakeFigure(demo.parts, analysis::Order::ByAmplitude, 12, 44100,
                                                       QStringLiteral("1.wav"), QStringLiteral("frames"));
    QImage image(drawing::FigureSize, QImage::Format_RGB32);
    for (auto _ : state) {
        {
            // The inner scope ends the painter before the image is encoded.
            QPainter painter(&image);
            drawing::PaintFigure(painter, QRectF(QPointF(0, 0), QSizeF(drawing::FigureSize)), figure);
        }
        // A fresh buffer on each pass starts empty, so each encoding grows its own storage.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        benchmark::DoNotOptimize(buffer.data().size());
    }
}
BENCHMARK(FigurePng)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin while being
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Qt has already taken its own options out of argv; this removes the benchmark library's, and
    // anything still left makes the run end with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Builds the shared data up front, so a sound that cannot be read shows before any benchmark
    // starts.
    TheDemo();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
