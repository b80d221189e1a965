#pragma once

#include <QSlider>

namespace lab {

// The volume of what plays, 0..PlaybackController::VolumeSteps, on the sound tool bar.
class VolumeSlider : public QSlider {
    Q_OBJECT

public:
    explicit VolumeSlider(QWidget* parent = nullptr);
};

}  // namespace lab
