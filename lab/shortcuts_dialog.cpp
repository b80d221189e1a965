/*
 * Fills a two-column table with the keyboard shortcuts of a window. ShortcutRows collects them
 * from the window's QAction objects, and ViewKeyRows appends the lists that the views and the
 * table declare for themselves. The rows are read once, in the constructor, so a shortcut changed
 * later does not show in a dialog that already exists.
 */
#include "lab/shortcuts_dialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QSet>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "lab/coefficient_table.h"
#include "lab/error_curve_view.h"
#include "lab/overview_view.h"
#include "lab/signal_view.h"
#include "lab/spectrum_view.h"

namespace lab {

namespace {

constexpr QSize DialogSize{520, 560};

// "Export &Picture…" → "Export Picture"; "&&" is a written ampersand.
QString PlainCommand(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the marker and takes the character after it unseen, so "A && B" becomes "A & B"
        // rather than losing both signs. A lone "&" at the very end has nothing to mark and is
        // kept.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    // Only the single ellipsis character is cut; three separate dots would stay.
    if (plain.endsWith(u'…'))
        plain.chop(1);
    return plain;
}

}  // namespace

QList<ShortcutRow> ShortcutRows(const QWidget& window)
{
    QList<ShortcutRow> rows;
    QSet<const QAction*> seen;
    // The search is recursive, so actions owned by nested widgets and menus are found too.
    for (const QAction* action : window.findChildren<QAction*>()) {
        // An action without keys has nothing to list, and one without text would give a row with
        // no command.
        if (action->shortcuts().isEmpty() || action->text().isEmpty() || seen.contains(action))
            continue;
        seen.insert(action);
        QStringList keys;
        for (const QKeySequence& key : action->shortcuts())
            keys << key.toString(QKeySequence::NativeText);
        rows.push_back({PlainCommand(action->text()), keys.join(QStringLiteral(", "))});
    }
    return rows;
}

QList<ShortcutRow> ViewKeyRows()
{
    QList<ShortcutRow> rows;
    for (const QList<ShortcutRow>& view : {OverviewView::KeyRows(), SignalView::KeyRows(), SpectrumView::KeyRows(),
                                           ErrorCurveView::KeyRows(), CoefficientTable::KeyRows()})
        rows += view;
    return rows;
}

ShortcutsDialog::ShortcutsDialog(QWidget* window) : QDialog(window), table_(new QTreeWidget(this))
{
    setWindowTitle(tr("Keyboard Shortcuts — harmonics-lab"));
    table_->setAccessibleName(tr("Keyboard shortcuts"));
    table_->setHeaderLabels({tr("Command"), tr("Keys")});
    table_->setRootIsDecorated(false);
    table_->setAlternatingRowColors(true);
    // The tree takes ownership of the items added to it.
    for (const ShortcutRow& row : ShortcutRows(*window) + ViewKeyRows())
        table_->addTopLevelItem(new QTreeWidgetItem(QStringList{row.command, row.keys}));
    table_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role in a button box, so pressing it arrives as rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(buttons);
    resize(DialogSize);
}

}  // namespace lab
