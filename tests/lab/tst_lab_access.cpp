// The lab for a room and for a screen reader: text zoom, the plots as charts
// named by what is marked, the switches in words, What's This from the
// keyboard, the list of keys and the guide's pictures' text.

#include <algorithm>
#include <memory>

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QtTest>

#include "analysis/note_name.h"
#include "lab/components_view.h"
#include "lab/control_panel.h"
#include "lab/guide_dialog.h"
#include "lab/main_window.h"
#include "lab/playback_controller.h"
#include "lab/plot_view.h"
#include "lab/session_controller.h"
#include "lab/shortcuts_dialog.h"
#include "lab/spectrum_view.h"
#include "lab/text_zoom.h"
#include "lab/window_actions.h"
#include "lab_test_support.h"

using lab::MainWindow;

namespace {

// Measured from the widget's current font, so a zoom shows here whatever size the widget is laid
// out at.
int TextHeight(const QWidget& widget)
{
    return QFontMetrics(widget.font()).height();
}

// Asks Qt's accessibility layer, as a screen reader would, instead of the view itself. An object
// without an interface gives an empty name, which fails the comparisons below.
QString AccessibleName(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

// The images of a guide page without a text alternative, by source; empty when every one has it.
QStringList ImagesWithoutAlt(const QString& resource)
{
    QFile page(resource);
    // An unreadable page comes back as an entry of the list, so the caller's check for an empty
    // list fails with the reason.
    if (!page.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read ") + resource};
    QTextDocument document;
    document.setHtml(QString::fromUtf8(page.readAll()));
    QStringList missing;
    int images = 0;
    // In a QTextDocument a picture is a piece of text with an image format, so walking the
    // fragments of every block finds the pictures too.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            ++images;
            // An alternative made of blanks alone counts as missing, as it tells a listener
            // nothing.
            if (format.stringProperty(QTextFormat::ImageAltText).trimmed().isEmpty())
                missing << format.toImageFormat().name();
        }
    // Without this, a page whose pictures were all lost would pass for one where every picture has
    // its text.
    if (images == 0)
        missing << QStringLiteral("no pictures in ") + resource;
    return missing;
}

}  // namespace

// Each test gets a new window showing the same fixture file, which is written once for the whole
// run. The zoom outlives a window in the settings, so these are cleared between tests to keep the
// tests independent of their order.
class LabAccessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void zoomScalesEveryTextAndIsKept();
    void plotsAreChartsNamedByTheMarkedBar();
    void viewsSayWhichHarmonicsAreSwitched();
    void shiftF1ExplainsTheFocusedControl();
    void everyKeyIsListedAndNoneIsTakenTwice();
    void guidePicturesHaveTextAlternatives();

private:
    // Declared before window_ and therefore destroyed after it, so the folder outlasts a window
    // that still shows a file from it.
    lab_test::TempDir dir_;
    QString fixture_;
    std::unique_ptr<MainWindow> window_;
};

void LabAccessTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Settings left behind by an earlier run that was cut short could otherwise open the first
    // window at another zoom.
    QSettings(QStringLiteral("harmonics"), QStringLiteral("harmonics-lab")).clear();
    fixture_ = dir_.filePath(QStringLiteral("fixture.wav"));
    LAB_VERIFY_FINE(lab_test::WriteFixture(fixture_));
}

void LabAccessTest::init()
{
    window_ = std::make_unique<MainWindow>();
    window_->show();
    // The tests send keys and move the focus, which needs a window that is really on screen. If a
    // check fails here, Qt Test skips the test function but still calls cleanup.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    LAB_VERIFY_FINE(lab_test::Opened(*window_, fixture_));
}

void LabAccessTest::cleanup()
{
    // The window goes first, so that whatever it stores on its way out is cleared as well. The
    // zoom test, for one, ends at 125 %.
    window_.reset();
    QSettings(QStringLiteral("harmonics"), QStringLiteral("harmonics-lab")).clear();
}

