/*
 * Turns a cell's number into editable text and typed text back into a number. EditText fills the
 * editor, and what is typed passes Refusal and ParseNumber before the model's setData sees it.
 * Refusal runs at two points: on Return, where a reason keeps the editor open and is shown, and in
 * setModelData, where the text is dropped silently. Two dynamic properties on the editor carry the
 * column and the opening text between the calls, so createEditor and setEditorData have to run
 * before the checks that read them.
 */
#include "lab/coefficient_delegate.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

#include "document/edit_rule.h"
#include "lab/coefficient_model.h"
#include "lab/screen_number.h"

namespace lab {

namespace {

// The column an editor edits, kept on the editor: the key filter sees only the widget.
constexpr char ColumnProperty[] = "coefficientColumn";
// The text the editor opened with: committing it unchanged is no edit.
constexpr char OpenedTextProperty[] = "openedText";

}  // namespace

CoefficientDelegate::CoefficientDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

std::optional<double> CoefficientDelegate::ParseNumber(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // The locale's reading wins over the C form. In a German locale "1.234" is 1234, while "1.5",
    // whose point is misplaced as a group separator, fails here and is then read as 1.5.
    double value = locale.toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString CoefficientDelegate::EditText(double value, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', QLocale::FloatingPointShortest);
}

QString CoefficientDelegate::Refusal(int column, const QString& text, const QLocale& locale)
{
    const std::optional<double> value = ParseNumber(text, locale);
    // No value at all is refused like an unusable one. Columns other than these two fall through
    // and are never refused.
    if (column == CoefficientModel::AmplitudeColumn && !(value && document::AmplitudeUsable(*value)))
        return tr("An amplitude is a number from 0 to %1.").arg(ScreenNumber(document::MaxEditAmplitude, 0, locale));
    if (column == CoefficientModel::PhaseColumn && !(value && document::PhaseUsable(*value)))
        return tr("A phase is a number of degrees.");
    return {};
}

QWidget* CoefficientDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setProperty(ColumnProperty, index.column());
    return editor;
}

void CoefficientDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = static_cast<QLineEdit*>(editor);
    const QString text = EditText(index.data(Qt::EditRole).toDouble(), line->locale());
    line->setProperty(OpenedTextProperty, text);
    line->setText(text);
    line->selectAll();
}

void CoefficientDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const auto* line = static_cast<const QLineEdit*>(editor);
    if (line->text() == line->property(OpenedTextProperty).toString())
        return;
    if (!Refusal(index.column(), line->text(), line->locale()).isEmpty())
        return;  // left by focus rather than Return: nothing to take
    if (const std::optional<double> value = ParseNumber(line->text(), line->locale()))
        model->setData(index, *value, Qt::EditRole);
}

bool CoefficientDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* line = qobject_cast<QLineEdit*>(object);
    if (line != nullptr && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QString reason = Refusal(line->property(ColumnProperty).toInt(), line->text(), line->locale());
            if (!reason.isEmpty()) {
                QToolTip::showText(line->mapToGlobal(QPoint(0, line->height())), reason, line);
                emit refused(reason);
                // Consuming the key press keeps it from the base class, which would otherwise
                // commit and close the editor.
                return true;
            }
        }
    }
    // Tab and loss of focus are handled by the base class, which commits through setModelData.
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace lab
