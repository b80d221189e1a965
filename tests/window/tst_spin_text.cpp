/*
 * Table-driven checks of the rules for a spin box's text: how text reads as an integer, which
 * typed characters pass, what range correction does on leaving, and where a step ends. Each _data
 * function fills a table, and Qt Test then runs the slot of the same name once per row. The slot
 * fetches the row's columns, makes one call and compares the result. The functions under test take
 * plain values, so rows share no state and their order does not matter.
 */
#include <climits>
#include <optional>

#include <QtTest>

#include "window/spin_text.h"

using window::IsAcceptedTypedChar;
using window::RangeCorrectedText;
using window::SpinValue;
using window::SteppedValue;

// Qt Test finds the test functions through the private slots and pairs X_data with X by name, so
// renaming one means renaming the other. Column names and types given to addColumn must match the
// QFETCH lines of the paired slot.
class SpinTextTest : public QObject {
    Q_OBJECT

private slots:
    void valueOfText_data();
    void valueOfText();
    void typedCharacters_data();
    void typedCharacters();
    void leavingAppliesRangeToIntegersOnly_data();
    void leavingAppliesRangeToIntegersOnly();
    void steppingStaysWithinLimits_data();
    void steppingStaysWithinLimits();
};

void SpinTextTest::valueOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << "42" << 42;
    QTest::newRow("leading blanks") << "   42" << 42;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("minus sign") << "-7" << -7;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("leading zeros") << "007" << 7;
    // Reading does not apply an upper limit: 500 stays 500 here, and only RangeCorrectedText
    // brings it down.
    QTest::newRow("out of range kept") << "500" << 500;
    QTest::newRow("largest") << "2147483647" << INT_MAX;
    // The accepted decimals are symmetric around zero. -2147483648 would fit an int, yet the
    // "negative overflow" row expects the fallback for it.
    QTest::newRow("most negative accepted") << "-2147483647" << -INT_MAX;
    QTest::newRow("hex") << "$1F" << 31;
    QTest::newRow("hex lower case") << "$ff" << 255;
    // Hex digits give a 32-bit pattern rather than a magnitude, so eight F digits set every bit
    // and read as -1. $100000000 needs a 33rd bit and falls back to 1.
    QTest::newRow("hex full pattern") << "$FFFFFFFF" << -1;
    QTest::newRow("blanks before hex") << "  $10" << 16;
    // Anything that is not such an integer reads as MinValue (1 here).
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("blanks only") << "   " << 1;
    QTest::newRow("lone minus") << "-" << 1;
    QTest::newRow("lone plus") << "+" << 1;
    QTest::newRow("lone dollar") << "$" << 1;
    QTest::newRow("decimal point") << "1.5" << 1;
    QTest::newRow("decimal comma") << "1,5" << 1;
    // Blanks are skipped in front only; one behind the digits makes the whole text fall back.
    QTest::newRow("trailing blank") << "12 " << 1;
    QTest::newRow("letters") << "abc" << 1;
    QTest::newRow("exponent") << "1e3" << 1;
    QTest::newRow("blank after sign") << "- 5" << 1;
    QTest::newRow("double sign") << "--5" << 1;
    QTest::newRow("signed hex") << "-$10" << 1;
    QTest::newRow("hex sign after dollar") << "$-1" << 1;
    QTest::newRow("bad hex digit") << "$1G" << 1;
    QTest::newRow("decimal overflow") << "2147483648" << 1;
    QTest::newRow("negative overflow") << "-2147483648" << 1;
    QTest::newRow("hex overflow") << "$100000000" << 1;
    QTest::newRow("arabic-indic digit") << QString(QChar(0x0661)) << 1;
}

void SpinTextTest::valueOfText()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    // The 1 passed here is the MinValue that the fallback rows expect, so the two must change
    // together.
    QCOMPARE(SpinValue(text, 1), value);
}

void SpinTextTest::typedCharacters_data()
{
    QTest::addColumn<QChar>("typed");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("accepted");

    for (char d : {'0', '5', '9'})
        QTest::addRow("digit %c", d) << QChar(d) << QChar('.') << true;
    QTest::newRow("plus") << QChar('+') << QChar('.') << true;
    QTest::newRow("minus") << QChar('-') << QChar('.') << true;
    // The separator may be typed even though SpinValue reads "1.5" as no integer: this filter
    // judges single characters, not the finished text.
    QTest::newRow("point where it separates") << QChar('.') << QChar('.') << true;
    QTest::newRow("comma where it separates") << QChar(',') << QChar(',') << true;
    QTest::newRow("point where comma separates") << QChar('.') << QChar(',') << false;
    // Control characters pass so that editing keys and shortcuts keep working; 0x16 is what Ctrl+V
    // sends. Carriage return and line feed are the exceptions tested below.
    QTest::newRow("backspace") << QChar('\b') << QChar('.') << true;
    QTest::newRow("tab") << QChar('\t') << QChar('.') << true;
    QTest::newRow("escape") << QChar(0x1b) << QChar('.') << true;
    QTest::newRow("ctrl+v") << QChar(0x16) << QChar('.') << true;
    QTest::newRow("enter") << QChar('\r') << QChar('.') << false;
    QTest::newRow("line feed") << QChar('\n') << QChar('.') << false;
    QTest::newRow("letter") << QChar('a') << QChar('.') << false;
    QTest::newRow("blank") << QChar(' ') << QChar('.') << false;
    // SpinValue understands "$1F", but the dollar itself is refused as a typed character.
    QTest::newRow("dollar") << QChar('$') << QChar('.') << false;
    QTest::newRow("cyrillic") << QChar(0x0436) << QChar('.') << false;
}

