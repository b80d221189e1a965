#pragma once

#include <QWidget>

namespace lab {

class HarmonicZoomBar;
class SpectrumView;

// The spectrum under its zoom bar: the buttons show harmonics 1..16 or all of
// them, and the bar says which the view shows however it was zoomed.
class SpectrumPane : public QWidget {
    Q_OBJECT

public:
    explicit SpectrumPane(SpectrumView* view, QWidget* parent = nullptr);

    SpectrumView* View() const { return view_; }
    HarmonicZoomBar* ZoomBar() const { return bar_; }

private:
    SpectrumView* view_;
    HarmonicZoomBar* bar_;
};

}  // namespace lab
