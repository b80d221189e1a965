/*
 * Drives a real TForm1 with mouse, key and expose events and compares the pixels it shows with
 * traces computed from the same samples. Two kinds of painting meet here: an expose from the
 * window system draws the black trace and renews the global Snapshot, while a command puts the
 * band back from Snapshot and draws the rebuilt signal over it in blue. A command also leaves its
 * result in the global ApproxSamples. Since these globals outlive a form, init resets them and
 * writes 1.wav before each test makes its own form.
 */
#include <QCheckBox>
#include <QExposeEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include "window/plot.h"
#include "window/tspinedit.h"
#include "window/unit1.h"
#include "window_test_support.h"

using testing_support::CanLieOnTrace;
using testing_support::PixelsOf;
using testing_support::TraceMismatch;
using window::clBlack;
using window::clBlue;

namespace {

// The part of the window that a command restores before drawing. Blue outside it is not wiped by
// the next command.
const QRect Band = window::RestoredBand;

// What the window shows right now.
QImage Shown(TForm1& form)
{
    // Grabbing makes the form paint itself, which must not wipe the blue trace. The fixed format
    // lets pixels and whole images be compared directly.
    return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Stands in for the window system asking for a repaint of the region. The event is handled before
// sendEvent returns, so the result can be checked at once. The form must have been shown, as it
// has no window handle before that.
void SendExpose(TForm1& form, const QRegion& region)
{
    QExposeEvent expose(region);
    QCoreApplication::sendEvent(form.windowHandle(), &expose);
}

// Real key presses take the text through the editor's own handling. Selecting and deleting first
// makes the new text replace the old one. This alone starts no command.
void TypeIntoSpinEdit(TForm1& form, const QString& text)
{
    form.SpinEdit1->Editor()->setFocus();
    form.SpinEdit1->Editor()->selectAll();
    QTest::keyClick(form.SpinEdit1->Editor(), Qt::Key_Backspace);
    QTest::keyClicks(form.SpinEdit1->Editor(), text);
}

}  // namespace

// QtTest calls init before every test and before every row of a test with data. The folder is kept
// for the whole run, and the sound in it is written again each time.
class CommandTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void firstPaintShowsBlackTrace();
    void clickDrawsRebuiltSignal_data();
    void clickDrawsRebuiltSignal();
    void checkBoxRebuildsAtOnceBothWays();
    void secondClickLeavesOneTrace();
    void systemRepaintShowsBlackTraceAlone();
    void partialRepaintBringsBackOutsideBlueWithNextCommand();
    void blueOutsideBandStaysUntilRepainted();
    void enterInSpinEditStartsNothing();
    void keysOnButtonStartCommand_data();
    void keysOnButtonStartCommand();
    void qtOwnRepaintsKeepBlueTrace();

private:
    // Returns its failure as text because a QVERIFY in a helper would leave only the helper, and
    // the test would go on. Callers compare the result with an empty string.
    static QString ShowForm(TForm1& form);

    testing_support::WorkingFolder folder_;
    analysis::SampleBlock source_;
};

void CommandTest::init()
{
    // Must come before a form is made, or the state left by the previous test would show in this
    // one.
    testing_support::ResetProgramState();
    QCOMPARE(testing_support::WriteSound(folder_.FilePath(QStringLiteral("1.wav")), testing_support::MixedWaveWords()),
             QString());
    source_ = testing_support::SamplesOf(testing_support::MixedWaveWords());
}

// Why the form did not come up ready for a test, or nothing.
QString CommandTest::ShowForm(TForm1& form)
{
    form.show();
    // Key presses and focus need an active window, which the window system grants some time after
    // show().
    if (!QTest::qWaitForWindowActive(&form))
        return QStringLiteral("the window never became active");
    // The tests of what lies below the band need rows under the plot.
    if (form.height() <= window::PlotHeight)
        return QStringLiteral("the window is %1 rows high, not maximized over the plot").arg(form.height());
    return {};
}

void CommandTest::firstPaintShowsBlackTrace()
{
    TForm1 form;
    QCOMPARE(ShowForm(form), QString());
    const QImage shown = Shown(form);
    QCOMPARE(TraceMismatch(shown, source_, clBlack, Band), QString());
    QVERIFY(PixelsOf(shown, shown.rect(), clBlue).empty());
    // The snapshot holds what that paint left.
    QCOMPARE(Snapshot->Image().copy(Band), shown.copy(Band));
}

// count is what is typed and n the number of harmonics the command must then use. "7.5" is not a
// whole number and gives 1, not 7.
void CommandTest::clickDrawsRebuiltSignal_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("ordered");
    QTest::addColumn<int>("n");

    QTest::newRow("one harmonic") << "1" << false << 1;
    QTest::newRow("one, ordered") << "1" << true << 1;
    QTest::newRow("eight") << "8" << false << 8;
    QTest::newRow("all") << "320" << false << 320;
    QTest::newRow("above the range is cut to 320") << "500" << false << 320;
    QTest::newRow("zero becomes one") << "0" << false << 1;
    QTest::newRow("decimal counts as one") << "7.5" << false << 1;
}

