#pragma once

#include <QDoubleSpinBox>

namespace lab {

// A spin box for numbers with decimals that also takes a point for the
// decimal separator where the locale writes another (a comma, as in Russian)
// and has no point for grouping: typed "2.5" is 2,5 there, not 25.
class DecimalSpinBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    using QDoubleSpinBox::QDoubleSpinBox;

    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;

private:
    // text with every point made the locale's decimal separator, where the point is none of the locale's.
    QString WithLocalePoint(const QString& text) const;
};

}  // namespace lab
