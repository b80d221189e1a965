/*
 * Assembles the main window from its session, scans, playback, views and menus, and ties them
 * together with signals. What the user does in a panel or view goes to the session controller as a
 * request, and the presenter, which holds the controller and the views, shows the state that
 * results. The order of construction matters: later parts take pointers to earlier ones, and
 * settings are read only once the connections exist, so that restored values travel the same
 * signals as the user's. Closing stops scans and sound before the settings are written.
 */
#include "lab/main_window.h"

#include <utility>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>

#include "lab/coefficient_model.h"
#include "lab/coefficient_pane.h"
#include "lab/coefficient_table.h"
#include "lab/components_view.h"
#include "lab/control_panel.h"
#include "lab/error_box.h"
#include "lab/error_curve_view.h"
#include "lab/exploration.h"
#include "lab/exports.h"
#include "lab/file_opener.h"
#include "lab/file_scanner.h"
#include "lab/guide_dialog.h"
#include "lab/help_windows.h"
#include "lab/loop_output.h"
#include "lab/overview_view.h"
#include "lab/playback_controller.h"
#include "lab/plot_view.h"
#include "lab/preset_actions.h"
#include "lab/recent_files.h"
#include "lab/session_controller.h"
#include "lab/shape_actions.h"
#include "lab/shortcuts_dialog.h"
#include "lab/signal_view.h"
#include "lab/sound_output.h"
#include "lab/source_panel.h"
#include "lab/spectrogram_controller.h"
#include "lab/spectrogram_pane.h"
#include "lab/spectrogram_view.h"
#include "lab/spectrum_pane.h"
#include "lab/spectrum_view.h"
#include "lab/state_presenter.h"
#include "lab/status_line.h"
#include "lab/stored_settings.h"
#include "lab/text_zoom.h"
#include "lab/volume_slider.h"
#include "lab/window_actions.h"
#include "lab/window_layout.h"
#include "lab/window_placement.h"

