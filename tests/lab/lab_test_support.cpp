/*
 * Finds the parts of a running lab window for tests, waits until the window is idle, and makes the
 * sound, pixels and wording that checks compare with. The lookups that go through Part abort the
 * run unless exactly one match exists, and some reach further from there, through the Exploration
 * or WindowActions object. The dialog lookups may return null instead. Opened starts a read, lets
 * Settled run the event loop until the document is no longer busy, then checks which path is
 * shown. The fixture's samples are computed, then written by WriteWave; helpers that can fail
 * return an empty string for success.
 */
#include "lab_test_support.h"

#include <sndfile.h>

#include <cmath>
#include <exception>
#include <numbers>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocale>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSlider>

#include "lab/coefficient_model.h"
#include "lab/coefficient_table.h"
#include "lab/components_view.h"
#include "lab/control_panel.h"
#include "lab/error_curve_view.h"
#include "lab/exploration.h"
#include "lab/exports.h"
#include "lab/file_scanner.h"
#include "lab/guide_dialog.h"
#include "lab/main_window.h"
#include "lab/overview_view.h"
#include "lab/playback_controller.h"
#include "lab/preset_actions.h"
#include "lab/recent_files.h"
#include "lab/session_controller.h"
#include "lab/shape_actions.h"
#include "lab/shortcuts_dialog.h"
#include "lab/signal_view.h"
#include "lab/source_panel.h"
#include "lab/spectrogram_controller.h"
#include "lab/spectrogram_pane.h"
#include "lab/spectrogram_view.h"
#include "lab/spectrum_pane.h"
#include "lab/spectrum_view.h"
#include "lab/text_zoom.h"
#include "lab/window_actions.h"

namespace lab_test {

namespace {

// Clamps before rounding, so a sum beyond the 16-bit range saturates instead of wrapping in the
// narrowing cast: 40000.0 becomes 32767. Halves round away from zero.
std::int16_t Clip(double value)
{
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -32768.0, 32767.0)));
}

// The one part of type T in the window (by name when given); a test that
// asks for a part the window does not have stops at once.
template <typename T>
T* Part(const lab::MainWindow& window, const QString& name = {})
{
    // The search goes through the whole tree of children and also matches classes derived from T.
    // With the default null name any object name matches, which suits types the window has once;
    // labels and sliders need a name.
    const QList<T*> parts = window.findChildren<T*>(name);
    if (parts.size() != 1)
        qFatal("the lab's window has %d %s named '%s', not one", int(parts.size()), T::staticMetaObject.className(),
               qPrintable(name));
    return parts.first();
}

}  // namespace

