#pragma once

#include <QTableView>

namespace lab {

class CoefficientModel;

// The coefficient table, sortable by any column; Ctrl+C copies the selected
// rows, in the order shown, as tab-separated text.
class CoefficientTable : public QTableView {
    Q_OBJECT

public:
    explicit CoefficientTable(CoefficientModel* model, QWidget* parent = nullptr);

    // The selected rows as they would be copied.
    QString SelectedText() const;
    void CopySelection() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CoefficientModel* model_;
};

}  // namespace lab