namespace lab {

// Plays through the default sound output; the other constructor takes any SoundOutput in its
// place.
MainWindow::MainWindow(QWidget* parent) : MainWindow(std::make_unique<LoopOutput>(), parent) {}

MainWindow::MainWindow(std::unique_ptr<SoundOutput> output, QWidget* parent) : QMainWindow(parent)
{
    // Without this Qt sends the window no drag or drop events, and dragEnterEvent and dropEvent
    // would not run.
    setAcceptDrops(true);
    exploration_ = new Exploration(this);
    // This pointer and the next two refer to parts reached through exploration_, so it has to be
    // made before whatever takes them.
    controller_ = &exploration_->Session();
    scanner_ = &exploration_->Scanner();
    spectrogramCells_ = &exploration_->SpectrogramCells();
    actions_ = new WindowActions(this);
    playback_ = new PlaybackController(std::move(output), controller_, this);
    shape_ = new ShapeActions(controller_, this);
    presets_ = new PresetActions(controller_, this);
    help_ = new HelpWindows(this);
    // Needs actions_ and shape_ already: the control panel takes the Loudest action, and the views
    // are given the harmonic keys.
    CreateViews();
    // The word class makes the name mean the type even where a member of the window has the same
    // name; the same goes for RecentFiles below.
    volume_ = new class VolumeSlider(this);
    actions_->CreateMenus(this, *playback_, volume_, *shape_, *presets_);
    // Takes its menu from actions_ and is itself taken by exports_ and opener_, hence its place
    // between them.
    recent_ = new class RecentFiles(actions_->RecentMenu(), this);
    exports_ = new Exports(controller_, recent_, this);
    status_ = new StatusLine(statusBar());
    errors_ = new ErrorBox(this);
    opener_ = new FileOpener(controller_, recent_, this);
    // The braced list is matched by position and holds plain pointers, so each part must exist by
    // now and a new one must go in at the right place.
    presenter_ = new StatePresenter(controller_,
                                    {this, controls_, source_, overview_, signal_, spectrum_, spectrogram_, errorCurve_,
                                     components_, model_, status_, actions_, shape_, presets_, playback_},
                                    this);
    Connect();
    ConnectAccess();
    // Comes after both connecting steps: setChecked() and setValue() reach the views only through
    // their signals, and zoom_ is made in ConnectAccess.
    ReadSettings();
    presenter_->ShowNothing();
}

// As a child of the window, zoom_ would otherwise be deleted by the base class, after the
// MainWindow part is gone. Deleting it here takes it off the list of children, so it is not
// deleted twice.
MainWindow::~MainWindow()
{
    // While every widget is whole: the application's font goes back with the zoom.
    delete zoom_;
}

// ---------------------------------------------------------------- building

void MainWindow::CreateViews()
{
    // The views are made without a parent; setCentralWidget() and the docks' setWidget() take over
    // those handed to them.
    controls_ = new ControlPanel(actions_->Action(WindowActions::Id::Loudest));
    source_ = new SourcePanel;
    overview_ = new OverviewView;
    signal_ = new SignalView;
    spectrum_ = new SpectrumView;
    spectrogram_ = new SpectrogramView;
    spectrumPane_ = new SpectrumPane(spectrum_);
    spectrogramPane_ = new SpectrogramPane(spectrogram_);
    errorCurve_ = new ErrorCurveView;
    components_ = new ComponentsView;
    // Not a widget, so no dock will own it: the window is its parent. It must exist before the
    // pane that shows it.
    model_ = new CoefficientModel(this);

    // As the central widget the signal cannot be closed, floated or dragged elsewhere, unlike the
    // views in docks.
    setCentralWidget(signal_);
    setDockNestingEnabled(true);
    // A fixed height keeps the two panels at the height they ask for, so that spare room goes to
    // the views.
    controls_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    source_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    tablePane_ = new CoefficientPane(model_);
    table_ = tablePane_->Table();
    LayoutDocks docks;
    docks.top = {
        AddDock(controls_, QStringLiteral("controls"), tr("Controls")),
        AddDock(source_, QStringLiteral("signalSource"), tr("Signal Source")),
    };
    docks.overview = AddDock(overview_, QStringLiteral("overview"), tr("Overview"));
    // The views beside the signal and the table, the first two side by side on
    // a roomy screen: a new view is one more line here.
    docks.secondary = {
        AddDock(spectrumPane_, QStringLiteral("spectrum"), tr("Spectrum")),
        AddDock(errorCurve_, QStringLiteral("errorCurve"), tr("Error curve")),
        AddDock(spectrogramPane_, QStringLiteral("spectrogram"), tr("Spectrogram")),
        AddDock(components_, QStringLiteral("components"), tr("Components")),
    };
    docks.table = AddDock(tablePane_, QStringLiteral("coefficients"), tr("Coefficients"));
    // AddDock leaves the docks unplaced, so the placement is made only when the whole set is there
    // to be arranged.
    placement_ = new WindowPlacement(*this, *signal_, docks, tablePane_->FullWidth());

    // Tab walks the window in reading order: the controls, the source panel
    // (its own order inside), the views, the table.
    QList<TabStops> stops{{controls_->NSlider(), controls_->NSlider()},
                          {controls_->NSpinBox(), controls_->NSpinBox()},
                          {controls_->OrderBox(), controls_->OrderBox()},
                          {controls_->ChannelBox(), controls_->ChannelBox()},
                          {controls_->StartSpinBox(), controls_->StartSpinBox()},
                          {controls_->LoudestButton(), controls_->LoudestButton()},
                          {source_->SourceBox(), source_->SeedSpinBox()},
                          {overview_, overview_},
                          {signal_, signal_}};
    // Each pair is the first and last stop of a group, as with the source panel above. The
    // secondary views supply their own pairs, so a view added to docks.secondary joins the Tab
    // order without a change here.
    for (const QDockWidget* dock : docks.secondary)
        stops.push_back(TabStopsOf(dock->widget()));
    stops.push_back({table_, table_});
    ChainTabStops(stops);

    // The harmonic keys belong to the views and the table; elsewhere a digit is the focused widget's.
    for (QWidget* view :
         std::initializer_list<QWidget*>{overview_, signal_, spectrum_, spectrogram_, errorCurve_, components_, table_})
        shape_->AddHarmonicKeys(view);
}

// The name is a storage key and stays untranslated; changing it makes Qt lose the dock's place in
// a saved layout. The title is only for display.
QDockWidget* MainWindow::AddDock(QWidget* widget, const QString& name, const QString& title)
{
    auto* dock = new QDockWidget(title, this);
    dock->setObjectName(name);  // the key saveState() files it under
    dock->setWidget(widget);
    return dock;  // MakeDefaultLayouts puts it in its place
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Runs at every show event, not just the first.
    placement_->Shown();
}

// Waits for the polished event, not the added one: a child is announced as added while its
// constructor may still be running, and qobject_cast would not yet see a QTabBar.
void MainWindow::childEvent(QChildEvent* event)
{
    QMainWindow::childEvent(event);
    // The window makes a tab bar for each group of tabbed views, whenever docks
    // are tabbed: each gets a name for screen readers.
    if (event->polished())
        if (auto* tabs = qobject_cast<QTabBar*>(event->child()))
            tabs->setAccessibleName(tr("Views"));
}

// Called once, when both ends of each connection exist; a second call would make the handlers run
// twice.
void MainWindow::Connect()
{
    connect(actions_->Action(WindowActions::Id::Open), &QAction::triggered, opener_, &FileOpener::OpenWithDialog);
    connect(actions_->Action(WindowActions::Id::ExportPicture), &QAction::triggered, exports_,
            &Exports::PictureWithDialog);
    connect(actions_->Action(WindowActions::Id::ExportTable), &QAction::triggered, exports_, &Exports::TableWithDialog);
    connect(actions_->Action(WindowActions::Id::ExportSound), &QAction::triggered, exports_, &Exports::SoundWithDialog);
    connect(actions_->Action(WindowActions::Id::Quit), &QAction::triggered, this, &QWidget::close);
    connect(actions_->Action(WindowActions::Id::Loudest), &QAction::triggered, exploration_,
            &Exploration::FindLoudestStretch);
    // N is read when the key is pressed and is not bounded here or in the next handler: with N at
    // 1, Fewer passes 0 to SetN.
    connect(actions_->Action(WindowActions::Id::MoreN), &QAction::triggered, this,
            [this] { controller_->SetN(controller_->State().N() + 1); });
    connect(actions_->Action(WindowActions::Id::FewerN), &QAction::triggered, this,
            [this] { controller_->SetN(controller_->State().N() - 1); });
    connect(actions_->Action(WindowActions::Id::About), &QAction::triggered, help_, &HelpWindows::ShowAbout);
    connect(actions_->Action(WindowActions::Id::Guide), &QAction::triggered, help_, &HelpWindows::ShowGuide);
    connect(actions_->Action(WindowActions::Id::ResetLayout), &QAction::triggered, placement_,
            &WindowPlacement::ResetLayout);
    // The switches use toggled, not triggered: setChecked() from ReadSettings or from another
    // handler must reach the views too, and triggered comes only when the action is activated.
    connect(actions_->Action(WindowActions::Id::Residual), &QAction::toggled, signal_, &SignalView::SetShowResidual);
    connect(actions_->Action(WindowActions::Id::FullRange), &QAction::toggled, this, [this](bool full) {
        signal_->SetRange(full ? drawing::ValueRange::Full16Bit : drawing::ValueRange::Fitted);
    });
    connect(actions_->Action(WindowActions::Id::Decibel), &QAction::toggled, this, [this](bool decibel) {
        spectrum_->SetScale(decibel ? drawing::AmplitudeScale::Decibel : drawing::AmplitudeScale::Linear);
    });
    connect(volume_, &QSlider::valueChanged, playback_, &PlaybackController::SetVolume);
    connect(playback_, &PlaybackController::statusChanged, status_, &StatusLine::ShowPlayback);
    connect(exports_, &Exports::failed, errors_, &ErrorBox::Show);
    connect(opener_, &FileOpener::failed, errors_, &ErrorBox::Show);
    connect(presenter_, &StatePresenter::failed, errors_, &ErrorBox::Show);
    connect(presenter_, &StatePresenter::shown, this, &MainWindow::stateChanged);
    connect(exports_, &Exports::saved, status_, &StatusLine::Say);
    // Export Picture takes the view the focus was in last.
    exports_->SetViews(spectrum_, spectrogram_);
    // These two fronts match the views given to SetViews; the other views and the table share
    // Figure.
    exports_->AddFront(spectrumPane_, Exports::Front::Spectrum);
    exports_->AddFront(spectrogramPane_, Exports::Front::Spectrogram);
    for (QWidget* view : std::initializer_list<QWidget*>{overview_, signal_, errorCurve_, components_, tablePane_})
        exports_->AddFront(view, Exports::Front::Figure);

    connect(controls_, &ControlPanel::nChanged, controller_, &SessionController::SetN);
    connect(controls_, &ControlPanel::orderChanged, controller_, &SessionController::SetOrder);
    // The channel goes to exploration_, while N, order and start go straight to the controller:
    // scans are made for one channel, and exploration_ holds the scanner too.
    connect(controls_, &ControlPanel::channelChanged, exploration_, &Exploration::SetChannel);
    connect(controls_, &ControlPanel::startChanged, controller_, &SessionController::SetStart);
    // A requested stretch is an absolute start and a step is relative to the present one, hence
    // two different slots.
    connect(overview_, &OverviewView::stretchRequested, controller_, &SessionController::SetStart);
    connect(overview_, &OverviewView::stepRequested, controller_, &SessionController::MoveStretchBy);
    connect(errorCurve_, &ErrorCurveView::nPicked, controller_, &SessionController::SetN);
    // The spectrogram shows what the overview shows; its columns come from the controller.
    connect(overview_, &OverviewView::visibleChanged, spectrogram_, &SpectrogramView::SetRange);
    // The spectrogram does not zoom itself: the overview does, and its visibleChanged brings the
    // new range back. With the range led by one view, the two cannot drift apart.
    connect(spectrogram_, &SpectrogramView::zoomRequested, overview_, &OverviewView::ZoomAround);
    connect(spectrogram_, &SpectrogramView::stretchRequested, controller_, &SessionController::SetStart);
    // A round trip: the spectrogram says which columns it needs, and the controller sends them
    // back when it has them.
    connect(spectrogram_, &SpectrogramView::columnsWanted, spectrogramCells_, &SpectrogramController::SetView);
    connect(spectrogramCells_, &SpectrogramController::columnsChanged, spectrogram_, &SpectrogramView::SetColumns);
    // While sound plays, the stretch follows the play head by the same slot as a move by hand.
    connect(playback_, &PlaybackController::playHeadMoved, controller_, &SessionController::SetStart);

    connect(source_, &SourcePanel::sourceChanged, controller_, &SessionController::SetSourceKind);
    connect(source_, &SourcePanel::waveChanged, controller_, &SessionController::SetWave);
    connect(shape_->Action(ShapeActions::Id::Draw), &QAction::toggled, signal_, &SignalView::SetDrawMode);
    connect(shape_->Action(ShapeActions::Id::Draw), &QAction::toggled, status_, &StatusLine::ShowDrawing);
    // When the view leaves draw mode by itself, unchecking the action calls SetDrawMode(false) and
    // updates the status line. The exchange ends there, since unchecking an unchecked action emits
    // nothing.
    connect(signal_, &SignalView::drawModeLeft, shape_->Action(ShapeActions::Id::Draw),
            [this] { shape_->Action(ShapeActions::Id::Draw)->setChecked(false); });
    // A cleared drawing is all zeros: a fitted axis would make a stroke's scale a few hundred.
    connect(shape_->Action(ShapeActions::Id::ClearDrawing), &QAction::triggered,
            actions_->Action(WindowActions::Id::FullRange),
            [this] { actions_->Action(WindowActions::Id::FullRange)->setChecked(true); });
    connect(actions_->Action(WindowActions::Id::ShareScale), &QAction::toggled, errorCurve_,
            &ErrorCurveView::SetShareScale);
    connect(presets_, &PresetActions::said, status_, &StatusLine::Say);
    connect(shape_->Action(ShapeActions::Id::PeriodicExtension), &QAction::toggled, signal_,
            &SignalView::SetPeriodicExtension);
    connect(shape_->Action(ShapeActions::Id::SaveSignal), &QAction::triggered, exports_, &Exports::SignalWithDialog);
    // A stroke reaches the session in three phases, so the three connections belong together:
    // without the last, a stroke begun would not be ended.
    connect(signal_, &SignalView::strokeBegan, controller_, &SessionController::BeginStroke);
    connect(signal_, &SignalView::strokeMoved, controller_, &SessionController::ContinueStroke);
    connect(signal_, &SignalView::strokeEnded, controller_, &SessionController::EndStroke);
    // The model only asks for an edit; the session makes it, and the presenter, which holds the
    // model, shows the outcome.
    connect(model_, &CoefficientModel::editRequested, controller_, &SessionController::SetEdit);
    // The table can switch several selected harmonics in one call, while the spectrum below passes
    // a list of one.
    connect(table_, &CoefficientTable::muteRequested, this, [this](const QList<int>& harmonics) {
        controller_->SwitchHarmonics({harmonics.begin(), harmonics.end()}, SessionController::Switch::Mute);
    });
    connect(table_, &CoefficientTable::editRefused, status_, &StatusLine::Say);
    connect(table_, &CoefficientTable::soloRequested, this, [this](const QList<int>& harmonics) {
        controller_->SwitchHarmonics({harmonics.begin(), harmonics.end()}, SessionController::Switch::Solo);
    });
    connect(spectrum_, &SpectrumView::muteRequested, this,
            [this](int harmonic) { controller_->SwitchHarmonics({harmonic}, SessionController::Switch::Mute); });
    connect(spectrum_, &SpectrumView::soloRequested, this,
            [this](int harmonic) { controller_->SwitchHarmonics({harmonic}, SessionController::Switch::Solo); });

    connect(scanner_, &FileScanner::busyChanged, status_, &StatusLine::ShowBusy);
    connect(scanner_, &FileScanner::progress, status_, &StatusLine::ShowProgress);
    connect(exploration_, &Exploration::envelopeReady, this,
            [this](std::shared_ptr<const std::vector<analysis::EnvelopeColumn>> columns, std::int64_t readable) {
                // The envelope is put in place before overviewReady goes out, so a listener finds
                // the overview already filled.
                overview_->SetEnvelope(std::move(columns), readable);
                emit overviewReady();
            });
    // A failed scan is told in the status line, whereas failures of opening, exporting and
    // presenting go to the error box.
    connect(exploration_, &Exploration::failed, status_, &StatusLine::Keep);
}

void MainWindow::ConnectAccess()
{
    // Made here and not in the constructor's list, so ConnectAccess must run before ReadSettings,
    // which sets the percentage.
    zoom_ = new TextZoom(this);
    connect(actions_->Action(WindowActions::Id::ZoomIn), &QAction::triggered, zoom_, &TextZoom::ZoomIn);
    connect(actions_->Action(WindowActions::Id::ZoomOut), &QAction::triggered, zoom_, &TextZoom::ZoomOut);
    connect(actions_->Action(WindowActions::Id::ActualSize), &QAction::triggered, zoom_, &TextZoom::Reset);
    // The widgets follow the application's font; the plots' labels are drawn, and told.
    connect(zoom_, &TextZoom::changed, this, [this](double factor) {
        // Looked up at each change, so that plots nested in panes and docks are found without a
        // list to maintain.
        for (PlotView* view : findChildren<PlotView*>())
            view->SetTextScale(factor);
    });
    connect(actions_->Action(WindowActions::Id::Shortcuts), &QAction::triggered, help_, &HelpWindows::ShowShortcuts);
}

// ---------------------------------------------------------------- settings

void MainWindow::ReadSettings()
{
    const StoredSettings stored = StoredSettings::Read();
    placement_->Restore(stored.geometry, stored.windowState);
    // Setting an action to the state it already has emits nothing, so a stored value equal to the
    // action's initial state leaves the view at its own default.
    actions_->Action(WindowActions::Id::Residual)->setChecked(stored.showResidual);
    actions_->Action(WindowActions::Id::FullRange)->setChecked(stored.fullRange);
    actions_->Action(WindowActions::Id::Decibel)->setChecked(stored.decibel);
    volume_->setValue(stored.volume);
    playback_->SetVolume(stored.volume);  // also when the slider was there already
    // Comes after the plots are tied to changed, so that a stored zoom scales their drawn labels
    // as well.
    zoom_->SetPercent(stored.textZoom);
}

void MainWindow::WriteSettings() const
{
    // The values are matched to the fields by position. Qt's restoreState() refuses a layout saved
    // under another version number, so LayoutVersion should change when the set of docks no longer
    // fits old layouts. The share-scale and periodic-extension switches are not among the values
    // written.
    StoredSettings{saveGeometry(),
                   saveState(LayoutVersion),
                   actions_->Action(WindowActions::Id::Residual)->isChecked(),
                   actions_->Action(WindowActions::Id::FullRange)->isChecked(),
                   actions_->Action(WindowActions::Id::Decibel)->isChecked(),
                   playback_->Volume(),
                   zoom_->Percent()}
        .Write();
}

// ---------------------------------------------------------------- files

void MainWindow::OpenFile(const QString& path)
{
    opener_->Open(path);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers the drop only if the drag was accepted here, so this decides whether dropEvent
    // is reached.
    opener_->AcceptDrag(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    opener_->Drop(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Scans and sound are stopped first, so that neither goes on behind a closed window. The
    // settings are then read from the widgets while the window still stands as the user left it,
    // before the base class handles the event.
    exploration_->CancelScans();
    playback_->Stop();
    WriteSettings();
    QMainWindow::closeEvent(event);
}

}  // namespace lab