void SpinTextTest::typedCharacters()
{
    QFETCH(QChar, typed);
    QFETCH(QChar, separator);
    QFETCH(bool, accepted);
    QCOMPARE(IsAcceptedTypedChar(typed, separator), accepted);
}

void SpinTextTest::leavingAppliesRangeToIntegersOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    // QString() is null while "" is merely empty, and the test relies on that difference to tell
    // "unchanged" from a replacement text.
    QTest::addColumn<QString>("after");  // null: the text stays as it is

    QTest::newRow("above") << "500" << 1 << 320 << "320";
    QTest::newRow("just above") << "321" << 1 << 320 << "320";
    QTest::newRow("zero") << "0" << 1 << 320 << "1";
    QTest::newRow("negative") << "-7" << 1 << 320 << "1";
    // $FFF is 4095, above 320; the replacement is written in decimal, whatever notation was typed.
    QTest::newRow("hex above") << "$FFF" << 1 << 320 << "320";
    QTest::newRow("huge") << "2147483647" << 1 << 320 << "320";
    QTest::newRow("upper limit") << "320" << 1 << 320 << QString();
    QTest::newRow("lower limit") << "1" << 1 << 320 << QString();
    // A value within range leaves the text alone, blanks included; it is not rewritten as "5".
    QTest::newRow("blanks before valid") << "  5" << 1 << 320 << QString();
    QTest::newRow("decimal") << "1.5" << 1 << 320 << QString();
    QTest::newRow("letters") << "abc" << 1 << 320 << QString();
    // SpinValue would give MinValue for this text, but the correction must not put that number
    // into the field.
    QTest::newRow("empty") << "" << 1 << 320 << QString();
    // Unlike 2147483647 above, this does not fit 32 bits, so it counts as text that is no integer
    // and is not pulled to 320.
    QTest::newRow("overflow is not an integer") << "99999999999" << 1 << 320 << QString();
    // maxValue <= minValue: no limits at all.
    QTest::newRow("equal limits, far above") << "500" << 7 << 7 << QString();
    QTest::newRow("equal limits, far below") << "-500" << 7 << 7 << QString();
    QTest::newRow("inverted limits, above both") << "500" << 320 << 1 << QString();
    QTest::newRow("inverted limits, between") << "100" << 320 << 1 << QString();
    QTest::newRow("inverted limits, most negative") << "-2147483647" << 320 << 1 << QString();
}

void SpinTextTest::leavingAppliesRangeToIntegersOnly()
{
    QFETCH(QString, text);
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, after);
    const std::optional<QString> corrected = RangeCorrectedText(text, minValue, maxValue);
    // Checks first that a correction is offered exactly when the row names one; the text is
    // compared only if there is something to compare.
    QCOMPARE(corrected.has_value(), !after.isNull());
    if (corrected)
        QCOMPARE(*corrected, after);
}

void SpinTextTest::steppingStaysWithinLimits_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("stepped");

    QTest::newRow("up inside") << 5 << 1 << 1 << 320 << 6;
    QTest::newRow("down inside") << 5 << -1 << 1 << 320 << 4;
    QTest::newRow("up at top") << 320 << 1 << 1 << 320 << 320;
    QTest::newRow("down at bottom") << 1 << -1 << 1 << 320 << 1;
    // The limit applies to the result of the step: 500 + 1 = 501 becomes 320, and in the next row
    // 499 becomes 320 as well.
    QTest::newRow("up from far above") << 500 << 1 << 1 << 320 << 320;
    QTest::newRow("down from far above") << 500 << -1 << 1 << 320 << 320;
    QTest::newRow("up from below") << -7 << 1 << 1 << 320 << 1;
    // INT_MAX + 1 does not fit an int, so the sum must not be formed in plain int before limiting.
    QTest::newRow("no overflow at int max") << INT_MAX << 1 << 1 << 320 << 320;
    // maxValue <= minValue: only the 32-bit range holds the value.
    QTest::newRow("equal limits, up past them") << 7 << 1 << 7 << 7 << 8;
    QTest::newRow("equal limits, down past them") << 7 << -1 << 7 << 7 << 6;
    // With the limits switched off, a step past either end of int stays at that end instead of
    // wrapping round.
    QTest::newRow("equal limits, saturates at int max") << INT_MAX << 1 << 0 << 0 << INT_MAX;
    QTest::newRow("equal limits, saturates at int min") << INT_MIN << -1 << 0 << 0 << INT_MIN;
    QTest::newRow("inverted limits, above both") << 500 << 1 << 320 << 1 << 501;
    QTest::newRow("inverted limits, below both") << -500 << -1 << 320 << 1 << -501;
    QTest::newRow("inverted limits, saturates") << INT_MAX << 1 << 320 << 1 << INT_MAX;
}

void SpinTextTest::steppingStaysWithinLimits()
{
    QFETCH(int, value);
    QFETCH(int, delta);
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, stepped);
    QCOMPARE(SteppedValue(value, delta, minValue, maxValue), stepped);
}

// Runs without an application object, which plain strings, characters and integers do not need.
// The .moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(SpinTextTest)
#include "tst_spin_text.moc"
