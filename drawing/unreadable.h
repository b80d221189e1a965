#pragma once

#include <QPainter>
#include <QRect>

#include "drawing/style.h"

namespace drawing {

// Part of a plot's area over frames that could not be read (a file cut
// short): hatched in UnreadableColor, with "unreadable" written across it
// where the word fits, so that it reads as missing rather than as silence.
void PaintUnreadable(QPainter& painter, const QRect& region, const PlotStyle& style);

}  // namespace drawing
