#pragma once

#include <QWidget>

#include "analysis/wave.h"
#include "document/session.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

namespace lab {

// Where the 640 samples come from (a file, a built-in wave, a drawing) and the
// wave's parameters. It holds no state beyond what it shows: it reports what
// the user changes, and the window tells it what to show (without being told back).
class SourcePanel : public QWidget {
    Q_OBJECT

public:
    explicit SourcePanel(QWidget* parent = nullptr);

    void SetSource(document::SourceKind kind, const analysis::WaveParameters& wave);

    QComboBox* SourceBox() const { return source_; }
    QComboBox* WaveBox() const { return shape_; }
    QDoubleSpinBox* CyclesSpinBox() const { return cycles_; }
    QSpinBox* AmplitudeSpinBox() const { return amplitude_; }
    QDoubleSpinBox* PhaseSpinBox() const { return phase_; }
    QDoubleSpinBox* DutySpinBox() const { return duty_; }
    QDoubleSpinBox* SeedSpinBox() const { return seed_; }

    // The wave the controls show.
    analysis::WaveParameters Wave() const;

signals:
    void sourceChanged(document::SourceKind kind);
    void waveChanged(const analysis::WaveParameters& wave);

private:
    void EnableParameters();
    void OnWaveEdited();

    QComboBox* source_ = nullptr;
    QComboBox* shape_ = nullptr;
    QDoubleSpinBox* cycles_ = nullptr;
    QSpinBox* amplitude_ = nullptr;
    QDoubleSpinBox* phase_ = nullptr;
    QDoubleSpinBox* duty_ = nullptr;
    QDoubleSpinBox* seed_ = nullptr;  // a double holds every seed 0..4294967295 exactly
};

}  // namespace lab
