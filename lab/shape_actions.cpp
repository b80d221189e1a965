/*
 * Builds the drawing, editing and harmonic-key actions once, as children of the window, and wires
 * most of them straight to the controller. Draw, Save Signal As and Periodic Extension get no
 * connection here; their users fetch them through Action and connect them. The harmonic keys stay
 * silent until AddHarmonicKeys has put them on a widget. ShowState has to be called again after a
 * change of the document, since nothing here listens for one.
 */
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
    // Digit keys have consecutive codes, so harmonic 3 gives Key_0 + 3, which is Key_3. Harmonic
    // 10 needs its own case, as Key_0 + 10 is the colon key.
    return harmonic == ShapeActions::KeyedHarmonics ? Qt::Key_0 : static_cast<Qt::Key>(Qt::Key_0 + harmonic);
}

}  // namespace

ShapeActions::ShapeActions(SessionController* controller, QMainWindow* window)
    : QObject(window), controller_(controller)
{
    draw_ = new QAction(tr("&Draw"), window);
    draw_->setCheckable(true);
    draw_->setToolTip(tr("Press and drag on the signal to set its samples; Esc or this button leaves drawing"));
    undo_ = new QAction(tr("&Undo Stroke"), window);
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_ = new QAction(tr("&Redo Stroke"), window);
    redo_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    clearDrawing_ = new QAction(tr("&Clear Drawing"), window);
    clearDrawing_->setToolTip(tr("Set all 640 samples to zero"));
    resetEdits_ = new QAction(tr("Reset &Edits"), window);
    resetEdits_->setToolTip(tr("Give every harmonic its analysed amplitude and phase again"));
    saveSignal_ = new QAction(tr("Save Si&gnal As…"), window);
    saveSignal_->setToolTip(tr("Write the 640 samples as a mono 16-bit WAV at the rate in use"));
    periodicExtension_ = new QAction(tr("Periodic E&xtension"), window);
    periodicExtension_->setCheckable(true);
    periodicExtension_->setToolTip(
        tr("Show the 640 samples repeated, as the series describes them, and the jump where they meet"));

    connect(undo_, &QAction::triggered, controller, &SessionController::UndoDrawing);
    connect(redo_, &QAction::triggered, controller, &SessionController::RedoDrawing);
    connect(clearDrawing_, &QAction::triggered, controller, &SessionController::ClearDrawing);
    connect(resetEdits_, &QAction::triggered, controller, &SessionController::ResetEdits);

    // The keys of the views and the table (see AddHarmonicKeys): typed into a
    // number field or an edit of the table, digits are digits.
    for (int h = 1; h <= KeyedHarmonics; ++h) {
        QAction* muteKey = new QAction(tr("Mute or Unmute Harmonic %1").arg(h), window);
        muteKey->setShortcut(QKeySequence(KeyOf(h)));
        // h is captured by value, so each action keeps its own harmonic after the loop has moved
        // on.
        connect(muteKey, &QAction::triggered, controller,
                [controller, h] { controller->SwitchHarmonics({h}, SessionController::Switch::Mute); });
        QAction* soloKey = new QAction(tr("Solo or Unsolo Harmonic %1").arg(h), window);
        soloKey->setShortcut(QKeySequence(Qt::SHIFT | KeyOf(h)));
        connect(soloKey, &QAction::triggered, controller,
                [controller, h] { controller->SwitchHarmonics({h}, SessionController::Switch::Solo); });
        // With this context a key fires only while the focus is in a widget that carries the
        // action, or in a child of it. Having the window as parent does not count as carrying it,
        // so digits typed elsewhere are left alone.
        muteKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        soloKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Harmonics count from 1 and the arrays from 0: harmonic 1 is at index 0, harmonic 10 at
        // index 9.
        mute_[static_cast<std::size_t>(h - 1)] = muteKey;
        solo_[static_cast<std::size_t>(h - 1)] = soloKey;
    }
    // Comes last because it dereferences the actions made above.
    ShowState();
}

QAction* ShapeActions::Action(Id id) const
{
    switch (id) {
    case Id::Draw:
        return draw_;
    case Id::Undo:
        return undo_;
    case Id::Redo:
        return redo_;
    case Id::ClearDrawing:
        return clearDrawing_;
    case Id::ResetEdits:
        return resetEdits_;
    case Id::SaveSignal:
        return saveSignal_;
    case Id::PeriodicExtension:
        return periodicExtension_;
    }
    // Reached only by a value outside the enumeration; with no default label, compilers can warn
    // when a new Id lacks its case.
    return nullptr;
}

void ShapeActions::AddHarmonicKeys(QWidget* widget) const
{
    // The same action objects go on every widget passed in. Adding an action does not transfer
    // ownership, so the window still deletes them.
    for (std::size_t i = 0; i < KeyedHarmonics; ++i) {
        widget->addAction(mute_[i]);
        widget->addAction(solo_[i]);
    }
}

void ShapeActions::FillEditMenu(QMenu* menu) const
{
    menu->addAction(undo_);
    menu->addAction(redo_);
    menu->addSeparator();
    menu->addAction(draw_);
    menu->addAction(clearDrawing_);
    menu->addSeparator();
    menu->addAction(resetEdits_);
}

void ShapeActions::ShowState()
{
    const document::Session& state = controller_->State();
    // Undo and redo depend on the document's drawing history, the other two on the session state.
    // Draw, Clear Drawing and Periodic Extension are not touched and stay enabled.
    undo_->setEnabled(controller_->Document().Drawing().CanUndo());
    redo_->setEnabled(controller_->Document().Drawing().CanRedo());
    resetEdits_->setEnabled(state.Shaping().HasEdits());
    saveSignal_->setEnabled(state.IsOpen());
}

}  // namespace lab
