#pragma once

#include <QEvent>
#include <QKeyEvent>

namespace lab {

// Whether a number field keeps key from the window's shortcuts: what types or
// edits a number (digits, signs, separators, the moves and deletes of a line,
// copy, paste, cut, undo, select all). Everything else is the window's even
// while the field has the focus: Space switches source and rebuild, and
// Ctrl+E or Ctrl+D reach their actions rather than the line's own bindings.
bool NumberFieldKeeps(const QKeyEvent& key);

// A spin box (Box: QSpinBox, QDoubleSpinBox) whose keys are those of a
// number: digits typed into it are entered, never taken by a harmonic key.
template <class Box>
class NumberField : public Box {
public:
    using Box::Box;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && !NumberFieldKeeps(*static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return true;
        }
        return Box::event(event);
    }
};

}  // namespace lab
