#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include "analysis/sample_block.h"
#include "tests/support/fixtures.h"

class QAction;
class QLabel;
class QMenu;
class QMessageBox;
class QSlider;

namespace document {
class Session;
}

namespace lab {
class CoefficientModel;
class CoefficientTable;
class ComponentsView;
class ControlPanel;
class ErrorCurveView;
class Exploration;
class Exports;
class FileScanner;
class GuideDialog;
class MainWindow;
class OverviewView;
class PlaybackController;
class PresetActions;
class SessionController;
class ShapeActions;
class ShortcutsDialog;
class SignalView;
class SourcePanel;
class SpectrogramController;
class SpectrogramPane;
class SpectrogramView;
class SpectrumPane;
class SpectrumView;
class TextZoom;
class WindowActions;
}  // namespace lab

// Asserts, at the call site, that a check helper found nothing wrong.
#define LAB_VERIFY_FINE(message)                                \
    do {                                                        \
        const QString labMessage = (message);                   \
        QVERIFY2(labMessage.isEmpty(), qPrintable(labMessage)); \
    } while (false)

namespace lab_test {

inline constexpr int WaitMs = 20000;  // ample for the fixture's reads and scans on a loaded machine

// The lab's parts as a test reaches them: the services and the document among
// the window's children, the views and controllers by their type, the status
// bar's labels by their object names. The window has no accessors for tests.
lab::Exploration* Services(const lab::MainWindow& window);
lab::SessionController* Controller(const lab::MainWindow& window);
const document::Session& State(const lab::MainWindow& window);
lab::PlaybackController* Playback(const lab::MainWindow& window);
lab::Exports* Exporter(const lab::MainWindow& window);
lab::FileScanner* Scanner(const lab::MainWindow& window);
lab::SpectrogramController* SpectrogramCells(const lab::MainWindow& window);
lab::WindowActions* Actions(const lab::MainWindow& window);
lab::ShapeActions* Shaping(const lab::MainWindow& window);
lab::PresetActions* Presets(const lab::MainWindow& window);
lab::TextZoom* Zoom(const lab::MainWindow& window);
lab::ControlPanel* Controls(const lab::MainWindow& window);
lab::SourcePanel* Source(const lab::MainWindow& window);
lab::OverviewView* Overview(const lab::MainWindow& window);
lab::SignalView* Signal(const lab::MainWindow& window);
lab::SpectrumView* Spectrum(const lab::MainWindow& window);
lab::SpectrogramView* Spectrogram(const lab::MainWindow& window);
lab::SpectrumPane* SpectrumArea(const lab::MainWindow& window);
lab::SpectrogramPane* SpectrogramArea(const lab::MainWindow& window);
lab::ErrorCurveView* ErrorCurve(const lab::MainWindow& window);
lab::ComponentsView* Components(const lab::MainWindow& window);
lab::CoefficientTable* Coefficients(const lab::MainWindow& window);
lab::CoefficientModel* CoefficientData(const lab::MainWindow& window);
QLabel* Summary(const lab::MainWindow& window);
QLabel* DrawingStatus(const lab::MainWindow& window);
QLabel* PlaybackStatus(const lab::MainWindow& window);
QSlider* VolumeSlider(const lab::MainWindow& window);
QAction* ShareScaleAction(const lab::MainWindow& window);
QMenu* SoundMenu(const lab::MainWindow& window);
QStringList RecentFiles(const lab::MainWindow& window);
// The dialogs while they are open (null before).
QMessageBox* ErrorBox(const lab::MainWindow& window);
lab::GuideDialog* Guide(const lab::MainWindow& window);
lab::ShortcutsDialog* Shortcuts(const lab::MainWindow& window);

// Waits until every stretch the window was asked for has been read and shown;
// empty when it has, else what went wrong.
QString Settled(lab::MainWindow& window);
// Opens path and waits for the answer: empty when path is shown, else why not.
QString Opened(lab::MainWindow& window, const QString& path);

// The fixture sound: stereo 16-bit, FixtureRate Hz, FixtureFrames frames.
// Channel 1 is a mix of sinusoids of unlike strengths with a loud burst at
// frames BurstStart..BurstStart+639; channel 2 is another mix, quieter.
inline constexpr int FixtureRate = 8000;
inline constexpr int FixtureFrames = 6400;
inline constexpr int BurstStart = 3001;

// Interleaved frames of the fixture.
std::vector<std::int16_t> FixtureFrameValues();

// The shared temporary folder, naming its files as the window takes them.
class TempDir : public fixtures::TempDir {
public:
    QString path() const;
    QString filePath(const QString& name) const;
};

// Writes interleaved 16-bit frames as a 16-bit WAV with the shared writer;
// empty when written, else why not.
QString WriteWave(const QString& path, const std::vector<std::int16_t>& interleaved, int channels, int rate);
QString WriteFixture(const QString& path);

// Whether a line through the points of the trace can touch pixel (x, y): the
// pixel lies in the bounding box of a segment between neighbouring points, or
// one pixel beyond it (Qt's one-pixel lines may overshoot an end by a pixel).
template <typename PointOf>
bool CanLieOnTrace(PointOf pointOf, int x, int y);

// "; 21 % of the signal", the end of the status line for a rebuild of source
// with an RMS error of errorRms: the source's RMS summed plainly; empty for a
// silent source.
QString ShareOfSignal(const analysis::SampleBlock& source, double errorRms);

// Pixels of one exact colour inside rect.
std::vector<QPoint> PixelsOf(const QImage& image, const QRect& rect, QRgb color);

template <typename PointOf>
bool CanLieOnTrace(PointOf pointOf, int x, int y)
{
    for (int j = 1; j < analysis::SampleCount; ++j) {
        const QPoint a = pointOf(j);
        const QPoint b = pointOf(j + 1);
        constexpr int overshoot = 1;
        if (x >= std::min(a.x(), b.x()) - overshoot && x <= std::max(a.x(), b.x()) + overshoot &&
            y >= std::min(a.y(), b.y()) - overshoot && y <= std::max(a.y(), b.y()) + overshoot)
            return true;
    }
    return false;
}

}  // namespace lab_test
