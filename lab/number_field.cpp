/*
 * Decides which keys a number field keeps from the window's shortcuts. NumberField asks on a
 * ShortcutOverride event, and a key is kept if it types one character of a number or edits the
 * line.
 */
#include "lab/number_field.h"

#include <QKeySequence>
#include <QLocale>

namespace lab {

namespace {

bool TypesANumber(const QKeyEvent& key)
{
    // Shift and the keypad flag can accompany a plain digit, so they are masked off; with Ctrl or
    // Alt held, a digit goes to the window.
    const Qt::KeyboardModifiers typing = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (typing != Qt::NoModifier || key.text().size() != 1)
        return false;
    const QChar typed = key.text().front();
    // The default locale's decimal point and signs count beside the ASCII ones.
    const QLocale locale;
    return typed.isDigit() || typed == u'+' || typed == u'-' || typed == u'.' || typed == u',' ||
           locale.decimalPoint() == typed || locale.negativeSign() == typed || locale.positiveSign() == typed;
}

bool EditsALine(const QKeyEvent& key)
{
    static constexpr QKeySequence::StandardKey Edits[] = {QKeySequence::Copy,
                                                          QKeySequence::Cut,
                                                          QKeySequence::Paste,
                                                          QKeySequence::Undo,
                                                          QKeySequence::Redo,
                                                          QKeySequence::SelectAll,
                                                          QKeySequence::MoveToNextWord,
                                                          QKeySequence::MoveToPreviousWord,
                                                          QKeySequence::DeleteStartOfWord,
                                                          QKeySequence::DeleteEndOfWord};
    // These come before the modifier test below, which would turn away bindings such as Ctrl+C.
    for (const QKeySequence::StandardKey edit : Edits)
        if (key.matches(edit))
            return true;
    if ((key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier)
        return false;
    // Shift was masked off above, so Shift+Left still selects text.
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool NumberFieldKeeps(const QKeyEvent& key)
{
    return TypesANumber(key) || EditsALine(key);
}

}  // namespace lab
