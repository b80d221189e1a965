#pragma once

#include <QWidget>

#include "document/harmonic_span.h"

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace lab {

// The row above a view with a harmonic axis: which harmonics it shows, and
// two buttons, "1–16" and "All", that show those; a button is checked while
// its harmonics are the ones shown. It holds no state beyond what it shows:
// it asks (spanRequested) and is told (ShowSpan).
class HarmonicZoomBar : public QWidget {
    Q_OBJECT

public:
    explicit HarmonicZoomBar(QWidget* parent = nullptr);

    void ShowSpan(const document::HarmonicSpan& span);
    QToolButton* FirstSixteenButton() const { return firstSixteen_; }
    QToolButton* AllButton() const { return all_; }
    QLabel* SpanLabel() const { return shown_; }
    // Where a pane adds its own controls, after the buttons.
    QHBoxLayout* Row() const { return row_; }

signals:
    void spanRequested(const document::HarmonicSpan& span);

private:
    QHBoxLayout* row_;
    QLabel* shown_;
    QToolButton* firstSixteen_;
    QToolButton* all_;
};

}  // namespace lab
