// Drives the real executable on an X display with a real window manager (run
// under tests/support/with_display.sh) and real input, and reads the result
// back from screenshots.

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QtTest>

#include "ui_unit1.h"
#include "window/plot.h"
#include "window_test_support.h"

using testing_support::TraceMismatch;
using window::clBlack;
using window::clBlue;

namespace {

constexpr int StartTimeoutMs = 60000;  // generous: a busy CI machine is slow to start X clients
constexpr int DrawTimeoutMs = 30000;
// The outer bounds of the window when not maximized, frame included.
constexpr QRect NormalFrame{2, 108, 640, 289};

// Larger than the form's bounds both ways, with room for every row of the plot:
// the window manager has maximized the window on the 1280x1024 display.
bool LooksMaximized(const QRect& client)
{
    return client.width() > NormalFrame.width() && client.height() > window::PlotHeight;
}

QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(StartTimeoutMs))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QStringList VisibleWindows(const QString& exactName)
{
    return Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--name"), QStringLiteral("^%1$").arg(exactName)})
        .split(u'\n', Qt::SkipEmptyParts);
}

// Where a window's own area lies on the screen.
QRect ScreenRect(const QString& windowId)
{
    const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId});
    auto field = [&info](const char* name) {
        const QRegularExpression pattern(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(name)));
        return pattern.match(info).captured(1).toInt();
    };
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
}

// The frame the window manager put around a window (left, right, top, bottom), if it said.
std::optional<QMargins> FrameExtents(const QString& windowId)
{
    const QString answer =
        Run(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, QStringLiteral("_NET_FRAME_EXTENTS")});
    const QRegularExpression pattern(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"));
    const QRegularExpressionMatch match = pattern.match(answer);
    if (!match.hasMatch())
        return std::nullopt;
    return QMargins(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(),
                    match.captured(4).toInt());
}

QImage Screenshot(const QString& path)
{
    Run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

void ClickAt(const QPoint& screenPoint)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(screenPoint.x()),
                                    QString::number(screenPoint.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// Where to click the controls, in client coordinates, read from the same form
// the tool is built from rather than written down a second time.
struct ControlPoints {
    QPoint button1;
    QPoint checkBox1;
};

ControlPoints ControlPointsOfForm()
{
    QWidget scratch;
    Ui::TForm1 ui;
    ui.setupUi(&scratch);
    QStyleOptionButton option;
    option.initFrom(ui.CheckBox1);
    const QRect box = ui.CheckBox1->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, ui.CheckBox1);
    return {ui.Button1->geometry().center(), ui.CheckBox1->geometry().topLeft() + box.center()};
}

}  // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void clicksDrawRebuiltSignal();
    void restoredFrameHasTheFormBounds();
    void missingSoundReportedBeforeWindow();

private:
    // Why the tool did not start, or nothing.
    [[nodiscard]] QString StartTool(const QString& folder, const QStringList& arguments = {});
    QString WaitForWindow(const QString& name);
    // Waits until the client area of the window shows the trace; returns the last look.
    QImage WaitForTrace(const QString& windowId, const analysis::SampleBlock& block, QRgb color, const QString& shot);

    QProcess tool_;
    QString harmonics_;
    ControlPoints controls_;
};

void EndToEndTest::initTestCase()
{
    harmonics_ = qEnvironmentVariable("HARMONICS_EXECUTABLE");
    QVERIFY2(QFileInfo(harmonics_).isExecutable(), "HARMONICS_EXECUTABLE must name the built tool");
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X display: run under tests/support/with_display.sh");
    // Maximizing, framing and activation are the window manager's: without one
    // the geometry checks below would test nothing real.
    QVERIFY2(Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                 .contains(QStringLiteral("window id")),
             "no window manager runs on the display: run under tests/support/with_display.sh");
    controls_ = ControlPointsOfForm();
}

void EndToEndTest::cleanup()
{
    if (tool_.state() != QProcess::NotRunning) {
        tool_.terminate();
        if (!tool_.waitForFinished())
            tool_.kill();
        tool_.waitForFinished();
    }
}

