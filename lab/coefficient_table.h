#pragma once

#include <QList>
#include <QPointer>
#include <QTableView>

#include "lab/shortcut_row.h"

namespace lab {

class CoefficientModel;

// The coefficient table, sortable by any column; Ctrl+C copies the selected
// rows, in the order shown, as tab-separated text for a spreadsheet of the
// locale, under the exported table's header row with the note and the switch. The arrow keys walk the cells; Tab and
// Shift+Tab leave the table. Space asks to mute the selected rows' harmonics (with none selected it is the window's, as
// everywhere), S to solo them; F2 or a double click edits an amplitude or a phase.
class CoefficientTable : public QTableView {
    Q_OBJECT

public:
    explicit CoefficientTable(CoefficientModel* model, QWidget* parent = nullptr);

    // The keys it takes while it has the focus, for Help → Keyboard Shortcuts.
    static QList<ShortcutRow> KeyRows();

    // The selected rows as they would be copied, the header row first; empty without a selection.
    QString SelectedText() const;
    void CopySelection() const;
    // The harmonics of the selected rows, in the order shown.
    QList<int> SelectedHarmonics() const;
    // What the table holds and which rows make the rebuild, in a sentence.
    QString Caption() const;
    // The width that shows every column whole, frame and scroll bar included.
    int FullWidth() const;

signals:
    void captionChanged(const QString& caption);
    void muteRequested(const QList<int>& harmonics);
    void soloRequested(const QList<int>& harmonics);
    // An amplitude or a phase typed in could not be used; the editor stays open.
    void editRefused(const QString& reason);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitColumns();
    void UpdateCaption();

    QPointer<CoefficientModel> model_;  // the window may delete it first
};

}  // namespace lab
