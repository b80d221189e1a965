#include "lab/shape_actions.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include "lab/session_controller.h"

namespace lab {

namespace {

// Harmonic h (1..10) is on key h, 10 on 0.
Qt::Key KeyOf(int harmonic)
{
    return harmonic == ShapeActions::KeyedHarmonics ? Qt::Key_0 : static_cast<Qt::Key>(Qt::Key_0 + harmonic);
}

}  // namespace

ShapeActions::ShapeActions(SessionController* controller, QMainWindow* window)
    : QObject(window), controller_(controller)
{
    draw = new QAction(tr("&Draw"), window);
    draw->setCheckable(true);
    draw->setToolTip(tr("Press and drag on the signal to set its samples; Esc or this button leaves drawing"));
    undo = new QAction(tr("&Undo Stroke"), window);
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo = new QAction(tr("&Redo Stroke"), window);
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    clearDrawing = new QAction(tr("&Clear Drawing"), window);
    clearDrawing->setToolTip(tr("Set all 640 samples to zero"));
    resetEdits = new QAction(tr("Reset &Edits"), window);
    resetEdits->setToolTip(tr("Give every harmonic its analysed amplitude and phase again"));
    saveSignal = new QAction(tr("Save Si&gnal As…"), window);
    saveSignal->setToolTip(tr("Write the 640 samples as a mono 16-bit WAV at the rate in use"));
    periodicExtension = new QAction(tr("Periodic E&xtension"), window);
    periodicExtension->setCheckable(true);
    periodicExtension->setToolTip(
        tr("Show the 640 samples repeated, as the series describes them, and the jump where they meet"));

    connect(undo, &QAction::triggered, controller, &SessionController::UndoDrawing);
    connect(redo, &QAction::triggered, controller, &SessionController::RedoDrawing);
    connect(clearDrawing, &QAction::triggered, controller, &SessionController::ClearDrawing);
    connect(resetEdits, &QAction::triggered, controller, &SessionController::ResetEdits);

    // The keys of the views and the table (see AddHarmonicKeys): typed into a
    // number field or an edit of the table, digits are digits.
    for (int h = 1; h <= KeyedHarmonics; ++h) {
        QAction* muteKey = new QAction(tr("Mute or Unmute Harmonic %1").arg(h), window);
        muteKey->setShortcut(QKeySequence(KeyOf(h)));
        connect(muteKey, &QAction::triggered, controller,
                [controller, h] { controller->SwitchHarmonics({h}, SessionController::Switch::Mute); });
        QAction* soloKey = new QAction(tr("Solo or Unsolo Harmonic %1").arg(h), window);
        soloKey->setShortcut(QKeySequence(Qt::SHIFT | KeyOf(h)));
        connect(soloKey, &QAction::triggered, controller,
                [controller, h] { controller->SwitchHarmonics({h}, SessionController::Switch::Solo); });
        muteKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        soloKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        mute[static_cast<std::size_t>(h - 1)] = muteKey;
        solo[static_cast<std::size_t>(h - 1)] = soloKey;
    }
    ShowState();
}

void ShapeActions::AddHarmonicKeys(QWidget* widget) const
{
    for (std::size_t i = 0; i < KeyedHarmonics; ++i) {
        widget->addAction(mute[i]);
        widget->addAction(solo[i]);
    }
}

void ShapeActions::FillEditMenu(QMenu* menu) const
{
    menu->addAction(undo);
    menu->addAction(redo);
    menu->addSeparator();
    menu->addAction(draw);
    menu->addAction(clearDrawing);
    menu->addSeparator();
    menu->addAction(resetEdits);
}

void ShapeActions::ShowState()
{
    const document::Session& state = controller_->State();
    undo->setEnabled(controller_->Document().Drawing().CanUndo());
    redo->setEnabled(controller_->Document().Drawing().CanRedo());
    resetEdits->setEnabled(state.Shaping().HasEdits());
    saveSignal->setEnabled(state.IsOpen());
}

}  // namespace lab
