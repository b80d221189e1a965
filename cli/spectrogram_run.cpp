/*
 * Draws a picture of harmonic amplitudes over time. Run checks the options, opens the sound file,
 * resolves the range, computes a grid of amplitudes under a progress line, moves it into a
 * SpectrogramPlot and saves that as the picture. The width of the plot's data area is passed on as
 * the number of columns, so the layout is worked out before the grid. The text helpers describe
 * the range by frames for the terminal and by time for the title.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include <QString>

#include "audio/track.h"
#include "cli/command.h"
#include "cli/offscreen_gui.h"
#include "cli/progress_line.h"
#include "cli/stretch.h"
#include "cli/stretch_range.h"
#include "drawing/spectrogram_plot.h"
#include "report/number_text.h"

namespace cli {

namespace {

constexpr double MaxRangeDb = 1000.0;

double ParseRangeDb(const Arguments& args)
{
    const auto text = args.Value("--range");
    if (!text)
        return drawing::DefaultSpectrogramRange;
    double value = 0.0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    // !(value > 0.0) is also true for NaN, and the upper limit turns infinity away, so no separate
    // finiteness test is needed.
    if (text->empty() || error != std::errc() || stop != end || !(value > 0.0) || value > MaxRangeDb)
        throw UsageError("--range wants decibels above 0 and at most 1000, not \"" + *text + "\"");
    return value;
}

// How many columns the picture has room for: one per pixel of its data area.
int ColumnsAcross()
{
    // The plot holds no data and serves for measuring. Its style must match the one Run gives the
    // real plot, or the column count would belong to another layout.
    drawing::SpectrogramPlot empty;
    empty.style = {drawing::SpectrogramFontPixelSize, 1};
    return drawing::MapSpectrogram(empty, QRectF(QPointF(0, 0), QSizeF(drawing::SpectrogramSize))).Area().width();
}

std::string ChannelName(int channel)
{
    return channel == audio::MixChannel ? "the mix" : "channel " + std::to_string(channel);
}

std::string RangeText(const audio::StretchRange& range, std::int64_t stretches)
{
    // The final stretch has index stretches - 1, so stretches must be at least 1. If it starts at
    // frame 640, last is 640 + 640 - 1 = 1279.
    const std::int64_t last = audio::StretchStart(range, stretches - 1) + analysis::SampleCount - 1;
    return "frames " + std::to_string(range.from) + ".." + std::to_string(last) + " of " + ChannelName(range.channel);
}

// The range by its time, as a picture's title names it for a class.
std::string RangeTimeText(const audio::StretchRange& range, std::int64_t stretches, int rate)
{
    // end is one past the final frame: 1280 where RangeText would say 1279.
    const std::int64_t end = audio::StretchStart(range, stretches - 1) + analysis::SampleCount;
    return report::TimeRangeText(range.from, end, rate) + " of " + ChannelName(range.channel);
}

int Run(std::span<const std::string> raw)
{
    const Arguments args(raw, RangeOptionsAnd({{"--range", true}, {"--out", true}}));
    const RangeRequest request = ParseRange(args);
    const double rangeDb = ParseRangeDb(args);
    const std::filesystem::path path = InputFile(args);
    const std::filesystem::path out = OutputFile(args, path);
    const QString outName = QString::fromStdString(out.string());
    if (!drawing::PictureFormatOf(outName))
        throw UsageError("--out " + out.string() + ": a picture is .png, .svg or .pdf");

    audio::SoundFile file(path);
    const audio::StretchRange range = ResolveRange(request, file);
    const std::int64_t stretches = audio::StretchCount(range);
    audio::SpectrogramGrid grid;
    {
        // The block ends the progress line's life before anything is drawn or printed.
        ProgressLine progress(stretches);
        grid = audio::ComputeSpectrogram(file, range, ColumnsAcross(), audio::DefaultThreadCount(),
                                         [&](std::int64_t done, std::int64_t) { progress.Update(done); });
    }

    // Stays alive until Run returns, so it covers the painting in SaveSpectrogram.
    const OffscreenGui gui;
    drawing::SpectrogramPlot plot;
    // The amplitudes are moved, not copied, so from here on they are reached through plot and not
    // through grid.
    plot.amplitudes = std::make_shared<const std::vector<double>>(std::move(grid.amplitudes));
    plot.columns = grid.columns;
    plot.first = grid.first;
    // The time axis spans one hop for each stretch: 100 stretches 320 frames apart make 32000
    // frames.
    plot.frames = grid.stretches * grid.hop;
    plot.rate = file.Info().rate;
    plot.rangeDb = rangeDb;
    plot.style = {drawing::SpectrogramFontPixelSize, 1};
    const std::string what = path.filename().string() + ", " + RangeText(range, stretches);
    const std::string every =
        report::Counted(stretches, "stretch", "stretches") + " every " + report::Counted(range.hop, "frame", "frames");
    plot.title = QString::fromStdString(path.filename().string() + ", " + RangeTimeText(range, stretches, plot.rate) +
                                        ": harmonic amplitudes, " + every);
    QString error;
    if (!drawing::SaveSpectrogram(outName, plot, &error))
        throw FileError(error.toStdString());

    const double topDb = drawing::SpectrogramTopDb(plot);
    std::printf("Wrote %s (%dx%d): %s, %s in %s; the scale %s..%s dB.\n", out.c_str(), drawing::SpectrogramSize.width(),
                drawing::SpectrogramSize.height(), what.c_str(), every.c_str(),
                report::Counted(grid.columns, "column", "columns").c_str(),
                report::DecibelText(topDb - rangeDb).c_str(), report::DecibelText(topDb).c_str());
    return ExitSuccess;
}

}  // namespace

// Run has internal linkage, so this constant is what SpectrogramCommand links to.
const RunFunction SpectrogramRun = Run;

}  // namespace cli
