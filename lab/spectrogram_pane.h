#pragma once

#include <QWidget>

class QSpinBox;

namespace lab {

class HarmonicZoomBar;
class SpectrogramView;

// The spectrogram under its zoom bar, which also sets how many decibels below
// the loudest cell the colours reach (as harmonics-cli spectrogram --range).
class SpectrogramPane : public QWidget {
    Q_OBJECT

public:
    static constexpr int FewestDecibels = 20;
    static constexpr int MostDecibels = 200;
    static constexpr int DecibelStep = 10;

    explicit SpectrogramPane(SpectrogramView* view, QWidget* parent = nullptr);

    SpectrogramView* View() const { return view_; }
    HarmonicZoomBar* ZoomBar() const { return bar_; }
    QSpinBox* RangeSpinBox() const { return range_; }

private:
    SpectrogramView* view_;
    HarmonicZoomBar* bar_;
    QSpinBox* range_;
};

}  // namespace lab