QString EndToEndTest::StartTool(const QString& folder, const QStringList& arguments)
{
    tool_.setWorkingDirectory(folder);
    tool_.setProcessChannelMode(QProcess::ForwardedChannels);
    tool_.start(harmonics_, arguments);
    return tool_.waitForStarted() ? QString() : tool_.errorString();
}

QString EndToEndTest::WaitForWindow(const QString& name)
{
    QStringList found;
    const bool shown = QTest::qWaitFor([&] { return !(found = VisibleWindows(name)).isEmpty(); }, StartTimeoutMs);
    return shown ? found.front() : QString();
}

QImage EndToEndTest::WaitForTrace(const QString& windowId, const analysis::SampleBlock& block, QRgb color,
                                  const QString& shot)
{
    QImage client;
    QString mismatch = QStringLiteral("no screenshot taken");
    const bool drawn = QTest::qWaitFor(
        [&] {
            client = Screenshot(shot).copy(ScreenRect(windowId));
            mismatch = TraceMismatch(client, block, color, window::RestoredBand);
            return mismatch.isEmpty();
        },
        DrawTimeoutMs);
    if (!drawn)
        qWarning("%s: %s", qPrintable(shot), qPrintable(mismatch));
    return client;
}

void EndToEndTest::clicksDrawRebuiltSignal()
{
    QTemporaryDir folder;
    const auto words = testing_support::MixedWaveWords();
    QCOMPARE(testing_support::WriteSound(folder.filePath(QStringLiteral("1.wav")), words), QString());
    const auto source = testing_support::SamplesOf(words);
    // Arguments are not the tool's to read: were Qt to take -reverse, the row
    // of controls would be mirrored and the clicks below would miss.
    QCOMPARE(StartTool(folder.path(), {QStringLiteral("-reverse")}), QString());

    const QString form = WaitForWindow(QStringLiteral("Form1"));
    QVERIFY2(!form.isEmpty(), "the window never showed");
    QTRY_VERIFY_WITH_TIMEOUT(LooksMaximized(ScreenRect(form)), StartTimeoutMs);
    QVERIFY(VisibleWindows(QStringLiteral("harmonics")).isEmpty());

    QImage client = WaitForTrace(form, source, clBlack, QStringLiteral("e2e-start.png"));
    QCOMPARE(TraceMismatch(client, source, clBlack, window::RestoredBand), QString());
    QVERIFY(testing_support::PixelsOf(client, client.rect(), clBlue).empty());

    // Each click runs the command with N = 1 in the order the check box then shows.
    struct Click {
        const char* shot;
        QPoint at;
        bool ordered;
    };
    const Click clicks[] = {{"e2e-button.png", controls_.button1, false},
                            {"e2e-checked.png", controls_.checkBox1, true},
                            {"e2e-unchecked.png", controls_.checkBox1, false}};
    QVERIFY(testing_support::Rebuilt(source, 1, true) != testing_support::Rebuilt(source, 1, false));
    const QPoint origin = ScreenRect(form).topLeft();
    for (const Click& click : clicks) {
        ClickAt(origin + click.at);
        const auto expected = testing_support::Rebuilt(source, 1, click.ordered);
        client = WaitForTrace(form, expected, clBlue, QLatin1String(click.shot));
        QCOMPARE(TraceMismatch(client, expected, clBlue, window::RestoredBand), QString());
    }
    // Where the blue trace leaves it uncovered, the black one is still there.
    const auto plain = testing_support::Rebuilt(source, 1, false);
    for (int j = 1; j <= analysis::SampleCount; ++j) {
        const QPoint p(j, window::PlotY(source[j]));
        QVERIFY(client.pixel(p) == clBlack || testing_support::CanLieOnTrace(plain, p.x(), p.y()));
    }

    // Minimized and restored, the window is repainted by the system: black alone.
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QStringLiteral("--sync"), form});
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), form});
    QImage restored;
    const bool repainted = QTest::qWaitFor(
        [&] {
            // Until the window is mapped again the shot shows the black root window.
            restored = Screenshot(QStringLiteral("e2e-restored.png")).copy(ScreenRect(form));
            return testing_support::PixelsOf(restored, restored.rect(), clBlue).empty() &&
                   TraceMismatch(restored, source, clBlack, window::RestoredBand).isEmpty();
        },
        DrawTimeoutMs);
    QVERIFY(testing_support::PixelsOf(restored, restored.rect(), clBlue).empty());
    QCOMPARE(TraceMismatch(restored, source, clBlack, window::RestoredBand), QString());
    QVERIFY(repainted);
}

