#pragma once

#include <optional>

#include <QPen>
#include <QString>

namespace lab {

// The keyboard's mark on the spectrum and the error curve: a harmonic, or an N, from 1 to the highest.

inline constexpr int MarkPenWidth = 2;

// Where a key moves the mark from marked: Left and Right by one, Page Up and Page Down by a
// page, Home and End to the first and the highest; none for any other key. Not clamped:
// the view keeps the mark in its range.
std::optional<int> SteppedMark(int key, int marked);

// The keys SteppedMark takes, as the system writes them.
QString MarkKeyNames();

// The mark's outline, in the colour of the plots' focus frame.
QPen MarkPen();

}  // namespace lab
