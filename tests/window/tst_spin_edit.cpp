/*
 * Drives a TSpinEdit with simulated keys, clicks and a paste, and compares the text it shows
 * afterwards. Text and value are kept apart: the editor may hold text that is no valid number,
 * reading the value leaves it alone, while arrow steps and the loss of focus may rewrite it. Tests
 * that depend on focus call Harness::Ready() before they move it.
 */
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include "window/tspinedit.h"
#include "window_test_support.h"

namespace {

// A spin edit set up like the form's, next to a button that can take the focus.
struct Harness {
    // Has to be declared first: members are constructed in this order, and the two below take it
    // as their parent. As parent it also deletes them.
    QWidget window;
    TSpinEdit* spin = new TSpinEdit(&window);
    QPushButton* other = new QPushButton(QStringLiteral("other"), &window);

    Harness()
    {
        spin->SetMinValue(1);
        spin->SetMaxValue(320);
        spin->SetValue(1);
        spin->setGeometry(10, 10, 52, 22);
        other->setGeometry(10, 40, 75, 25);
        window.resize(200, 100);
        window.show();
        window.activateWindow();
    }

    // QVERIFY only returns from the function it stands in, so the result is handed back for the
    // test itself to check.
    bool Ready() { return QTest::qWaitForWindowActive(&window); }
};

}  // namespace

class SpinEditTest : public QObject {
    Q_OBJECT

private slots:
    void readingValueKeepsText();
    void arrowsStepAndWriteBack_data();
    void arrowsStepAndWriteBack();
    void rangeAppliedOnFocusLoss_data();
    void rangeAppliedOnFocusLoss();
    void typingIsFiltered();
    void enterIsRefused();
    void pasteIsNotFiltered();
    void keyboardFocusSelectsText();
};

void SpinEditTest::readingValueKeepsText()
{
    Harness h;
    h.spin->SetText(QStringLiteral("  12x"));
    // "  12x" is not a number as a whole and reads as 1, not 12. Below, 500 is read as it stands
    // although the maximum is 320, so reading applies no range.
    QCOMPARE(h.spin->Value(), 1);
    h.spin->SetText(QStringLiteral("500"));
    QCOMPARE(h.spin->Value(), 500);
    QCOMPARE(h.spin->Text(), QStringLiteral("500"));
}

void SpinEditTest::arrowsStepAndWriteBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("after");

    // The stepping rule itself is tst_spin_text's; these rows show the widget
    // reads its text, applies its limits and writes the result back.
    QTest::newRow("up inside") << "5" << 1 << "6";
    QTest::newRow("down inside") << "5" << -1 << "4";
    QTest::newRow("up at the limit") << "320" << 1 << "320";
    // "abc" reads as 1, so one step up gives 2. In the next row "$A" is hexadecimal 10, and the
    // step to 11 is written in decimal.
    QTest::newRow("up from text") << "abc" << 1 << "2";
    QTest::newRow("hex written back decimal") << "$A" << 1 << "11";
}

void SpinEditTest::arrowsStepAndWriteBack()
{
    QFETCH(QString, text);
    QFETCH(int, direction);
    QFETCH(QString, after);

    Harness h;
    QVERIFY(h.Ready());
    h.spin->Editor()->setFocus();

    h.spin->SetText(text);
    QTest::keyClick(h.spin->Editor(), direction > 0 ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(h.spin->Text(), after);

    // The key press has changed the text, so it is set again to give the click the same start.
    h.spin->SetText(text);
    QTest::mouseClick(direction > 0 ? h.spin->UpButton() : h.spin->DownButton(), Qt::LeftButton);
    QCOMPARE(h.spin->Text(), after);
}

void SpinEditTest::rangeAppliedOnFocusLoss_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");

    // Which texts are corrected is tst_spin_text's table; these rows show that
    // leaving the widget applies it, with the widget's own limits.
    QTest::newRow("above") << "500"
                           << "320";
    QTest::newRow("below") << "0"
                           << "1";
    QTest::newRow("inside") << "77"
                            << "77";
    // Expected to stay as typed, neither rounded nor replaced by a limit.
    QTest::newRow("decimal stays") << "1.5"
                                   << "1.5";
}

void SpinEditTest::rangeAppliedOnFocusLoss()
{
    QFETCH(QString, typed);
    QFETCH(QString, after);

    Harness h;
    QVERIFY(h.Ready());
    h.spin->Editor()->setFocus();
    // The editor already holds "1", which would otherwise become part of the typed text.
    h.spin->Editor()->selectAll();
    QTest::keyClick(h.spin->Editor(), Qt::Key_Backspace);
    QTest::keyClicks(h.spin->Editor(), typed);
    QCOMPARE(h.spin->Text(), typed);  // nothing is corrected while typing

    QTest::mouseClick(h.other, Qt::LeftButton);
    QVERIFY(h.other->hasFocus());
    QCOMPARE(h.spin->Text(), after);
}

void SpinEditTest::typingIsFiltered()
{
    Harness h;
    QVERIFY(h.Ready());
    h.spin->Editor()->setFocus();
    h.spin->SetText(QString());
    // Digits and signs get through; letters, the space and "$" are dropped, which leaves "12-+".
    // Hexadecimal text such as "$A" therefore cannot be typed.
    QTest::keyClicks(h.spin->Editor(), QStringLiteral("1a2 $b-+x"));
    QCOMPARE(h.spin->Text(), QStringLiteral("12-+"));
    // Backspace has to pass the filter as an editing key, although it is neither a digit nor a
    // sign.
    QTest::keyClick(h.spin->Editor(), Qt::Key_Backspace);
    QCOMPARE(h.spin->Text(), QStringLiteral("12-"));
}

void SpinEditTest::enterIsRefused()
{
    Harness h;
    QVERIFY(h.Ready());
    h.spin->Editor()->setFocus();
    h.spin->SetText(QStringLiteral("500"));
    QSignalSpy returnPressed(h.spin->Editor(), &QLineEdit::returnPressed);
    QTest::keyClick(h.spin->Editor(), Qt::Key_Return);
    QTest::keyClick(h.spin->Editor(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(returnPressed.count(), 0);
    // 500 is above the limit and still stays, so Enter does not apply the range the way losing the
    // focus does.
    QCOMPARE(h.spin->Text(), QStringLiteral("500"));
    QVERIFY(h.spin->Editor()->hasFocus());
}

void SpinEditTest::pasteIsNotFiltered()
{
    Harness h;
    QVERIFY(h.Ready());
    h.spin->Editor()->setFocus();
    // With the initial "1" selected, the paste replaces it instead of adding to it.
    h.spin->Editor()->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("xyz 1"));
    QTest::keyClick(h.spin->Editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(h.spin->Text(), QStringLiteral("xyz 1"));
    QCOMPARE(h.spin->Value(), 1);
}

void SpinEditTest::keyboardFocusSelectsText()
{
    Harness h;
    QVERIFY(h.Ready());
    h.spin->SetText(QStringLiteral("123"));
    // Focus is moved away first, because giving it to a widget that already has it brings no new
    // focus event.
    h.other->setFocus();
    // Not a reason on which QLineEdit would select by itself.
    h.spin->setFocus(Qt::OtherFocusReason);
    QVERIFY(h.spin->Editor()->hasFocus());
    QCOMPARE(h.spin->Editor()->selectedText(), QStringLiteral("123"));
}

WINDOW_TEST_MAIN(SpinEditTest)
#include "tst_spin_edit.moc"
