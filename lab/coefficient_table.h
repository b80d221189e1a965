#pragma once

#include <QTableView>

namespace lab {

class CoefficientModel;

// The coefficient table, sortable by any column; Ctrl+C copies the selected
// rows, in the order shown, as tab-separated text under the exported table's
// header row. The arrow keys walk the cells; Tab and Shift+Tab leave the table.
class CoefficientTable : public QTableView {
    Q_OBJECT

public:
    explicit CoefficientTable(CoefficientModel* model, QWidget* parent = nullptr);

    // The selected rows as they would be copied, the header row first; empty without a selection.
    QString SelectedText() const;
    void CopySelection() const;
    // What the table holds and which rows make the rebuild, in a sentence.
    QString Caption() const;
    // The width that shows every column whole, frame and scroll bar included.
    int FullWidth() const;

signals:
    void captionChanged(const QString& caption);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitColumns();
    void UpdateCaption();

    CoefficientModel* model_;
};

}  // namespace lab