void CommandTest::clickDrawsRebuiltSignal()
{
    QFETCH(QString, count);
    QFETCH(bool, ordered);
    QFETCH(int, n);

    TForm1 form;
    QCOMPARE(ShowForm(form), QString());
    {
        // Setting up the check box runs a command of its own; the click below replaces it.
        const QSignalBlocker quiet(form.CheckBox1);
        form.CheckBox1->setChecked(ordered);
    }
    TypeIntoSpinEdit(form, count);
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    // The number used is written back to the field, so after typing 500 it reads 320.
    QCOMPARE(form.SpinEdit1->Value(), n);
    const auto expected = testing_support::Rebuilt(source_, n, ordered);
    // The samples are checked apart from the pixels, so a failure tells a wrong calculation from
    // wrong drawing.
    QCOMPARE(ApproxSamples, expected);
    const QImage shown = Shown(form);
    QCOMPARE(TraceMismatch(shown, expected, clBlue, Band), QString());
    // The black trace shows wherever the blue one does not cover it.
    for (int j = 1; j <= analysis::SampleCount; ++j) {
        // Sample j is drawn in pixel column j, both counted from 1.
        const QPoint p(j, window::PlotY(source_[j]));
        QVERIFY(shown.pixel(p) == clBlack || CanLieOnTrace(expected, p.x(), p.y()));
    }
}

void CommandTest::checkBoxRebuildsAtOnceBothWays()
{
    TForm1 form;
    QCOMPARE(ShowForm(form), QString());
    TypeIntoSpinEdit(form, QStringLiteral("2"));
    const auto unordered = testing_support::Rebuilt(source_, 2, false);
    const auto ordered = testing_support::Rebuilt(source_, 2, true);
    // If both orders gave the same signal, the checks below could not tell whether the box had any
    // effect.
    QVERIFY(unordered != ordered);

    // Button1 is not clicked in this test: the change of the box has to run the command by itself.
    QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
    QVERIFY(form.CheckBox1->isChecked());
    QCOMPARE(ApproxSamples, ordered);
    QCOMPARE(TraceMismatch(Shown(form), ordered, clBlue, Band), QString());

    // Space toggles the focused box back, which also covers changing it from the keyboard.
    QTest::keyClick(form.CheckBox1, Qt::Key_Space);
    QVERIFY(!form.CheckBox1->isChecked());
    QCOMPARE(ApproxSamples, unordered);
    QCOMPARE(TraceMismatch(Shown(form), unordered, clBlue, Band), QString());
}

