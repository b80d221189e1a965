/*
 * Opens the help windows over the main one. The guide and the key list are modeless and go through
 * Raise, which serves a new, a hidden and a covered dialog alike, while About is a message box
 * that returns once it is closed.
 */
#include "lab/help_windows.h"

#include <QApplication>
#include <QMessageBox>

#include "lab/guide_dialog.h"
#include "lab/shortcuts_dialog.h"

namespace lab {

namespace {

void Raise(QWidget* dialog)
{
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace

HelpWindows::HelpWindows(QWidget* window) : QObject(window), window_(window) {}

void HelpWindows::ShowGuide()
{
    if (guide_ == nullptr)
        guide_ = new GuideDialog(window_);
    Raise(guide_);
}

void HelpWindows::ShowShortcuts()
{
    // Made anew each time it opens: the keys are read from the actions as they stand.
    if (shortcuts_ == nullptr) {
        shortcuts_ = new ShortcutsDialog(window_);
        // Closing deletes the dialog and the QPointer then turns null by itself, which is what
        // makes the next call build a new one. While it is open, a further call only raises it.
        shortcuts_->setAttribute(Qt::WA_DeleteOnClose);
    }
    Raise(shortcuts_);
}

void HelpWindows::ShowAbout()
{
    QMessageBox::about(window_, tr("About harmonics-lab"),
                       tr("<p><b>harmonics-lab</b> %1</p>"
                          "<p>Drag along a recording and watch its spectrum, its rebuild from N sinusoids "
                          "and the error of that rebuild change as you go.</p>")
                           .arg(QApplication::applicationVersion()));
}

}  // namespace lab
