// Drives the real executable on an X display with a real window manager (run
// under tests/support/with_display.sh) and real input, and reads the result
// back from screenshots.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "window/plot.h"
#include "window_test_support.h"

using window::clBlack;
using window::clBlue;

namespace {

constexpr int StartTimeoutMs = 60000;  // generous: a busy CI machine is slow to start X clients
constexpr int DrawTimeoutMs = 30000;
// Centres of the controls in client coordinates.
constexpr QPoint Button1Centre{8 + 75 / 2, 7 + 25 / 2};
constexpr QPoint CheckBox1Box{296 + 7, 11 + 8};

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(StartTimeoutMs))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QStringList VisibleWindows(const QString& exactName) {
    return Run(QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                QStringLiteral("^%1$").arg(exactName)})
        .split(u'\n', Qt::SkipEmptyParts);
}

// Where a window's own area lies on the screen.
QRect ScreenRect(const QString& windowId) {
    const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId});
    auto field = [&info](const char* name) {
        const QRegularExpression pattern(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(name)));
        return pattern.match(info).captured(1).toInt();
    };
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
}

QImage Screenshot(const QString& path) {
    Run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

void ClickAt(const QPoint& screenPoint) {
    Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(screenPoint.x()),
                                    QString::number(screenPoint.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// Why the trace of block in colour is not what client shows, or empty if it is.
QString TraceMismatch(const QImage& client, const analysis::SampleBlock& block, QRgb color) {
    const QRect band = window::RestoredBand;
    for (int j = 1; j <= analysis::SampleCount; ++j) {
        const QPoint p(j, window::PlotY(block[j]));
        if (band.contains(p) && client.pixel(p) != color)
            return QStringLiteral("point %1,%2 not drawn").arg(p.x()).arg(p.y());
    }
    for (const QPoint& p : window_test::PixelsOf(client, band, color))
        if (!window_test::CanLieOnTrace(block, p.x(), p.y()))
            return QStringLiteral("stray pixel %1,%2").arg(p.x()).arg(p.y());
    return {};
}

}  // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void clicksDrawRebuiltSignal();
    void missingSoundReportedBeforeWindow();

private:
    void StartTool(const QString& folder);
    QString WaitForWindow(const QString& name);
    // Waits until the client area of the window shows the trace; returns the last look.
    QImage WaitForTrace(const QString& windowId, const analysis::SampleBlock& block, QRgb color, const QString& shot);

    QProcess tool_;
    QString harmonics_;
};

void EndToEndTest::initTestCase() {
    harmonics_ = qEnvironmentVariable("HARMONICS_EXECUTABLE");
    QVERIFY2(QFileInfo(harmonics_).isExecutable(), "HARMONICS_EXECUTABLE must name the built tool");
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "needs an X display: run under tests/support/with_display.sh");
    // Maximizing, framing and activation are the window manager's: without one
    // the geometry checks below would test nothing real.
    QVERIFY2(Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                 .contains(QStringLiteral("window id")),
             "no window manager runs on the display: run under tests/support/with_display.sh");
}

void EndToEndTest::cleanup() {
    if (tool_.state() != QProcess::NotRunning) {
        tool_.terminate();
        if (!tool_.waitForFinished())
            tool_.kill();
        tool_.waitForFinished();
    }
}

void EndToEndTest::StartTool(const QString& folder) {
    tool_.setWorkingDirectory(folder);
    tool_.setProcessChannelMode(QProcess::ForwardedChannels);
    tool_.start(harmonics_, {});
    QVERIFY(tool_.waitForStarted());
}

QString EndToEndTest::WaitForWindow(const QString& name) {
    QStringList found;
    const bool shown = QTest::qWaitFor([&] { return !(found = VisibleWindows(name)).isEmpty(); }, StartTimeoutMs);
    return shown ? found.front() : QString();
}

