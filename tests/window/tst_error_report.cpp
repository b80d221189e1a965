/*
 * Checks how failures reach the user: the text and title of the message box, and what the program
 * can still do after it. Two table-driven tests compare plain strings, while the others cause a
 * real failure and have the box answered automatically. That answer is arranged before the
 * failure, since the box opens inside the failing call. What was on screen is then read from a
 * BoxSeen record.
 */
#include <stdexcept>

#include <QCoreApplication>
#include <QPushButton>
#include <QtTest>

#include "window/error_report.h"
#include "window/plot.h"
#include "window/unit1.h"
#include "window_test_support.h"

namespace {

// Taken from the range Qt leaves to applications, so no ordinary event sets off the failure.
const auto FailEvent = static_cast<QEvent::Type>(QEvent::User + 1);

// A widget whose handler of one event fails after grabbing the mouse.
class FailingWidget : public QWidget {
public:
    int failures = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != FailEvent)
            return QWidget::event(event);
        ++failures;
        grabMouse();
        throw std::runtime_error("Pressed too hard");
    }
};

// Works out the expected title from the path of the running executable, so the checks hold
// whatever the test binary is called.
QString OwnTitle()
{
    return window::ApplicationTitle(QCoreApplication::applicationFilePath());
}

}  // namespace

class ErrorReportTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data first, then runs the slot of the same name without the
    // suffix once per row. Names and types given to addColumn have to match those in QFETCH.
    void titleComesFromExecutableName_data();
    void titleComesFromExecutableName();
    void fullStopAppendedAfterHigherCharacters_data();
    void fullStopAppendedAfterHigherCharacters();
    void failedLoadIsReportedBeforeWindowShows_data();
    void failedLoadIsReportedBeforeWindowShows();
    void handlerExceptionIsReportedAndWorkGoesOn();
    void handlersOfOursReportAndReturn_data();
    void handlersOfOursReportAndReturn();
};

void ErrorReportTest::titleComesFromExecutableName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("installed") << "/usr/bin/harmonics"
                               << "harmonics";
    QTest::newRow("extension cut") << "/opt/tools/Harmonics.exe"
                                   << "Harmonics";
    // The title runs from the last slash to the first dot after it, so "Harm.onics.bin" gives
    // "Harm" and not "Harm.onics".
    QTest::newRow("first dot cuts") << "/x/Harm.onics.bin"
                                    << "Harm";
    QTest::newRow("rest lowered") << "/x/HARMONICS.EXE"
                                  << "Harmonics";
    QTest::newRow("first kept lower") << "/x/hARMONICS"
                                      << "harmonics";
    QTest::newRow("folder dots ignored") << "/a.b/c/Tool"
                                         << "Tool";
}

void ErrorReportTest::titleComesFromExecutableName()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(window::ApplicationTitle(path), title);
}

void ErrorReportTest::fullStopAppendedAfterHigherCharacters_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter") << "Stream read error"
                            << "Stream read error.";
    QTest::newRow("digit") << "Code 7"
                           << "Code 7.";
    // The last character is compared with the full stop, code 46: a slash is 47 and gets a stop
    // added, a minus is 45 and does not. Letters and digits lie above 46, "!" and ")" below it.
    QTest::newRow("slash sorts after the stop") << "a/"
                                                << "a/.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation") << "Oops!"
                                 << "Oops!";
    QTest::newRow("parenthesis") << "(1.wav)"
                                 << "(1.wav)";
    QTest::newRow("minus sorts before the stop") << "a-"
                                                 << "a-";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("cyrillic") << QStringLiteral("Ошибка") << QStringLiteral("Ошибка.");
}

void ErrorReportTest::fullStopAppendedAfterHigherCharacters()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(window::ErrorBoxText(message), shown);
}

