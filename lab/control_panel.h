#pragma once

#include <cstdint>

#include <QWidget>

#include "analysis/sweep.h"

class QAction;
class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;
class QToolButton;

namespace lab {

// The row of controls: N (slider and spin box), the order, the channel, the
// start frame with its time, and the loudest-stretch button. It holds no state
// of its own beyond what it shows: it reports what the user changes, and the
// window tells it what to show (without being told back).
class ControlPanel : public QWidget {
    Q_OBJECT

public:
    explicit ControlPanel(QAction* loudestStretch, QWidget* parent = nullptr);

    void SetN(int n);
    void SetOrder(analysis::Order order);
    // channels of the open file; current is 1-based or audio::MixChannel.
    void SetChannels(int channels, int current);
    void SetChannel(int current);
    // Starts 0..lastStart; rate turns a start into seconds.
    void SetStartRange(std::int64_t lastStart, int rate);
    void SetStart(std::int64_t start);

    QSpinBox* NSpinBox() const { return nSpin_; }
    QSlider* NSlider() const { return nSlider_; }
    QComboBox* OrderBox() const { return orderBox_; }
    QComboBox* ChannelBox() const { return channelBox_; }
    QSpinBox* StartSpinBox() const { return startSpin_; }
    QToolButton* LoudestButton() const { return loudest_; }

signals:
    void nChanged(int n);
    void orderChanged(analysis::Order order);
    void channelChanged(int channel);
    void startChanged(std::int64_t start);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();
    void ShowStartTime();
    void OnNSpin(int n);
    void OnOrderIndex(int index);
    void OnChannelIndex(int index);
    void OnStartSpin(int start);

    QLabel* nLabel_ = nullptr;
    QSlider* nSlider_ = nullptr;
    QSpinBox* nSpin_ = nullptr;
    QLabel* orderLabel_ = nullptr;
    QComboBox* orderBox_ = nullptr;
    QLabel* channelLabel_ = nullptr;
    QComboBox* channelBox_ = nullptr;
    QLabel* startLabel_ = nullptr;
    QSpinBox* startSpin_ = nullptr;
    QLabel* startTime_ = nullptr;
    QToolButton* loudest_ = nullptr;
    int rate_ = 0;
};

}  // namespace lab