lab::Exploration* Services(const lab::MainWindow& window)
{
    return Part<lab::Exploration>(window);
}
lab::SessionController* Controller(const lab::MainWindow& window)
{
    // Session() on the Exploration hands out the controller; the document's own session is one
    // step further, through State. The pointer is borrowed and must not be used after its window
    // is gone.
    return &Services(window)->Session();
}
const document::Session& State(const lab::MainWindow& window)
{
    return Controller(window)->State();
}
lab::PlaybackController* Playback(const lab::MainWindow& window)
{
    return Part<lab::PlaybackController>(window);
}
lab::Exports* Exporter(const lab::MainWindow& window)
{
    return Part<lab::Exports>(window);
}
lab::FileScanner* Scanner(const lab::MainWindow& window)
{
    return &Services(window)->Scanner();
}
lab::SpectrogramController* SpectrogramCells(const lab::MainWindow& window)
{
    return &Services(window)->SpectrogramCells();
}
lab::WindowActions* Actions(const lab::MainWindow& window)
{
    return Part<lab::WindowActions>(window);
}
lab::ShapeActions* Shaping(const lab::MainWindow& window)
{
    return Part<lab::ShapeActions>(window);
}
lab::PresetActions* Presets(const lab::MainWindow& window)
{
    return Part<lab::PresetActions>(window);
}
lab::TextZoom* Zoom(const lab::MainWindow& window)
{
    return Part<lab::TextZoom>(window);
}
lab::ControlPanel* Controls(const lab::MainWindow& window)
{
    return Part<lab::ControlPanel>(window);
}
lab::SourcePanel* Source(const lab::MainWindow& window)
{
    return Part<lab::SourcePanel>(window);
}
lab::OverviewView* Overview(const lab::MainWindow& window)
{
    return Part<lab::OverviewView>(window);
}
lab::SignalView* Signal(const lab::MainWindow& window)
{
    return Part<lab::SignalView>(window);
}
lab::SpectrumView* Spectrum(const lab::MainWindow& window)
{
    return Part<lab::SpectrumView>(window);
}
lab::SpectrogramView* Spectrogram(const lab::MainWindow& window)
{
    return Part<lab::SpectrogramView>(window);
}
lab::SpectrumPane* SpectrumArea(const lab::MainWindow& window)
{
    return Part<lab::SpectrumPane>(window);
}
lab::SpectrogramPane* SpectrogramArea(const lab::MainWindow& window)
{
    return Part<lab::SpectrogramPane>(window);
}
lab::ErrorCurveView* ErrorCurve(const lab::MainWindow& window)
{
    return Part<lab::ErrorCurveView>(window);
}
lab::ComponentsView* Components(const lab::MainWindow& window)
{
    return Part<lab::ComponentsView>(window);
}
lab::CoefficientTable* Coefficients(const lab::MainWindow& window)
{
    return Part<lab::CoefficientTable>(window);
}
lab::CoefficientModel* CoefficientData(const lab::MainWindow& window)
{
    return Part<lab::CoefficientModel>(window);
}
QLabel* Summary(const lab::MainWindow& window)
{
    // Object names are the only link to these labels, so a label renamed in the window ends the
    // test run in Part.
    return Part<QLabel>(window, QStringLiteral("summary"));
}
QLabel* DrawingStatus(const lab::MainWindow& window)
{
    return Part<QLabel>(window, QStringLiteral("drawingStatus"));
}
QLabel* PlaybackStatus(const lab::MainWindow& window)
{
    return Part<QLabel>(window, QStringLiteral("playbackStatus"));
}
QSlider* VolumeSlider(const lab::MainWindow& window)
{
    return Part<QSlider>(window, QStringLiteral("volume"));
}
QAction* ShareScaleAction(const lab::MainWindow& window)
{
    return Actions(window)->Action(lab::WindowActions::Id::ShareScale);
}
QMenu* SoundMenu(const lab::MainWindow& window)
{
    return Actions(window)->SoundMenu();
}
QStringList RecentFiles(const lab::MainWindow& window)
{
    return Part<lab::RecentFiles>(window)->Files();
}
QMessageBox* ErrorBox(const lab::MainWindow& window)
{
    // Uses findChild directly because a dialog that does not exist yet is a normal answer, which
    // Part would turn into an abort.
    return window.findChild<QMessageBox*>(QStringLiteral("errorBox"));
}
lab::GuideDialog* Guide(const lab::MainWindow& window)
{
    return window.findChild<lab::GuideDialog*>();
}
lab::ShortcutsDialog* Shortcuts(const lab::MainWindow& window)
{
    return window.findChild<lab::ShortcutsDialog*>();
}

QString Settled(lab::MainWindow& window)
{
    // One deadline covers the whole wait. It is looked at between slices, so a single slow event
    // handler can still run past it.
    const QDeadlineTimer deadline(WaitMs);
    constexpr int SliceMs = 10;
    while (Controller(window)->Document().Busy()) {
        if (deadline.hasExpired())
            return QStringLiteral("the window still reads after %1 ms").arg(WaitMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, SliceMs);
    }
    // Whatever the last result queued for the views.
    QCoreApplication::processEvents();
    return {};
}

QString Opened(lab::MainWindow& window, const QString& path)
{
    // Written by the slot below through a reference, so the connection must be gone before this
    // function returns.
    QString failure;
    // Connected before OpenFile, so a failure reported during that very call is caught as well.
    const QMetaObject::Connection connection =
        QObject::connect(Controller(window), &lab::SessionController::openFailed, &window,
                         [&failure](const QString&, const QString& message) { failure = message; });
    window.OpenFile(path);
    QString settled = Settled(window);
    // Disconnected before the first return, whatever Settled answered; a later failed open would
    // otherwise write to a dead local.
    QObject::disconnect(connection);
    // A timeout is reported ahead of a failure message, since the read may not have finished.
    if (!settled.isEmpty())
        return settled;
    if (!failure.isEmpty())
        return QStringLiteral("not opened: ") + failure;
    // The comparison is of text, so path has to be spelled as the session keeps it; names from
    // TempDir::filePath go through the same file name encoding.
    const QString shown = QFile::decodeName(State(window).Path().c_str());
    return shown == path ? QString() : QStringLiteral("shows %1 instead of %2").arg(shown, path);
}