void CommandTest::secondClickLeavesOneTrace()
{
    TForm1 form;
    QCOMPARE(ShowForm(form), QString());
    TypeIntoSpinEdit(form, QStringLiteral("1"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    const QImage once = Shown(form);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // Drawn over a restored band, the same trace must give the very same picture, pixel for pixel.
    QCOMPARE(Shown(form), once);

    // A different trace wipes the first one inside the band.
    TypeIntoSpinEdit(form, QStringLiteral("40"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(TraceMismatch(Shown(form), testing_support::Rebuilt(source_, 40, false), clBlue, Band), QString());
}

void CommandTest::systemRepaintShowsBlackTraceAlone()
{
    TForm1 form;
    QCOMPARE(ShowForm(form), QString());
    const QImage before = Shown(form);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(!PixelsOf(Shown(form), Band, clBlue).empty());

    // The whole window is asked for, so the blue must go everywhere and the plot must look as it
    // did before the click.
    SendExpose(form, QRegion(form.rect()));
    const QImage after = Shown(form);
    // The strip with the controls is left out, since the click may change how they look.
    const QRect plot(0, window::ControlStripHeight, form.width(), form.height() - window::ControlStripHeight);
    QVERIFY(PixelsOf(after, after.rect(), clBlue).empty());
    QCOMPARE(after.copy(plot), before.copy(plot));
    QCOMPARE(QColor(after.pixel(700, 300)), form.WindowColor());
}

// A repaint of the left half only: the right half keeps its blue, the new
// snapshot takes it in, and the next command brings it back under the new trace.
void CommandTest::partialRepaintBringsBackOutsideBlueWithNextCommand()
{
    TForm1 form;
    QCOMPARE(ShowForm(form), QString());
    TypeIntoSpinEdit(form, QStringLiteral("1"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    const auto first = testing_support::Rebuilt(source_, 1, false);

    const QRect left(0, 0, window::PlotWidth / 2, form.height());
    // The left edge moves in by half the plot's width, so this is the part of the band that the
    // expose does not touch.
    const QRect right = Band.adjusted(window::PlotWidth / 2, 0, 0, 0);
    SendExpose(form, QRegion(left));
    QImage shown = Shown(form);
    QVERIFY(PixelsOf(shown, left, clBlue).empty());
    // The blue is still on screen here, and the snapshot just taken has it too.
    QCOMPARE(TraceMismatch(shown, first, clBlue, right), QString());

    TypeIntoSpinEdit(form, QStringLiteral("40"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    const auto second = testing_support::Rebuilt(source_, 40, false);
    shown = Shown(form);
    QCOMPARE(TraceMismatch(shown, second, clBlue, left.intersected(Band)), QString());
    bool firstTraceBack = false;
    // The right half may now hold both blue traces. Each blue pixel must fit one of them, and at
    // least one must fit the first alone, which proves that the old trace came back with the
    // snapshot.
    for (const QPoint& p : PixelsOf(shown, right, clBlue)) {
        QVERIFY(CanLieOnTrace(first, p.x(), p.y()) || CanLieOnTrace(second, p.x(), p.y()));
        firstTraceBack = firstTraceBack || !CanLieOnTrace(second, p.x(), p.y());
    }
    QVERIFY(firstTraceBack);
}

// Rows from 480 on lie below the restored band: an old blue trace stays there
// through later commands until that part of the window is repainted.
void CommandTest::blueOutsideBandStaysUntilRepainted()
{
    // Replaces the sound written by init before the form is made. This wave is tall enough for its
    // trace to reach below the band.
    QCOMPARE(testing_support::WriteSound(folder_.FilePath(QStringLiteral("1.wav")), testing_support::TallWaveWords()),
             QString());
    const auto tall = testing_support::SamplesOf(testing_support::TallWaveWords());
    TForm1 form;
    QCOMPARE(ShowForm(form), QString());
    const QRect below(0, window::PlotHeight, 700, form.height() - window::PlotHeight);

    TypeIntoSpinEdit(form, QStringLiteral("1"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    const auto first = testing_support::Rebuilt(tall, 1, false);
    // Makes sure that the first trace does reach below the band, as otherwise the rest would prove
    // nothing.
    QCOMPARE(TraceMismatch(Shown(form), first, clBlue, below), QString());

    TypeIntoSpinEdit(form, QStringLiteral("9"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    const auto second = testing_support::Rebuilt(tall, 9, false);
    QImage shown = Shown(form);
    QCOMPARE(TraceMismatch(shown, second, clBlue, Band), QString());
    bool firstStays = false;
    // Blue that the second trace cannot account for must be left from the first.
    for (const QPoint& p : PixelsOf(shown, below, clBlue))
        firstStays = firstStays || !CanLieOnTrace(second, p.x(), p.y());
    QVERIFY(firstStays);

    // Only the lower part is exposed, so it goes back to black alone while the band keeps the
    // second trace.
    SendExpose(form, QRegion(below));
    shown = Shown(form);
    QVERIFY(PixelsOf(shown, below, clBlue).empty());
    QCOMPARE(TraceMismatch(shown, tall, clBlack, below), QString());
    QCOMPARE(TraceMismatch(shown, second, clBlue, Band), QString());
}

void CommandTest::enterInSpinEditStartsNothing()
{
    TForm1 form;
    QCOMPARE(ShowForm(form), QString());
    TypeIntoSpinEdit(form, QStringLiteral("5"));
    QTest::keyClick(form.SpinEdit1->Editor(), Qt::Key_Return);
    QVERIFY(PixelsOf(Shown(form), form.rect(), clBlue).empty());
    // No command has run, so the block is still as init left it, all zeros.
    QCOMPARE(ApproxSamples, analysis::SampleBlock{});
    QCOMPARE(form.SpinEdit1->Text(), QStringLiteral("5"));
}

void CommandTest::keysOnButtonStartCommand_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("enter") << int(Qt::Key_Return);
}

void CommandTest::keysOnButtonStartCommand()
{
    QFETCH(int, key);
    TForm1 form;
    QCOMPARE(ShowForm(form), QString());
    TypeIntoSpinEdit(form, QStringLiteral("3"));
    // Keys go to the widget with the focus, which typing has left in the spin edit's editor.
    form.Button1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.Button1, Qt::Key(key));
    const auto expected = testing_support::Rebuilt(source_, 3, false);
    QCOMPARE(ApproxSamples, expected);
    QCOMPARE(TraceMismatch(Shown(form), expected, clBlue, Band), QString());
}

// Qt repaints widgets for reasons of its own (a control changing, a plain
// update); none of these is the window system asking, so the blue trace stays.
void CommandTest::qtOwnRepaintsKeepBlueTrace()
{
    TForm1 form;
    QCOMPARE(ShowForm(form), QString());
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    const QImage withBlue = Shown(form);
    QVERIFY(!PixelsOf(withBlue, Band, clBlue).empty());

    // update() only schedules a paint while repaint() does it at once. The scheduled one is
    // delivered by processEvents below.
    form.update();
    form.repaint();
    QTest::mouseMove(form.CheckBox1);
    form.SpinEdit1->SetText(QStringLiteral("12"));
    QCoreApplication::processEvents();
    // The new text changes the control strip itself, so only the area below it is compared.
    const QRect belowControls(0, window::ControlStripHeight, form.width(), form.height() - window::ControlStripHeight);
    QCOMPARE(Shown(form).copy(belowControls), withBlue.copy(belowControls));
}

WINDOW_TEST_MAIN(CommandTest)
#include "tst_command.moc"
