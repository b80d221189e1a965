// What the end-to-end test expects to see, from the core and the drawing
// code alone (no part of the lab): the status line for a state, and where the
// views put their points for a view of a given size.
//
//   lab_e2e_probe summary FILE START CHANNEL N ORDER
//   lab_e2e_probe signal FILE START CHANNEL N ORDER WIDTH HEIGHT
//   lab_e2e_probe error-x FILE WIDTH HEIGHT N
//   lab_e2e_probe overview-x FILE WIDTH HEIGHT FRAME
//   lab_e2e_probe wave-summary SHAPE N ORDER MUTED SOLOED
//   lab_e2e_probe spectrogram-rows WIDTH HEIGHT HARMONIC...
//
// CHANNEL is 1-based or "mix"; ORDER is "harmonic" or "amplitude"; SHAPE a
// built-in wave with its default parameters; MUTED and SOLOED comma-separated
// harmonics, or "-" for none.

#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <QGuiApplication>
#include <QLocale>
#include <QString>

#include "analysis/decomposition.h"
#include "analysis/stretch_summary.h"
#include "analysis/wave.h"
#include "audio/sound_file.h"
#include "drawing/error_plot.h"
#include "drawing/overview_plot.h"
#include "drawing/signal_plot.h"
#include "drawing/spectrogram_plot.h"
#include "report/number_text.h"

