/*
 * Couples a line edit with two arrow buttons and keeps the value solely as the editor's text.
 * Reading parses that text by the rules in spin_text.h, while stepping and SetValue limit a number
 * and write it back as decimal. Keys and focus changes are caught by an event filter on the
 * editor, because the editor is what holds the focus.
 */
#include "window/tspinedit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

#include "window/spin_text.h"

namespace {

constexpr int ButtonWidth = 15;

QToolButton* MakeArrowButton(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // While held down, the button keeps emitting clicked, so the value keeps stepping.
    button->setAutoRepeat(true);
    // The buttons step the value; the keyboard focus stays where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QChar DecimalSeparator(const QWidget& widget)
{
    const QString separator = widget.locale().decimalPoint();
    // Calling front() on an empty string is undefined, hence the fallback.
    return separator.isEmpty() ? QChar(u'.') : separator.front();
}

}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent)
    : QWidget(parent),
      editor_(new QLineEdit(QStringLiteral("0"), this)),
      upButton_(MakeArrowButton(Qt::UpArrow, this)),
      downButton_(MakeArrowButton(Qt::DownArrow, this))
{
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(editor_);
    editor_->installEventFilter(this);
    connect(upButton_, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(downButton_, &QToolButton::clicked, this, [this] { Step(-1); });
}

// The text stays as it is; a new limit is consulted at the next read, step, SetValue or loss of
// focus.
void TSpinEdit::SetMinValue(int value)
{
    minValue_ = value;
}

void TSpinEdit::SetMaxValue(int value)
{
    maxValue_ = value;
}

void TSpinEdit::SetIncrement(int increment)
{
    increment_ = increment;
}

int TSpinEdit::Value() const
{
    return window::SpinValue(editor_->text(), minValue_);
}

void TSpinEdit::SetValue(int value)
{
    editor_->setText(QString::number(window::LimitToRange(value, minValue_, maxValue_)));
}

QString TSpinEdit::Text() const
{
    return editor_->text();
}

void TSpinEdit::SetText(const QString& text)
{
    editor_->setText(text);
}

// Returning true swallows the event; false lets the editor handle it as usual.
bool TSpinEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != editor_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return HandleKey(static_cast<const QKeyEvent&>(*event));
    case QEvent::FocusIn:
        // A click places the caret itself; any other way in selects the whole text.
        if (static_cast<const QFocusEvent&>(*event).reason() != Qt::MouseFocusReason)
            editor_->selectAll();
        return false;
    case QEvent::FocusOut:
        ApplyRange();
        return false;
    default:
        return false;
    }
}

bool TSpinEdit::HandleKey(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Up:
        // Tested before the modifiers, so the arrow keys step even with Ctrl held.
        Step(+1);
        return true;
    case Qt::Key_Down:
        Step(-1);
        return true;
    default:
        break;
    }
    // Only typing is filtered. Value() copes with any text, so what a shortcut
    // such as paste inserts is left for the user to see and correct.
    if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    // Keys that produce no text, such as Left or Shift, pass through.
    if (text.isEmpty() || window::IsAcceptedTypedChar(text.front(), DecimalSeparator(*this)))
        return false;
    QApplication::beep();
    return true;
}

void TSpinEdit::Step(int direction)
{
    // With no limits and an increment of 1, "$10" reads as 16 and steps up to "17".
    SetValue(window::SteppedValue(Value(), direction * increment_, minValue_, maxValue_));
}

void TSpinEdit::ApplyRange()
{
    // In-range or non-integer text yields nothing here and stays as typed.
    if (const auto corrected = window::RangeCorrectedText(editor_->text(), minValue_, maxValue_))
        editor_->setText(*corrected);
}

void TSpinEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int editorWidth = width() - ButtonWidth;
    const int upHeight = height() / 2;
    editor_->setGeometry(0, 0, editorWidth, height());
    upButton_->setGeometry(editorWidth, 0, ButtonWidth, upHeight);
    // Takes the odd pixel: a height of 25 splits into 12 and 13.
    downButton_->setGeometry(editorWidth, upHeight, ButtonWidth, height() - upHeight);
}
