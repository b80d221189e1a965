/*
 * Rewrites points in the typed text before QDoubleSpinBox checks or repairs it.
 */
#include "lab/decimal_spin_box.h"

namespace lab {

QString DecimalSpinBox::WithLocalePoint(const QString& text) const
{
    const QString point = QStringLiteral(".");
    const QLocale& shown = locale();
    // Where the point groups digits, as in German, 1.234 means 1234 and must stay as typed.
    if (shown.decimalPoint() == point || shown.groupSeparator() == point)
        return text;
    QString local = text;
    local.replace(point, shown.decimalPoint());
    return local;
}

QValidator::State DecimalSpinBox::validate(QString& text, int& pos) const
{
    text = WithLocalePoint(text);
    return QDoubleSpinBox::validate(text, pos);
}

void DecimalSpinBox::fixup(QString& text) const
{
    text = WithLocalePoint(text);
    QDoubleSpinBox::fixup(text);
}

}  // namespace lab
