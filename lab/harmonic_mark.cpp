/*
 * Maps navigation keys to a new place for the keyboard's mark and supplies the key names and the
 * pen that go with it. SteppedMark and MarkKeyNames each list the keys, so a key added to one
 * belongs in the other.
 */
#include "lab/harmonic_mark.h"

#include "analysis/constants.h"
#include "lab/plot_view.h"
#include "lab/shortcut_row.h"

namespace lab {

namespace {

constexpr int PageStep = 10;  // marks per Page Up/Page Down

}  // namespace

std::optional<int> SteppedMark(int key, int marked)
{
    switch (key) {
    case Qt::Key_Left:
        return marked - 1;
    case Qt::Key_Right:
        return marked + 1;
    // May leave the range: from 5 this gives -5, which the caller has to bring back.
    case Qt::Key_PageUp:
        return marked - PageStep;
    case Qt::Key_PageDown:
        return marked + PageStep;
    case Qt::Key_Home:
        return 1;
    case Qt::Key_End:
        return analysis::HighestHarmonic;
    default:
        return std::nullopt;
    }
}

QString MarkKeyNames()
{
    return KeyNames({Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End});
}

QPen MarkPen()
{
    QPen pen{QColor(KeyboardMarkColor)};
    pen.setWidth(MarkPenWidth);
    return pen;
}

}  // namespace lab