void LabAccessTest::zoomScalesEveryTextAndIsKept()
{
    QLabel* status = lab_test::Summary(*window_);
    QMenu* viewMenu = lab_test::Actions(*window_)->ViewMenu();
    // Heights at 100 % are taken as plain numbers before any key is sent; they are still needed
    // after the window and its widgets have been destroyed.
    const int statusHeight = TextHeight(*status);
    const int menuHeight = TextHeight(*viewMenu);
    const int spinHeight = TextHeight(*lab_test::Controls(*window_)->NSpinBox());
    // Shortcuts reach only an active window. The first test spares the wait when the window is
    // active already.
    QVERIFY(window_->isActiveWindow() || QTest::qWaitForWindowActive(window_.get()));

    // Ctrl+= (Ctrl+Plus without Shift) steps up to 200 %, from any control.
    QWidget* focus = lab_test::Controls(*window_)->NSpinBox();
    focus->setFocus();
    QTRY_VERIFY(focus->hasFocus());
    // Four steps of 25 points: 125, 150, 175, 200.
    for (int step = 0; step < 4; ++step)
        QTest::keyClick(focus, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(lab_test::Zoom(*window_)->Percent(), 200);
    // At least double, not exactly: font heights are whole pixels and need not scale evenly.
    QVERIFY2(TextHeight(*status) >= 2 * statusHeight,
             qPrintable(QStringLiteral("status text %1 px, was %2").arg(TextHeight(*status)).arg(statusHeight)));
    // Menus and spin boxes are checked apart from the label, since Qt can give each widget class a
    // font of its own.
    QVERIFY(TextHeight(*viewMenu) >= 2 * menuHeight);
    QVERIFY(TextHeight(*lab_test::Controls(*window_)->NSpinBox()) >= 2 * spinHeight);
    // The plots take their text size from their drawing style, not from the widget font, so the
    // checks above say nothing about them.
    for (const lab::PlotView* view : window_->findChildren<lab::PlotView*>())
        QCOMPARE(view->Style().fontPixelSize, 2 * drawing::DefaultFontPixelSize);
    // The spectrum's labels take more room: its drawn image is not the 100 % one.
    const QImage zoomed = lab_test::Spectrum(*window_)->Image().copy();

    QTest::keyClick(focus, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(lab_test::Zoom(*window_)->Percent(), 175);
    // With Ctrl this resets the zoom; the plain 0 key mutes or unmutes harmonic 10.
    QTest::keyClick(focus, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(lab_test::Zoom(*window_)->Percent(), 100);
    // Here the match is exact: stepping up and down must leave no rounding behind in the font.
    QCOMPARE(TextHeight(*status), statusHeight);
    QVERIFY(lab_test::Spectrum(*window_)->Image() != zoomed);

    // Kept in the settings: the next window opens at the size this one closed with.
    QTest::keyClick(focus, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(lab_test::Zoom(*window_)->Percent(), 125);
    window_->close();
    // From here on status, viewMenu and focus point to destroyed widgets and must not be used; the
    // parts are looked up again in the new window.
    window_.reset();
    QCOMPARE(TextHeight(QLabel()), statusHeight);  // the zoom went with its window
    window_ = std::make_unique<MainWindow>();
    QCOMPARE(lab_test::Zoom(*window_)->Percent(), 125);
    QVERIFY(TextHeight(*lab_test::Summary(*window_)) > statusHeight);
    // A literal size, unlike the check at 200 %: it is 1.25 times a default of 12 pixels and has
    // to change along with DefaultFontPixelSize.
    QCOMPARE(lab_test::Spectrum(*window_)->Style().fontPixelSize, 15);
}

void LabAccessTest::plotsAreChartsNamedByTheMarkedBar()
{
    for (lab::PlotView* view : window_->findChildren<lab::PlotView*>()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view);
        QVERIFY(face != nullptr);
        QCOMPARE(face->role(), QAccessible::Chart);
    }
    lab::SpectrumView* spectrum = lab_test::Spectrum(*window_);
    // Nothing is marked yet, so the name is the bare title.
    QCOMPARE(AccessibleName(spectrum), QStringLiteral("Spectrum"));

    // The mark is part of the name only while the view has the focus, and the keys below have to
    // arrive at this view.
    spectrum->setFocus();
    QTRY_VERIFY(spectrum->hasFocus());
    // Home goes to harmonic 1 wherever the mark was, which makes the next step land on 2.
    QTest::keyClick(spectrum, Qt::Key_Home);
    QTest::keyClick(spectrum, Qt::Key_Right);  // harmonic 2
    QTest::keyClick(spectrum, Qt::Key_2);      // mutes it
    // The bitset is indexed by harmonic number, with no offset. Waiting for the session's state
    // shows that the key went all the way through before the name is read.
    QTRY_VERIFY(lab_test::State(*window_).Shaping().switches.muted[2]);

    const QString name = AccessibleName(spectrum);
    // Harmonic k lies at k times the sample rate over the block length; here k is 2.
    const double hz = 2.0 * lab_test::FixtureRate / analysis::SampleCount;
    const QString note = QString::fromStdString(analysis::NoteName(hz));
    // An empty note would still fit the pattern below if the view had none either, so it is ruled
    // out first.
    QVERIFY(!note.isEmpty());
    // Start and end are checked separately because the measured amplitude stands between them.
    QVERIFY2(name.startsWith(QStringLiteral("Spectrum: harmonic 2, note %1, amplitude ").arg(note)), qPrintable(name));
    QVERIFY2(name.endsWith(QLatin1String(", muted, not in the rebuild")), qPrintable(name));
    // The value repeats the name without its title, so a reader that asks only for the value still
    // hears the marked bar.
    QCOMPARE(QAccessible::queryAccessibleInterface(spectrum)->text(QAccessible::Value),
             name.mid(QStringLiteral("Spectrum: ").size()));
    // That each new mark is announced (NameChanged) is heard over AT-SPI in e2e_lab_access.py:
    // the offscreen platform has no accessibility bridge to send it to.

    // Without the focus nothing is marked: the name is the title again.
    lab_test::Controls(*window_)->NSpinBox()->setFocus();
    QTRY_VERIFY(!spectrum->hasFocus());
    QCOMPARE(AccessibleName(spectrum), QStringLiteral("Spectrum"));
}

void LabAccessTest::viewsSayWhichHarmonicsAreSwitched()
{
    using Switch = lab::SessionController::Switch;
    // Checked before any switch is set, so the sentence found afterwards must come from the
    // switches.
    for (const QString& description :
         {lab_test::Spectrum(*window_)->Description(), lab_test::Components(*window_)->Description()})
        QVERIFY2(!description.contains(QLatin1String("Muted")), qPrintable(description));
    lab_test::Controller(*window_)->SwitchHarmonics({3, 5}, Switch::Mute);
    // A solo does not lift the mutes: the descriptions below are expected to list both groups.
    lab_test::Controller(*window_)->SwitchHarmonics({7}, Switch::Solo);
    LAB_VERIFY_FINE(lab_test::Settled(*window_));
    // Both views must end with the same sentence: muted harmonics first, then soloed ones, each
    // group in rising order. The leading space separates it from the view's own text.
    for (const QString& description :
         {lab_test::Spectrum(*window_)->Description(), lab_test::Components(*window_)->Description()})
        QVERIFY2(description.endsWith(QLatin1String(" Muted: 3, 5. Soloed: 7.")), qPrintable(description));
}

void LabAccessTest::shiftF1ExplainsTheFocusedControl()
{
    QSpinBox* spin = lab_test::Controls(*window_)->NSpinBox();
    // Without a help text there would be no box to wait for, and the failure further down would be
    // harder to read.
    QVERIFY(!spin->whatsThis().isEmpty());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    QTest::keyClick(spin, Qt::Key_F1, Qt::ShiftModifier);
    QWidget* box = nullptr;
    // The assignment sits inside the retried condition, so the pointer kept is the one from the
    // attempt that succeeded.
    QTRY_VERIFY((box = QApplication::activePopupWidget()) != nullptr);
    // Help texts may contain markup, while a screen reader needs the words alone, so the expected
    // text goes through an HTML conversion first.
    QCOMPARE(box->accessibleName(), QTextDocumentFragment::fromHtml(spin->whatsThis()).toPlainText());
    QTest::keyClick(box, Qt::Key_Escape);
    // The box may be deleted once it closes, so only the application is asked, not the old
    // pointer.
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
}

void LabAccessTest::everyKeyIsListedAndNoneIsTakenTwice()
{
    const lab::WindowActions& actions = *lab_test::Actions(*window_);
    // The Play file row is checked below with this action's own key. Were that key empty, its text
    // would be contained in every row and the check would prove nothing.
    QVERIFY(!lab_test::Playback(*window_)->PlayFileAction()->shortcut().isEmpty());
    // No key is given to two commands: Qt would run neither.
    QHash<QKeySequence, QString> owner;
    for (const QAction* action : window_->findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts()) {
            // The same key may turn up again under the same text, because the harmonic keys are
            // present on several views; only a different text is a clash.
            QVERIFY2(!owner.contains(key) || owner[key] == action->text(),
                     qPrintable(
                         QStringLiteral("%1 is both %2 and %3").arg(key.toString(), owner.value(key), action->text())));
            owner.insert(key, action->text());
        }

    // Two sources make up the list: the actions found in the window, and the keys that views and
    // the table handle themselves, which no search for actions would find.
    const QList<lab::ShortcutRow> rows = lab::ShortcutRows(*window_);
    const QList<lab::ShortcutRow> viewRows = lab::ViewKeyRows();
    // The command has to match in full, but the key only has to occur in the row's text, since one
    // row can name several keys. Native text is used because the rows are written that way.
    const auto listed = [&rows, &viewRows](const QString& command, const QKeySequence& key) {
        for (const lab::ShortcutRow& row : rows + viewRows)
            if (row.command == command && row.keys.contains(key.toString(QKeySequence::NativeText)))
                return true;
        return false;
    };
    struct Expected {
        // A plain C string, so that it can also serve as the message when the check fails.
        const char* command;
        QKeySequence key;
    };
    for (const Expected& expected : {
             // The key is read from the action here, while the rows below spell theirs out and so
             // pin down the actual keys.
             Expected{"Play file", lab_test::Playback(*window_)->PlayFileAction()->shortcut()},
             Expected{"Export Picture", QKeySequence(Qt::CTRL | Qt::Key_E)},
             Expected{"Zoom In", QKeySequence(QKeySequence::ZoomIn)},
             Expected{"Explain the Focused Control", QKeySequence(Qt::SHIFT | Qt::Key_F1)},
             Expected{"Mute or Unmute Harmonic 10", QKeySequence(Qt::Key_0)},
             Expected{"Switch Source and Rebuild", QKeySequence(Qt::Key_Space)},
             // Keys no action has, taken by the focused view or the table.
             Expected{"Overview: move the stretch by 640 frames", QKeySequence(Qt::Key_PageDown)},
             Expected{"Spectrum: solo the marked harmonic", QKeySequence(Qt::Key_S)},
             Expected{"Error curve: set N to the marked one", QKeySequence(Qt::Key_Return)},
             Expected{"Coefficients: copy the selected rows", QKeySequence(QKeySequence::Copy)},
         })
        QVERIFY2(listed(QLatin1String(expected.command), expected.key), expected.command);
    // Each command once, though the harmonic keys sit on every view.
    QCOMPARE(std::count_if(
                 rows.begin(), rows.end(),
                 [](const lab::ShortcutRow& row) { return row.command == QLatin1String("Mute or Unmute Harmonic 1"); }),
             1);

    actions.Action(lab::WindowActions::Id::Shortcuts)->trigger();
    // The lookup gives null until the dialog exists, so that is tested before its visibility.
    QTRY_VERIFY(lab_test::Shortcuts(*window_) != nullptr && lab_test::Shortcuts(*window_)->isVisible());
    const QTreeWidget* table = lab_test::Shortcuts(*window_)->Table();
    // The dialog lists the actions first and the view keys after them; the comparison below
    // depends on this order.
    const QList<lab::ShortcutRow> shown = rows + viewRows;
    // Equal counts are established first, which keeps shown[i] within range in the loop.
    QCOMPARE(table->topLevelItemCount(), shown.size());
    for (int i = 0; i < table->topLevelItemCount(); ++i) {
        QCOMPARE(table->topLevelItem(i)->text(0), shown[i].command);
        QCOMPARE(table->topLevelItem(i)->text(1), shown[i].keys);
    }
}

void LabAccessTest::guidePicturesHaveTextAlternatives()
{
    // Both translations are checked, as a picture's text can be lost in one of them alone. On
    // failure the message lists the sources of the pictures concerned.
    for (const char* language : {"en", "ru"}) {
        const QStringList missing = ImagesWithoutAlt(QStringLiteral(":/guide/guide_%1.html").arg(language));
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
    }
}

// Supplies main with an application object for the widgets. The moc output is included after the
// class because Q_OBJECT is used in a source file, not in a header.
QTEST_MAIN(LabAccessTest)
#include "tst_lab_access.moc"
