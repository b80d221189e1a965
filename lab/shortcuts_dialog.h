#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "lab/shortcut_row.h"

class QTreeWidget;

namespace lab {

// Every command of window that has a key, in the order they were made: read
// from the actions themselves, so the list cannot fall behind the keys.
QList<ShortcutRow> ShortcutRows(const QWidget& window);

// The keys a view or the table takes while it has the focus (no action has
// them), each view's own list.
QList<ShortcutRow> ViewKeyRows();

// Help → Keyboard Shortcuts: ShortcutRows, then ViewKeyRows, in a table.
class ShortcutsDialog : public QDialog {
    Q_OBJECT

public:
    explicit ShortcutsDialog(QWidget* window);

    QTreeWidget* Table() const { return table_; }

private:
    QTreeWidget* table_;
};

}  // namespace lab