std::vector<std::int16_t> FixtureFrameValues()
{
    constexpr double twoPi = 2.0 * std::numbers::pi;
    constexpr int burstLength = 640;
    std::vector<std::int16_t> frames;
    // Two samples for each frame, 12800 in all.
    frames.reserve(2 * FixtureFrames);
    std::uint32_t noise = 12345;
    for (int f = 0; f < FixtureFrames; ++f) {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so the sequence is the same on
        // every platform.
        noise = noise * 1664525u + 1013904223u;  // a fixed sequence, so every run sees the same sound
        // The top 12 bits give 0..4095, shifted here to -2048..2047. The high bits are used
        // because the low bits of such a generator repeat after short periods.
        const double jitter = static_cast<double>(noise >> 20) - 2048.0;
        const double t = static_cast<double>(f) / FixtureRate;
        // Each frequency in both channels is a multiple of 12.5 Hz, which is 8000 / 640, so it
        // fits whole cycles into 640 frames: 137.5 Hz makes 11. Only the jitter, at most 256 in
        // size here, keeps the stretches from repeating exactly.
        double left = 1500.0 * std::sin(twoPi * 137.5 * t) + 600.0 * std::sin(twoPi * 912.5 * t + 1.0) +
                      250.0 * std::cos(twoPi * 2400.0 * t) + jitter / 8.0;
        // The burst replaces the mix for frames 3001..3640 instead of adding to it. Its sign flips
        // at each frame, the fastest change the rate allows, and its peak stays within 23000,
        // below the 16-bit limit.
        if (f >= BurstStart && f < BurstStart + burstLength)
            left = (f % 2 == 0 ? 20000.0 : -20000.0) + 3000.0 * std::sin(twoPi * 50.0 * t);
        const double right =
            900.0 * std::sin(twoPi * 62.5 * t + 0.3) + 300.0 * std::sin(twoPi * 1250.0 * t) + jitter / 4.0 + 1.0;
        // Left before right: this is the interleaving that WriteWave expects for two channels.
        frames.push_back(Clip(left));
        frames.push_back(Clip(right));
    }
    return frames;
}

QString TempDir::path() const
{
    return QFile::decodeName(Path().c_str());
}

QString TempDir::filePath(const QString& name) const
{
    // Only builds the name and creates nothing. The name is encoded to the file system's bytes for
    // the join and decoded again for Qt.
    return QFile::decodeName((Path() / QFile::encodeName(name).toStdString()).c_str());
}

QString WriteWave(const QString& path, const std::vector<std::int16_t>& interleaved, int channels, int rate)
{
    // The writer reports trouble by exception, turned here into the text that LAB_VERIFY_FINE
    // shows. Something not derived from std::exception would pass through.
    try {
        fixtures::WriteShorts(QFile::encodeName(path).toStdString(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, channels, rate,
                              interleaved);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
    return {};
}

QString WriteFixture(const QString& path)
{
    return WriteWave(path, FixtureFrameValues(), 2, FixtureRate);
}

std::vector<QPoint> PixelsOf(const QImage& image, const QRect& rect, QRgb color)
{
    std::vector<QPoint> found;
    // Clipping to the image keeps pixel() within its valid range. If the two do not overlap, the
    // loops do not run and the result is empty.
    const QRect inside = rect & image.rect();
    // QRect's bottom and right are inclusive, hence the <=. The colour test includes alpha, so
    // color must be opaque when opaque pixels are sought.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) == color)
                found.emplace_back(x, y);
    return found;
}

QString ShareOfSignal(const analysis::SampleBlock& source, double errorRms)
{
    // Summed here without the lab's own RMS and rounding code, so that a mistake there cannot
    // cancel out in the comparison. The block is indexed from 1.
    double squares = 0.0;
    for (int j = 1; j <= analysis::SampleCount; ++j)
        squares += static_cast<double>(source[j]) * source[j];
    // A silent source has no share to state, and the division below would be by zero.
    if (squares == 0.0)
        return {};
    const double percent = 100.0 * errorRms / std::sqrt(squares / analysis::SampleCount);
    QString number;
    // The form is chosen by the value already rounded to tenths, so 9.96 counts as 100 tenths and
    // gives 10 %, not 10.0 %. An error of 0.04 rounds to no tenths but is not zero, so it reads <
    // 0.1 %; an exact zero reads 0 %, and 3.14 reads 3.1 %.
    if (std::round(percent * 10.0) >= 100.0)
        number = QLocale().toString(std::round(percent), 'f', 0) + QStringLiteral(" %");
    else if (std::round(percent * 10.0) == 0.0 && percent > 0.0)
        number = QStringLiteral("< ") + QLocale().toString(0.1, 'f', 1) + QStringLiteral(" %");
    else if (percent == 0.0)
        number = QStringLiteral("0 %");
    else
        number = QLocale().toString(std::round(percent * 10.0) / 10.0, 'f', 1) + QStringLiteral(" %");
    return QStringLiteral("; %1 of the signal").arg(number);
}

}  // namespace lab_test