// The form's bounds are outer bounds: once the user takes the window out of
// its maximized state, frame and client together cover exactly them.
void EndToEndTest::restoredFrameHasTheFormBounds()
{
    QTemporaryDir folder;
    QCOMPARE(testing_support::WriteSound(folder.filePath(QStringLiteral("1.wav")), testing_support::MixedWaveWords()),
             QString());
    QCOMPARE(StartTool(folder.path()), QString());
    const QString form = WaitForWindow(QStringLiteral("Form1"));
    QVERIFY2(!form.isEmpty(), "the window never showed");
    std::optional<QMargins> frame;
    QTRY_VERIFY_WITH_TIMEOUT((frame = FrameExtents(form)) && LooksMaximized(ScreenRect(form)), StartTimeoutMs);
    const QMargins maximizedFrame = *frame;

    // Asked of the window manager the way its restore button asks: a double
    // click on the title bar would depend on the clicks' timing on a busy machine.
    Run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-r"), form, QStringLiteral("-b"),
                                   QStringLiteral("remove,maximized_vert,maximized_horz")});

    // Until openbox has framed the window as an unmaximized one (with side
    // borders), the extents it reports are still the maximized frame's; a
    // client fitted to those would only look right for a moment.
    QRect outer;
    const bool fitted = QTest::qWaitFor(
        [&] {
            frame = FrameExtents(form);
            outer = frame ? ScreenRect(form).marginsAdded(*frame) : QRect();
            return frame && *frame != maximizedFrame && outer == NormalFrame;
        },
        StartTimeoutMs);
    QVERIFY2(fitted, qPrintable(QStringLiteral("outer bounds %1,%2 %3x%4, frame %5,%6,%7,%8")
                                    .arg(outer.x())
                                    .arg(outer.y())
                                    .arg(outer.width())
                                    .arg(outer.height())
                                    .arg(frame ? frame->left() : -1)
                                    .arg(frame ? frame->top() : -1)
                                    .arg(frame ? frame->right() : -1)
                                    .arg(frame ? frame->bottom() : -1)));
    // The frame really is there: the client alone is smaller than the bounds.
    QVERIFY(frame->left() + frame->right() > 0 && frame->top() + frame->bottom() > 0);
}

void EndToEndTest::missingSoundReportedBeforeWindow()
{
    QTemporaryDir folder;
    QCOMPARE(StartTool(folder.path()), QString());

    const QString box = WaitForWindow(QStringLiteral("harmonics"));
    QVERIFY2(!box.isEmpty(), "no error box titled with the executable's name");
    QVERIFY(VisibleWindows(QStringLiteral("Form1")).isEmpty());
    Screenshot(QStringLiteral("e2e-error-box.png"));

    Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), box,
                                    QStringLiteral("key"), QStringLiteral("Return")});
    const QString form = WaitForWindow(QStringLiteral("Form1"));
    QVERIFY2(!form.isEmpty(), "the window did not open after the box");
    QTRY_VERIFY_WITH_TIMEOUT(VisibleWindows(QStringLiteral("harmonics")).isEmpty(), StartTimeoutMs);

    const analysis::SampleBlock zeros;
    const QImage client = WaitForTrace(form, zeros, clBlack, QStringLiteral("e2e-no-sound.png"));
    QCOMPARE(TraceMismatch(client, zeros, clBlack, window::RestoredBand), QString());
    // One row: columns 1..639; the last point, in column 640, lies just right of the band.
    QCOMPARE(testing_support::PixelsOf(client, window::RestoredBand, clBlack).size(),
             std::size_t{analysis::SampleCount - 1});
}

QTEST_MAIN(EndToEndTest)
#include "tst_e2e.moc"
