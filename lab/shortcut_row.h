#pragma once

#include <initializer_list>

#include <QKeySequence>
#include <QString>

namespace lab {

// One command that has keys: its name without mnemonics, and its keys as the
// system writes them.
struct ShortcutRow {
    QString command;
    QString keys;
    friend bool operator==(const ShortcutRow&, const ShortcutRow&) = default;
};

// Keys as the system writes them, comma-separated: "Left, Right".
QString KeyNames(std::initializer_list<QKeySequence> keys);

}  // namespace lab
