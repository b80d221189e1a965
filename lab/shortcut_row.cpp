/*
 * Joins key sequences into one display string, in the order given; an empty list gives an empty
 * string.
 */
#include "lab/shortcut_row.h"

#include <QStringList>

namespace lab {

QString KeyNames(std::initializer_list<QKeySequence> keys)
{
    QStringList names;
    for (const QKeySequence& key : keys)
        names << key.toString(QKeySequence::NativeText);
    return names.join(QStringLiteral(", "));
}

}  // namespace lab
