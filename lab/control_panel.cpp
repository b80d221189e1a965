/*
 * Keeps a row of input widgets and the window in step in both directions. A user's change goes
 * through a widget's signal to one of the On... slots, which brings the related widgets up to date
 * and emits the panel's own signal. The Set... methods go the other way and block the widgets'
 * signals while they write, so a value set by the window is not reported back as a user's change.
 * Retranslate fills in the visible texts, at construction and again on a language change.
 */
#include "lab/control_panel.h"

#include <QAbstractItemView>
#include <algorithm>
#include <limits>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "audio/sound_file.h"
#include "document/session.h"
#include "drawing/figure.h"
#include "lab/number_field.h"
#include "lab/screen_number.h"

namespace lab {

namespace {

constexpr int SliderMinimumWidth = 160;
constexpr int SecondsDecimals = 3;
constexpr int SliderPageStep = 10;

// The index must agree with the item texts set in Retranslate and with the reverse mapping in
// OnOrderIndex: 0 is by harmonic, 1 by amplitude.
int OrderIndex(analysis::Order order)
{
    return order == analysis::Order::ByAmplitude ? 1 : 0;
}

// A spin box holds an int; a file longer than that (13 hours at 44.1 kHz) is
// reachable to that point through the spin box and beyond it through the overview.
int SpinValue(std::int64_t frames)
{
    // The minimum is taken in 64 bits before the cast, so 3,000,000,000 frames becomes
    // 2,147,483,647 and does not wrap to a negative number.
    return static_cast<int>(std::min<std::int64_t>(frames, std::numeric_limits<int>::max()));
}

}  // namespace

ControlPanel::ControlPanel(QAction* loudestStretch, QWidget* parent)
    : QWidget(parent),
      nLabel_(new QLabel(this)),
      nSlider_(new QSlider(Qt::Horizontal, this)),
      nSpin_(new NumberField<QSpinBox>(this)),
      orderLabel_(new QLabel(this)),
      orderBox_(new QComboBox(this)),
      channelLabel_(new QLabel(this)),
      channelBox_(new QComboBox(this)),
      startLabel_(new QLabel(this)),
      startSpin_(new NumberField<QSpinBox>(this)),
      startTime_(new QLabel(this))
{
    nSlider_->setRange(document::FirstN, document::LastN);
    nSlider_->setPageStep(SliderPageStep);
    nSlider_->setMinimumWidth(SliderMinimumWidth);
    nSpin_->setRange(document::FirstN, document::LastN);
    // The starting values are set before the signals are connected below, so building the panel
    // emits no nChanged.
    nSlider_->setValue(document::DefaultN);
    nSpin_->setValue(document::DefaultN);
    nLabel_->setBuddy(nSpin_);

    // Two nameless items hold the places; Retranslate can only rename items that exist.
    orderBox_->addItem(QString());
    orderBox_->addItem(QString());
    orderLabel_->setBuddy(orderBox_);
    channelLabel_->setBuddy(channelBox_);
    // Until SetStartRange is called, 0 is the only start that can be entered.
    startSpin_->setRange(0, 0);
    // One rule for numbers on screen: the locale's grouping, as in the table and the status line.
    startSpin_->setGroupSeparatorShown(true);
    startLabel_->setBuddy(startSpin_);
    // Room for five digits of seconds is reserved, so the row does not shift as the time grows
    // from 9.999 to 10.000.
    startTime_->setMinimumWidth(startTime_->fontMetrics().horizontalAdvance(QStringLiteral("00000.000 s")));

    loudest_ = new QToolButton(this);
    // The action supplies the button's text, tooltip and enabled state, and a click triggers it,
    // which is why Retranslate leaves this button out.
    loudest_->setDefaultAction(loudestStretch);
    loudest_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Reached by Tab like every other control (a tool button is left out by default).
    loudest_->setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(nLabel_);
    layout->addWidget(nSlider_, 1);
    layout->addWidget(nSpin_);
    layout->addSpacing(layout->spacing() * 2);
    layout->addWidget(orderLabel_);
    layout->addWidget(orderBox_);
    layout->addWidget(channelLabel_);
    layout->addWidget(channelBox_);
    layout->addSpacing(layout->spacing() * 2);
    layout->addWidget(startLabel_);
    layout->addWidget(startSpin_);
    layout->addWidget(startTime_);
    layout->addWidget(loudest_);

    // The slider only drives the spin box, so both ways of changing N meet in OnNSpin and nChanged
    // is emitted once for each change.
    connect(nSlider_, &QSlider::valueChanged, nSpin_, &QSpinBox::setValue);
    connect(nSpin_, &QSpinBox::valueChanged, this, &ControlPanel::OnNSpin);
    connect(orderBox_, &QComboBox::currentIndexChanged, this, &ControlPanel::OnOrderIndex);
    connect(channelBox_, &QComboBox::currentIndexChanged, this, &ControlPanel::OnChannelIndex);
    connect(startSpin_, &QSpinBox::valueChanged, this, &ControlPanel::OnStartSpin);
    Retranslate();
    ShowStartTime();
}

void ControlPanel::SetN(int n)
{
    // With both blocked, neither widget can update the other, so each is given the value itself.
    const QSignalBlocker spinBlocker(nSpin_);
    const QSignalBlocker sliderBlocker(nSlider_);
    nSpin_->setValue(n);
    nSlider_->setValue(n);
}

void ControlPanel::SetOrder(analysis::Order order)
{
    const QSignalBlocker blocker(orderBox_);
    orderBox_->setCurrentIndex(OrderIndex(order));
}

void ControlPanel::SetChannels(int channels, int current)
{
    // Clearing the box and adding the first item both move the current index, which would
    // otherwise be reported as a choice of channel.
    const QSignalBlocker blocker(channelBox_);
    channelBox_->clear();
    // Each item carries its channel number as data, apart from its index: with two channels,
    // indexes 0, 1 and 2 hold 1, 2 and MixChannel.
    for (int channel = 1; channel <= channels; ++channel)
        channelBox_->addItem(QString::number(channel), channel);
    channelBox_->addItem(tr("mix"), audio::MixChannel);
    // The blocker inside SetChannel restores the state it found, so the box stays blocked until
    // this method returns.
    SetChannel(current);
}

void ControlPanel::SetChannel(int current)
{
    const QSignalBlocker blocker(channelBox_);
    // findData gives -1 for a channel that is not in the list; the first item is then shown
    // instead of none.
    channelBox_->setCurrentIndex(std::max(0, channelBox_->findData(current)));
}

void ControlPanel::SetStartRange(std::int64_t lastStart, int rate)
{
    rate_ = rate;
    const QSignalBlocker blocker(startSpin_);
    // A narrower range pulls the value in silently: a start of 5000 becomes 3000 when lastStart is
    // 3000, and no startChanged follows. The time is refreshed by hand below because OnStartSpin
    // does not run.
    startSpin_->setRange(0, SpinValue(lastStart));
    ShowStartTime();
}

void ControlPanel::SetStart(std::int64_t start)
{
    const QSignalBlocker blocker(startSpin_);
    // The spin box limits the value to its range, so for a new file SetStartRange has to come
    // before SetStart.
    startSpin_->setValue(SpinValue(start));
    ShowStartTime();
}

void ControlPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

void ControlPanel::Retranslate()
{
    // Mnemonics: the window's menus take F, E, S, R, V, O and H (Ф, П, О, Т, В, З and С in Russian).
    nLabel_->setText(tr("&N:"));
    nSpin_->setAccessibleName(tr("N"));
    nSpin_->setToolTip(tr("Number of sinusoids in the rebuild, 1 to 320 (+ and - change it anywhere)"));
    nSpin_->setWhatsThis(
        tr("<p><b>N</b>: how many sinusoids the rebuild adds up, taken from the start of "
           "the order in use. + and - change it wherever the focus is.</p>"));
    nSlider_->setAccessibleName(tr("N slider"));
    // Copied from the spin box, so these two lines must stay after the ones that set its texts.
    nSlider_->setToolTip(nSpin_->toolTip());
    nSlider_->setWhatsThis(nSpin_->whatsThis());
    orderLabel_->setText(tr("Or&der:"));
    orderBox_->setItemText(0, drawing::OrderName(analysis::Order::ByHarmonic));
    orderBox_->setItemText(1, drawing::OrderName(analysis::Order::ByAmplitude));
    orderBox_->setAccessibleName(tr("Order"));
    orderBox_->view()->setAccessibleName(tr("Orders"));  // the open list, which can take the focus
    orderBox_->setToolTip(tr("Which sinusoids come first in the rebuild"));
    orderBox_->setWhatsThis(
        tr("<p><b>Order</b>: by harmonic, the rebuild from N sinusoids takes harmonics 1 "
           "to N; by amplitude, it takes the N loudest.</p>"));
    channelLabel_->setText(tr("&Channel:"));
    channelBox_->setAccessibleName(tr("Channel"));
    channelBox_->view()->setAccessibleName(tr("Channels"));
    channelBox_->setToolTip(tr("The channel analysed, or the mix of all channels"));
    channelBox_->setWhatsThis(
        tr("<p><b>Channel</b>: which channel of the file is analysed; mix is the "
           "mean of all channels.</p>"));
    // The box is empty until SetChannels has run, and findData then gives -1. The mix is looked up
    // by its data because its index depends on the number of channels.
    const int mixIndex = channelBox_->findData(audio::MixChannel);
    if (mixIndex >= 0)
        channelBox_->setItemText(mixIndex, tr("mix"));
    startLabel_->setText(tr("S&tart frame:"));
    startSpin_->setAccessibleName(tr("Start frame"));
    startSpin_->setToolTip(tr("First frame of the 640 analysed"));
    startSpin_->setWhatsThis(
        tr("<p><b>Start frame</b>: the first of the 640 frames analysed, the stretch; "
           "its time is shown beside it. The overview moves it too.</p>"));
    startTime_->setToolTip(tr("The start frame's time"));
    ShowStartTime();
}

void ControlPanel::ShowStartTime()
{
    // The rate is 0 until a range is set, and the check avoids dividing by it. At 44100 frames a
    // second, frame 66150 shows as 1.500 s.
    const double seconds = rate_ > 0 ? static_cast<double>(startSpin_->value()) / rate_ : 0.0;
    startTime_->setText(tr("%1 s").arg(ScreenNumber(seconds, SecondsDecimals)));
    startTime_->setAccessibleName(startTime_->text());
}

void ControlPanel::OnNSpin(int n)
{
    // When N was typed, the slider still has the old value; unblocked, moving it would send the
    // number back to the spin box.
    const QSignalBlocker blocker(nSlider_);
    nSlider_->setValue(n);
    emit nChanged(n);
}

void ControlPanel::OnOrderIndex(int index)
{
    emit orderChanged(index == 1 ? analysis::Order::ByAmplitude : analysis::Order::ByHarmonic);
}

void ControlPanel::OnChannelIndex(int index)
{
    // An index of -1 means no current item, so there is no channel to report.
    if (index >= 0)
        emit channelChanged(channelBox_->itemData(index).toInt());
}

void ControlPanel::OnStartSpin(int start)
{
    // The time is brought up to date first, so whoever receives startChanged finds the panel
    // already consistent.
    ShowStartTime();
    emit startChanged(start);
}

}  // namespace lab
