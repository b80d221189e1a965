#pragma once

#include <QWidget>

class QLabel;

namespace lab {

class CoefficientModel;
class CoefficientTable;

// The coefficient table under its caption, which says what the rows are and
// which of them make the rebuild; the caption labels the table for screen readers.
class CoefficientPane : public QWidget {
    Q_OBJECT

public:
    explicit CoefficientPane(CoefficientModel* model, QWidget* parent = nullptr);

    CoefficientTable* Table() const { return table_; }
    QLabel* CaptionLabel() const { return caption_; }
    // The width that shows every column of the table whole.
    int FullWidth() const;

private:
    QLabel* caption_;
    CoefficientTable* table_;
};

}  // namespace lab
