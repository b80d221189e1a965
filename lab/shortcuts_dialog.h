#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QTreeWidget;

namespace lab {

// One command that has keys: its name without mnemonics, and its keys as the
// system writes them.
struct ShortcutRow {
    QString command;
    QString keys;
    friend bool operator==(const ShortcutRow&, const ShortcutRow&) = default;
};

// Every command of window that has a key, in the order they were made: read
// from the actions themselves, so the list cannot fall behind the keys.
QList<ShortcutRow> ShortcutRows(const QWidget& window);

// Help → Keyboard Shortcuts: ShortcutRows in a table.
class ShortcutsDialog : public QDialog {
    Q_OBJECT

public:
    explicit ShortcutsDialog(QWidget* window);

    QTreeWidget* Table() const { return table_; }

private:
    QTreeWidget* table_;
};

}  // namespace lab