QImage EndToEndTest::WaitForTrace(const QString& windowId, const analysis::SampleBlock& block, QRgb color,
                                  const QString& shot) {
    QImage client;
    QString mismatch = QStringLiteral("no screenshot taken");
    const bool drawn = QTest::qWaitFor(
        [&] {
            client = Screenshot(shot).copy(ScreenRect(windowId));
            mismatch = TraceMismatch(client, block, color);
            return mismatch.isEmpty();
        },
        DrawTimeoutMs);
    if (!drawn)
        qWarning("%s: %s", qPrintable(shot), qPrintable(mismatch));
    return client;
}

void EndToEndTest::clicksDrawRebuiltSignal() {
    QTemporaryDir folder;
    const auto words = window_test::MixedWaveWords();
    window_test::WriteSound(folder.filePath(QStringLiteral("1.wav")), words);
    const auto source = window_test::SamplesOf(words);
    StartTool(folder.path());

    const QString form = WaitForWindow(QStringLiteral("Form1"));
    QVERIFY2(!form.isEmpty(), "the window never showed");
    QTRY_VERIFY_WITH_TIMEOUT(ScreenRect(form).width() > 900 && ScreenRect(form).height() > 600, StartTimeoutMs);
    QVERIFY(VisibleWindows(QStringLiteral("harmonics")).isEmpty());

    QImage client = WaitForTrace(form, source, clBlack, QStringLiteral("e2e-start.png"));
    QCOMPARE(TraceMismatch(client, source, clBlack), QString());
    QVERIFY(window_test::PixelsOf(client, client.rect(), clBlue).empty());

    const QPoint origin = ScreenRect(form).topLeft();
    ClickAt(origin + Button1Centre);
    const auto plain = window_test::Rebuilt(source, 1, false);
    client = WaitForTrace(form, plain, clBlue, QStringLiteral("e2e-button.png"));
    QCOMPARE(TraceMismatch(client, plain, clBlue), QString());

    ClickAt(origin + CheckBox1Box);
    const auto ordered = window_test::Rebuilt(source, 1, true);
    QVERIFY(ordered != plain);
    client = WaitForTrace(form, ordered, clBlue, QStringLiteral("e2e-checked.png"));
    QCOMPARE(TraceMismatch(client, ordered, clBlue), QString());

    ClickAt(origin + CheckBox1Box);
    client = WaitForTrace(form, plain, clBlue, QStringLiteral("e2e-unchecked.png"));
    QCOMPARE(TraceMismatch(client, plain, clBlue), QString());
    // Where the blue trace leaves it uncovered, the black one is still there.
    for (int j = 1; j <= analysis::SampleCount; ++j) {
        const QPoint p(j, window::PlotY(source[j]));
        QVERIFY(client.pixel(p) == clBlack || window_test::CanLieOnTrace(plain, p.x(), p.y()));
    }

    // Minimized and restored, the window is repainted by the system: black alone.
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QStringLiteral("--sync"), form});
    Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), form});
    QImage restored;
    const bool repainted = QTest::qWaitFor(
        [&] {
            // Until the window is mapped again the shot shows the black root window.
            restored = Screenshot(QStringLiteral("e2e-restored.png")).copy(ScreenRect(form));
            return window_test::PixelsOf(restored, restored.rect(), clBlue).empty() &&
                   TraceMismatch(restored, source, clBlack).isEmpty();
        },
        DrawTimeoutMs);
    QVERIFY(window_test::PixelsOf(restored, restored.rect(), clBlue).empty());
    QCOMPARE(TraceMismatch(restored, source, clBlack), QString());
    QVERIFY(repainted);
}

void EndToEndTest::missingSoundReportedBeforeWindow() {
    QTemporaryDir folder;
    StartTool(folder.path());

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
    QCOMPARE(TraceMismatch(client, zeros, clBlack), QString());
    QCOMPARE(window_test::PixelsOf(client, window::RestoredBand, clBlack).size(), std::size_t{639});
}

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_e2e.moc"
