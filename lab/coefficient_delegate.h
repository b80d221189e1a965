#pragma once

#include <optional>

#include <QLocale>
#include <QStyledItemDelegate>

namespace lab {

// Edits an amplitude or a phase of the coefficient table as text: the editor
// opens on the number as stored (its shortest exact form, so Return without
// typing changes nothing), and takes the locale's form or one with a point,
// with an exponent or without. Text that is no usable number keeps the editor
// open and says why (refused()); nothing is rounded or altered on the way.
class CoefficientDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit CoefficientDelegate(QObject* parent = nullptr);

    // The number text means in locale, or in the C locale's form; none for anything else.
    static std::optional<double> ParseNumber(const QString& text, const QLocale& locale = QLocale());
    // value in its shortest exact form, in locale, without grouping.
    static QString EditText(double value, const QLocale& locale = QLocale());
    // Why text cannot be the column's new value; empty when it can.
    static QString Refusal(int column, const QString& text, const QLocale& locale = QLocale());

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    // Return was pressed on text that cannot be used; the editor stays open.
    void refused(const QString& reason);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};

}  // namespace lab
