/*
 * Lays out a row of controls for choosing where the samples come from and shaping the built-in
 * wave, and turns them into a WaveParameters value and back. The controls are the only state. A
 * change by the user runs through OnWaveEdited, which refreshes the enabled boxes and reports the
 * whole wave; a change by the program comes in through SetSource, which blocks the controls'
 * signals so that nothing is reported back. Enum values travel as item data of the combo boxes, so
 * both directions look items up by value and not by position.
 */
#include "lab/source_panel.h"

#include <cmath>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include "lab/decimal_spin_box.h"
#include "lab/number_field.h"

namespace lab {

namespace {

// QDoubleSpinBox rounds its bounds to the decimals it shows, so this goes with FewestCycles: at
// two decimals 0.001 would become 0.00 and the box would accept zero cycles.
constexpr int CyclesDecimals = 3;
constexpr double FewestCycles = 0.001;  // the least step above 0 the box shows
constexpr int PhaseDecimals = 2;
// Degrees either way: ten turns, room to type in, and every phase is a whole
// number of turns from one inside it.
constexpr double WidestPhase = 3600.0;
// With three decimals, 0.001 and 0.999 are the outermost values the box can hold strictly between
// 0 and 1. The bounds keep both the high and the low part of a period from vanishing, and must
// move if the decimals do.
constexpr int DutyDecimals = 3;
constexpr double DutyStep = 0.05;
constexpr double LeastDuty = 0.001;
constexpr double MostDuty = 0.999;

// A free function has no translation context of its own, so the titles borrow SourcePanel's. There
// is no default case, which lets a compiler warn when a shape is added without a title; such a
// shape would get an empty string.
QString WaveTitle(analysis::WaveShape shape)
{
    switch (shape) {
    case analysis::WaveShape::Sine:
        return SourcePanel::tr("sine");
    case analysis::WaveShape::Cosine:
        return SourcePanel::tr("cosine");
    case analysis::WaveShape::Square:
        return SourcePanel::tr("square");
    case analysis::WaveShape::Sawtooth:
        return SourcePanel::tr("sawtooth");
    case analysis::WaveShape::Triangle:
        return SourcePanel::tr("triangle");
    case analysis::WaveShape::Noise:
        return SourcePanel::tr("noise");
    }
    return {};
}

// A label for control, named like it for screen readers.
QLabel* LabelFor(QWidget* control, const QString& text, const QString& accessibleName)
{
    // The label shares the control's parent, so the control must already have one; here that is
    // the panel, which then owns both.
    auto* label = new QLabel(text, control->parentWidget());
    label->setBuddy(control);
    control->setAccessibleName(accessibleName);
    return label;
}

}  // namespace

// Fills the lists and sets the limits first, then shows the default wave, and connects the signals
// last, so building the panel reports no change.
SourcePanel::SourcePanel(QWidget* parent)
    : QWidget(parent),
      source_(new QComboBox(this)),
      shape_(new QComboBox(this)),
      cycles_(new NumberField<DecimalSpinBox>(this)),
      amplitude_(new NumberField<QSpinBox>(this)),
      phase_(new NumberField<DecimalSpinBox>(this)),
      duty_(new NumberField<DecimalSpinBox>(this)),
      seed_(new NumberField<QDoubleSpinBox>(this))
{
    // The kind is stored with the item and read back through itemData and findData, so entries can
    // be reordered without touching the code that uses them.
    source_->addItem(tr("File"), static_cast<int>(document::SourceKind::File));
    source_->addItem(tr("Wave"), static_cast<int>(document::SourceKind::Wave));
    source_->addItem(tr("Drawn"), static_cast<int>(document::SourceKind::Drawn));
    source_->setToolTip(tr("Where the 640 samples come from: the file's stretch, a built-in wave or your drawing"));
    source_->setWhatsThis(
        tr("<p><b>Source</b>: File analyses the stretch of the open file; Wave a built-in wave made "
           "from the settings beside it; Drawn the samples you draw on the signal (Edit → Draw). "
           "Moving the stretch or opening a file makes the file the source again.</p>"));
    for (analysis::WaveShape shape : analysis::AllWaveShapes)
        shape_->addItem(WaveTitle(shape), static_cast<int>(shape));
    shape_->setToolTip(tr("The built-in wave: sine, cosine, square, sawtooth, triangle or noise"));
    shape_->setWhatsThis(
        tr("<p><b>Wave</b>: the shape made over the 640 samples, exactly as harmonics-cli --wave "
           "makes it. Its rate is the open file's, or 44100 Hz.</p>"));

    const analysis::WaveParameters defaults;
    cycles_->setDecimals(CyclesDecimals);
    cycles_->setRange(FewestCycles, analysis::MaxCycles);
    cycles_->setToolTip(tr("Periods over the 640 samples, not only whole ones"));
    cycles_->setWhatsThis(
        tr("<p><b>Cycles</b>: how many periods of the wave fit in the 640 samples. A whole number "
           "puts all of it on harmonic multiples of that number; any other leaves a jump where the "
           "series repeats the block.</p>"));
    amplitude_->setToolTip(tr("The wave's peak value, 1 to 32767"));
    amplitude_->setWhatsThis(tr("<p><b>Amplitude</b>: the wave's peak, in 16-bit sample values.</p>"));
    // The limits come from the analysis constants, but the figures in the tooltip are plain text
    // and do not follow them.
    amplitude_->setRange(analysis::MinWaveAmplitude, analysis::MaxWaveAmplitude);
    phase_->setDecimals(PhaseDecimals);
    phase_->setRange(-WidestPhase, WidestPhase);
    phase_->setSuffix(QStringLiteral("°"));
    phase_->setToolTip(tr("Where in its period the wave starts, in degrees"));
    phase_->setWhatsThis(
        tr("<p><b>Phase</b>: the angle at which the wave's first sample is taken; 360° "
           "is a whole period.</p>"));
    duty_->setDecimals(DutyDecimals);
    duty_->setRange(LeastDuty, MostDuty);
    duty_->setSingleStep(DutyStep);
    duty_->setToolTip(tr("The part of each period a square wave spends at +amplitude"));
    duty_->setWhatsThis(
        tr("<p><b>Duty</b>: for a square wave, the fraction of each period spent high; "
           "0.5 makes it symmetric.</p>"));
    // A QSpinBox holds an int and would end at 2147483647, short of the largest seed, so a double
    // box without decimals stands in for it.
    seed_->setDecimals(0);
    seed_->setRange(0, static_cast<double>(analysis::MaxSeed));
    seed_->setToolTip(tr("The noise generator's seed (std::mt19937)"));
    seed_->setWhatsThis(
        tr("<p><b>Seed</b>: the same seed makes the same noise, here and in "
           "harmonics-cli --wave noise.</p>"));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(LabelFor(source_, tr("Source:"), tr("Source")));
    layout->addWidget(source_);
    layout->addWidget(LabelFor(shape_, tr("Wave:"), tr("Wave")));
    layout->addWidget(shape_);
    layout->addWidget(LabelFor(cycles_, tr("Cycles:"), tr("Cycles")));
    layout->addWidget(cycles_);
    layout->addWidget(LabelFor(amplitude_, tr("Amplitude:"), tr("Amplitude")));
    layout->addWidget(amplitude_);
    layout->addWidget(LabelFor(phase_, tr("Phase:"), tr("Phase")));
    layout->addWidget(phase_);
    layout->addWidget(LabelFor(duty_, tr("Duty:"), tr("Duty")));
    layout->addWidget(duty_);
    layout->addWidget(LabelFor(seed_, tr("Seed:"), tr("Seed")));
    layout->addWidget(seed_);
    layout->addStretch();

    // Also runs EnableParameters, so the boxes match the default shape from the start.
    SetSource(document::SourceKind::File, defaults);

    // QComboBox::activated comes only from the user, not from setCurrentIndex. It also comes when
    // the entry already shown is picked again, so a receiver can be told of the kind it already
    // has.
    connect(source_, &QComboBox::activated, this, [this](int index) {
        emit sourceChanged(static_cast<document::SourceKind>(source_->itemData(index).toInt()));
    });
    connect(shape_, &QComboBox::activated, this, &SourcePanel::OnWaveEdited);
    // Unlike activated, valueChanged also follows a setValue made by the program, which is why
    // SetSource has to block these boxes.
    for (QDoubleSpinBox* box : {cycles_, phase_, duty_, seed_})
        connect(box, &QDoubleSpinBox::valueChanged, this, &SourcePanel::OnWaveEdited);
    connect(amplitude_, &QSpinBox::valueChanged, this, &SourcePanel::OnWaveEdited);
}

// Reads each value as its box holds it, rounded to the box's decimals: cycles set to 2.0004 come
// back as 2.0. Parameters the shape does not use are included too.
analysis::WaveParameters SourcePanel::Wave() const
{
    analysis::WaveParameters wave;
    wave.shape = static_cast<analysis::WaveShape>(shape_->currentData().toInt());
    wave.cycles = cycles_->value();
    wave.amplitude = amplitude_->value();
    wave.phaseDeg = phase_->value();
    wave.duty = duty_->value();
    // The box gives a double; rounding to the nearest integer, instead of truncating, keeps a
    // value a hair below a whole number from losing one.
    wave.seed = static_cast<std::int64_t>(std::llround(seed_->value()));
    return wave;
}

void SourcePanel::SetSource(document::SourceKind kind, const analysis::WaveParameters& wave)
{
    // The blockers last until the method returns. Without them each setValue would report a
    // half-updated wave: going from 2 cycles at amplitude 1000 to 5 at 2000 would first announce 5
    // cycles at 1000.
    const QSignalBlocker blockers[] = {QSignalBlocker(source_),    QSignalBlocker(shape_), QSignalBlocker(cycles_),
                                       QSignalBlocker(amplitude_), QSignalBlocker(phase_), QSignalBlocker(duty_),
                                       QSignalBlocker(seed_)};
    // findData gives -1 for a kind not in the list, which would leave the box without a selection,
    // so a new kind needs its entry in the constructor.
    source_->setCurrentIndex(source_->findData(static_cast<int>(kind)));
    shape_->setCurrentIndex(shape_->findData(static_cast<int>(wave.shape)));
    // Only what differs: a box being typed in keeps its text and cursor.
    const analysis::WaveParameters shown = Wave();
    if (shown.cycles != wave.cycles)
        cycles_->setValue(wave.cycles);
    if (shown.amplitude != wave.amplitude)
        amplitude_->setValue(wave.amplitude);
    if (shown.phaseDeg != wave.phaseDeg)
        phase_->setValue(wave.phaseDeg);
    if (shown.duty != wave.duty)
        duty_->setValue(wave.duty);
    if (shown.seed != wave.seed)
        seed_->setValue(static_cast<double>(wave.seed));
    // Blocked signals also keep OnWaveEdited from running, so the enabled state has to be brought
    // up to date here.
    EnableParameters();
}

// Depends on the shape alone, not on the chosen source. A disabled box keeps its value, so
// switching to another shape and back finds the earlier setting. Amplitude is left enabled for
// every shape.
void SourcePanel::EnableParameters()
{
    const auto shape = static_cast<analysis::WaveShape>(shape_->currentData().toInt());
    cycles_->setEnabled(analysis::UsesCycles(shape));
    phase_->setEnabled(analysis::UsesPhase(shape));
    duty_->setEnabled(analysis::UsesDuty(shape));
    seed_->setEnabled(analysis::UsesSeed(shape));
}

// Serves the shape box and all the number boxes, so it ignores which one changed and sends the
// complete wave. The boxes are enabled first, so that a receiver of waveChanged finds the panel
// already consistent.
void SourcePanel::OnWaveEdited()
{
    EnableParameters();
    emit waveChanged(Wave());
}

}  // namespace lab