void ErrorReportTest::failedLoadIsReportedBeforeWindowShows_data()
{
    QTest::addColumn<qint64>("fileSize");  // -1: no file at all
    QTest::addColumn<QString>("text");

    QTest::newRow("missing") << qint64(-1) << "Cannot open file 1.wav.";
    constexpr auto shortest = static_cast<qint64>(analysis::WaveMinimumSize);
    // Offset just past the two bytes of the last sample. A file cut there holds every sample and
    // is still expected to be refused.
    constexpr qint64 lastSampleEnd =
        analysis::FirstSampleByte + analysis::SampleStride * (analysis::SampleCount - 1) + 2;
    QTest::newRow("one byte short") << shortest - 1 << "Stream read error.";
    QTest::newRow("holds only the sample bytes") << lastSampleEnd << "Stream read error.";
    QTest::newRow("empty") << qint64(0) << "Stream read error.";
}

void ErrorReportTest::failedLoadIsReportedBeforeWindowShows()
{
    QFETCH(qint64, fileSize);
    QFETCH(QString, text);

    testing_support::WorkingFolder folder;
    testing_support::ResetProgramState();
    // A size of -1 writes nothing, so the load finds no file; 0 does write one, but empty.
    if (fileSize >= 0)
        QCOMPARE(testing_support::WriteSound(folder.FilePath(QStringLiteral("1.wav")),
                                             testing_support::MixedWaveWords(), fileSize),
                 QString());

    testing_support::BoxSeen seen;
    // Set up before the form exists, because its constructor loads the sound and opens the box.
    // The lambda tests Form1 first, as the pointer may still be null at that moment.
    testing_support::AnswerNextBox(seen, [] { return Form1 && Form1->isVisible(); });
    TForm1 form;
    QVERIFY(seen.shown);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.title, OwnTitle());
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);
    QVERIFY(seen.okOnly);
    QVERIFY(!seen.otherWindowVisible);

    // The window still opens, with the flat line of the zero samples.
    QVERIFY(Snapshot);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The last line ends in column 640, just right of the band.
    const QRect plot(0, window::ControlStripHeight, 700, window::PlotHeight - window::ControlStripHeight);
    const auto black = testing_support::PixelsOf(shown, plot, window::clBlack);
    // One pixel per column, 1 to 640. A rectangle 640 wide would end at column 639 and miss the
    // last one; starting below the strip keeps black captions out of the count.
    QCOMPARE(black.size(), std::size_t{640});
    for (const QPoint& p : black)
        QCOMPARE(p.y(), window::PlotBaseline);

    // The command still works on those zeros.
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(ApproxSamples, analysis::SampleBlock{});
    const QImage afterClick = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(testing_support::PixelsOf(afterClick, plot, window::clBlue).size(), std::size_t{640});
}

void ErrorReportTest::handlerExceptionIsReportedAndWorkGoesOn()
{
    FailingWidget widget;
    widget.resize(100, 100);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));

    // The second round shows that reporting one failure leaves event handling and reporting intact
    // for the next.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        testing_support::BoxSeen seen;
        testing_support::AnswerNextBox(seen);
        QEvent fail(FailEvent);
        QCoreApplication::sendEvent(&widget, &fail);
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, QStringLiteral("Pressed too hard."));
        QCOMPARE(seen.title, OwnTitle());
        QCOMPARE(seen.buttons, 1);
        QCOMPARE(widget.failures, attempt);
        // The handler grabbed the mouse and threw without releasing it, so the release has to
        // happen while the exception is reported. Otherwise later mouse events would keep going to
        // this widget.
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }
}

void ErrorReportTest::handlersOfOursReportAndReturn_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("text");
    QTest::newRow("standard exception") << true << "Stream read error.";
    QTest::newRow("anything else") << false << "Unknown exception.";
}

void ErrorReportTest::handlersOfOursReportAndReturn()
{
    QFETCH(bool, standard);
    QFETCH(QString, text);

    testing_support::BoxSeen seen;
    testing_support::AnswerNextBox(seen);
    bool ranToTheThrow = false;
    window::RunReported([&] {
        // Tells a function that ran and threw from one that RunReported never called.
        ranToTheThrow = true;
        if (standard)
            throw std::runtime_error("Stream read error");
        // An int is not a std::exception and carries no message, so a fixed text is expected for
        // it.
        throw 42;
    });
    QVERIFY(ranToTheThrow);
    QVERIFY(seen.shown);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.title, OwnTitle());
    QVERIFY(seen.okOnly);
}

WINDOW_TEST_MAIN(ErrorReportTest)
#include "tst_error_report.moc"
