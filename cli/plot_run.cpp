#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>

#include <QGuiApplication>
#include <QString>

#include "cli/command.h"
#include "cli/signal_options.h"
#include "cli/stretch.h"
#include "drawing/figure.h"
#include "report/number_text.h"

namespace cli {

namespace {

// Qt's remarks about the session it runs in (no runtime directory and the
// like) mean nothing to someone asking for a picture; real warnings still pass.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "harmonics-cli: %s\n", qPrintable(message));
}

// Drawing text needs a QGuiApplication; without a display the offscreen
// platform does, unless the user chose a platform.
class OffscreenGui {
public:
    OffscreenGui()
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QuietMessages);
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
        // The application takes the user's locale for everything; numbers are
        // printed with a point whatever it is, as every other output prints them.
        std::setlocale(LC_NUMERIC, "C");
    }

private:
    char name_[14] = "harmonics-cli";
    char* argv_[2] = {name_, nullptr};
    int argc_ = 1;
    std::unique_ptr<QGuiApplication> app_;
};

// value with one decimal and a point, whatever the locale.
std::string OneDecimal(double value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    return std::string(text, result.ptr);
}

// The title has room for a wave's shape-giving parameters and the switches,
// not for every parameter; a file's stretch goes by its time, as a class reads it.
std::string FigureSelectionText(const report::Origin& origin)
{
    const std::string switches = origin.switches ? SwitchesText(*origin.switches) : std::string();
    if (origin.wave)
        return WaveText(*origin.wave, WaveDetail::Brief) + switches;
    const analysis::Selection& selection = origin.selection;
    if (selection.classic || origin.info.rate <= 0)
        return SelectionText(origin);
    const std::string channel =
        selection.channel == audio::MixChannel ? "the mix" : "channel " + std::to_string(selection.channel);
    return report::StretchTimeText(selection.start, origin.info.rate) + " of " + channel + switches;
}

int Run(std::span<const std::string> raw)
{
    const Arguments args(
        raw,
        SelectionOptionsAnd({{"-n", true}, {"--order", true}, {"--out", true}, {"--mute", true}, {"--solo", true}}));
    SelectionRequest request = ParseSelection(args);
    request.switches = ParseSwitches(args);
    const int n = ParseN(args);
    const analysis::Order order = ParseOrder(args);
    const std::filesystem::path file = InputFile(args);
    const std::filesystem::path out = OutputFile(args, file);
    const QString outName = QString::fromStdString(out.string());
    if (!drawing::PictureFormatOf(outName))
        throw UsageError("--out " + out.string() + ": a picture is .png, .svg or .pdf");

    const Stretch stretch = LoadStretch(file, request);
    const OffscreenGui gui;
    const drawing::Figure figure =
        drawing::MakeFigure(stretch.parts, order, n, stretch.Rate(), QString::fromStdString(SourceName(stretch.origin)),
                            QString::fromStdString(FigureSelectionText(stretch.origin)));
    QString error;
    if (!drawing::SaveFigure(outName, figure, &error))
        throw FileError(error.toStdString());

    const analysis::SweepPoint& point = stretch.parts->sweep.Point(order, n);
    std::printf("Wrote %s (%dx%d): %s, %s, N = %d %s; RMS error %s, largest error %d.\n", out.c_str(),
                drawing::FigureSize.width(), drawing::FigureSize.height(), SourceName(stretch.origin).c_str(),
                SelectionText(stretch.origin).c_str(), n, qPrintable(drawing::OrderName(order)),
                OneDecimal(point.rms).c_str(), point.maxError);
    return ExitSuccess;
}

}  // namespace

const RunFunction PlotRun = Run;

}  // namespace cli