namespace {

struct State {
    std::unique_ptr<analysis::Decomposition> decomposition = std::make_unique<analysis::Decomposition>();
    audio::SoundInfo info;
    analysis::Order order = analysis::Order::ByHarmonic;
    int n = 1;
};

State Load(char** argv)
{
    State state;
    audio::Selection selection;
    selection.start = std::atoll(argv[3]);
    selection.channel = std::string(argv[4]) == "mix" ? audio::MixChannel : std::atoi(argv[4]);
    analysis::Decompose(audio::ReadSelection(argv[2], selection, &state.info), *state.decomposition);
    state.n = std::atoi(argv[5]);
    state.order = std::string(argv[6]) == "amplitude" ? analysis::Order::ByAmplitude : analysis::Order::ByHarmonic;
    return state;
}

// "1,3,5" or "-" as switches of those harmonics.
void SetSwitches(const char* list, std::bitset<analysis::HarmonicCount>& bits)
{
    for (const QString& item : QString::fromLatin1(list).split(u',', Qt::SkipEmptyParts))
        if (item != QLatin1String("-"))
            bits.set(static_cast<std::size_t>(item.toInt()));
}

// The status line as the lab words it, for one state.
// "; 21 % of the signal": the error as a share of the source's RMS, rounded by the report's rule.
QString ShareOf(const analysis::SampleBlock& source, double errorRms)
{
    const double signal = analysis::BlockRms(source);
    if (signal == 0.0)
        return {};
    const report::Percent percent = report::PercentOf(errorRms / signal);
    return QStringLiteral("; %1%2 % of the signal")
        .arg(percent.below ? QStringLiteral("< ") : QString())
        .arg(QLocale().toString(percent.value, 'f', percent.decimals));
}

QString SummaryOf(const analysis::SweepPoint& point, int n, analysis::Order order, const analysis::Switches& switches,
                  const analysis::SampleBlock& source)
{
    QString middle =
        order == analysis::Order::ByAmplitude ? QStringLiteral("by amplitude") : QStringLiteral("by harmonic");
    if (switches.muted.any())
        middle += QStringLiteral(", %1 muted").arg(switches.muted.count());
    if (switches.soloed.any())
        middle += QStringLiteral(", %1 soloed").arg(switches.soloed.count());
    return QStringLiteral("N = %1 of 320, %2: RMS error %3, largest error %4")
               .arg(n)
               .arg(middle)
               // The lab's numbers follow the locale, which the test shares with it.
               .arg(QLocale().toString(point.rms, 'f', 1))
               .arg(QLocale().toString(point.maxError)) +
           ShareOf(source, point.rms);
}

int Usage()
{
    std::fputs("usage: lab_e2e_probe summary|wave-summary|signal|error-x|overview-x|spectrogram-rows ...\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);  // the mappings measure text
    if (argc < 3)
        return Usage();
    const std::string command = argv[1];
    if (command == "summary" && argc == 7) {
        const State state = Load(argv);
        const analysis::SweepPoint& point = state.decomposition->sweep.Point(state.order, state.n);
        std::printf("%s\n", qPrintable(SummaryOf(point, state.n, state.order, {}, state.decomposition->source)));
        return 0;
    }
    if (command == "wave-summary" && argc == 7) {
        const auto shape = analysis::WaveShapeNamed(argv[2]);
        if (!shape)
            return Usage();
        analysis::WaveParameters wave;
        wave.shape = *shape;
        wave.cycles = 1.0;  // the lab's new wave
        analysis::Shaping shaping;
        SetSwitches(argv[5], shaping.switches.muted);
        SetSwitches(argv[6], shaping.switches.soloed);
        const int n = std::atoi(argv[3]);
        const auto order =
            std::string(argv[4]) == "amplitude" ? analysis::Order::ByAmplitude : analysis::Order::ByHarmonic;
        auto decomposition = std::make_unique<analysis::Decomposition>();
        analysis::Decompose(analysis::MakeWave(wave), shaping, *decomposition);
        std::printf("%s\n", qPrintable(SummaryOf(decomposition->sweep.Point(order, n), n, order, shaping.switches,
                                                 decomposition->source)));
        return 0;
    }
    if (command == "signal" && argc == 9) {
        const State state = Load(argv);
        auto rebuiltBlock = std::make_shared<analysis::SampleBlock>();
        const analysis::SampleBlock& rebuilt = *rebuiltBlock;
        state.decomposition->sweep.Rebuilt(state.order, state.n, *rebuiltBlock);
        drawing::SignalPlot plot;
        plot.source = std::make_shared<const analysis::SampleBlock>(state.decomposition->source);
        plot.rebuilt = std::move(rebuiltBlock);
        plot.rate = state.info.rate;
        const drawing::SignalMapping mapping =
            drawing::MapSignal(plot, QRectF(0, 0, std::atoi(argv[7]), std::atoi(argv[8])));
        for (int j = 1; j <= analysis::SampleCount; ++j) {
            const QPoint s = mapping.ToPixel(j, state.decomposition->source[j]);
            const QPoint r = mapping.ToPixel(j, rebuilt[j]);
            std::printf("%d %d %d %d %d\n", j, s.x(), s.y(), r.x(), r.y());
        }
        return 0;
    }
    if (command == "error-x" && argc == 6) {
        // The error curve of the file's first stretch of channel 1, as the lab opens it.
        auto decomposition = std::make_shared<analysis::Decomposition>();
        analysis::Decompose(audio::SoundFile(argv[2]).ReadBlock(0, 1), *decomposition);
        drawing::ErrorPlot plot;
        plot.sweep = {decomposition, &decomposition->sweep};
        const drawing::ErrorMapping mapping =
            drawing::MapErrors(plot, QRectF(0, 0, std::atoi(argv[3]), std::atoi(argv[4])));
        std::printf("%d %d\n", mapping.X(std::atoi(argv[5])), mapping.Area().center().y());
        return 0;
    }
    if (command == "overview-x" && argc == 6) {
        const audio::SoundInfo info = audio::SoundFile(argv[2]).Info();
        drawing::OverviewPlot plot;
        plot.frames = info.frames;
        plot.rate = info.rate;
        const drawing::OverviewMapping mapping =
            drawing::MapOverview(plot, QRectF(0, 0, std::atoi(argv[3]), std::atoi(argv[4])));
        std::printf("%d %d\n", static_cast<int>(mapping.X(std::atoll(argv[5]))), mapping.Area().center().y());
        return 0;
    }
    if (command == "spectrogram-rows" && argc >= 5) {
        // The lab's spectrogram area in a view of W x H, then the rows of each harmonic asked for.
        drawing::SpectrogramPlot plot;
        const drawing::SpectrogramMapping mapping =
            drawing::MapSpectrogram(plot, QRectF(0, 0, std::atoi(argv[2]), std::atoi(argv[3])));
        const QRect area = mapping.Area();
        std::printf("%d %d %d %d\n", area.left(), area.top(), area.width(), area.height());
        for (int i = 4; i < argc; ++i) {
            const int harmonic = std::atoi(argv[i]);
            std::printf("%d %d %d\n", harmonic, mapping.RowTop(harmonic), mapping.RowTop(harmonic - 1) - 1);
        }
        return 0;
    }
    return Usage();
}
