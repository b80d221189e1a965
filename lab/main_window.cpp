#include "lab/main_window.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <QLabel>
#include "lab/coefficient_model.h"
#include "lab/coefficient_pane.h"
#include "lab/coefficient_table.h"
#include "lab/components_view.h"
#include "lab/control_panel.h"
#include "lab/error_curve_view.h"
#include "lab/exploration.h"
#include "lab/exports.h"
#include "lab/file_scanner.h"
#include "lab/guide_dialog.h"
#include "lab/help_windows.h"
#include "lab/loop_output.h"
#include "lab/overview_view.h"
#include "lab/plot_view.h"
#include "lab/preset_actions.h"
#include "lab/recent_files.h"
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
#include "lab/status_line.h"
#include "lab/stored_settings.h"
#include "lab/summary.h"
#include "lab/text_zoom.h"
#include "lab/volume_slider.h"
#include "lab/window_actions.h"

namespace lab {

namespace {

// Where a window without a screen (none known yet) is laid out.
constexpr QRect FallbackArea{0, 0, 1280, 860};

std::filesystem::path NativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString DisplayName(const std::filesystem::path& path)
{
    return QFileInfo(QFile::decodeName(path.c_str())).fileName();
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : MainWindow(std::make_unique<LoopOutput>(), parent) {}

MainWindow::MainWindow(std::unique_ptr<SoundOutput> output, QWidget* parent) : QMainWindow(parent)
{
    setAcceptDrops(true);
    exploration_ = new Exploration(this);
    controller_ = &exploration_->Session();
    scanner_ = &exploration_->Scanner();
    spectrogramCells_ = &exploration_->SpectrogramCells();
    actions_ = new WindowActions(this);
    playback_ = new PlaybackController(std::move(output), controller_, this);
    shape_ = new ShapeActions(controller_, this);
    presets_ = new PresetActions(controller_, this);
    help_ = new HelpWindows(this);
    CreateViews();
    volume_ = new class VolumeSlider(this);
    actions_->CreateMenus(this, *playback_, volume_, *shape_, *presets_);
    recent_ = new class RecentFiles(actions_->RecentMenu(), this);
    exports_ = new Exports(controller_, recent_, this);
    status_ = new StatusLine(statusBar());
    Connect();
    ConnectAccess();
    ReadSettings();
    ShowNothing();
}

MainWindow::~MainWindow()
{
    // While every widget is whole: the application's font goes back with the zoom.
    delete zoom_;
}

// ---------------------------------------------------------------- building

void MainWindow::CreateViews()
{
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
    model_ = new CoefficientModel(this);

    setCentralWidget(signal_);
    setDockNestingEnabled(true);
    controls_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    source_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    tablePane_ = new CoefficientPane(model_);
    table_ = tablePane_->Table();
    docks_.top = {
        AddDock(controls_, QStringLiteral("controls"), tr("Controls")),
        AddDock(source_, QStringLiteral("signalSource"), tr("Signal Source")),
    };
    docks_.overview = AddDock(overview_, QStringLiteral("overview"), tr("Overview"));
    // The views beside the signal and the table, the first two side by side on
    // a roomy screen: a new view is one more line here.
    docks_.secondary = {
        AddDock(spectrumPane_, QStringLiteral("spectrum"), tr("Spectrum")),
        AddDock(errorCurve_, QStringLiteral("errorCurve"), tr("Error curve")),
        AddDock(spectrogramPane_, QStringLiteral("spectrogram"), tr("Spectrogram")),
        AddDock(components_, QStringLiteral("components"), tr("Components")),
    };
    docks_.table = AddDock(tablePane_, QStringLiteral("coefficients"), tr("Coefficients"));
    // The docks are laid out at the size the first window has, so that their saved sizes hold.
    const QRect available = AvailableArea();
    resize(FirstFrameGeometry(available).size());
    builtFor_ = available.size();
    defaultLayouts_ = MakeDefaultLayouts(*this, docks_, available.size(), tablePane_->FullWidth());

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
    for (const QDockWidget* dock : docks_.secondary)
        stops.push_back(TabStopsOf(dock->widget()));
    stops.push_back({table_, table_});
    ChainTabStops(stops);

    // The harmonic keys belong to the views and the table; elsewhere a digit is the focused widget's.
    for (QWidget* view :
         std::initializer_list<QWidget*>{overview_, signal_, spectrum_, spectrogram_, errorCurve_, components_, table_})
        shape_->AddHarmonicKeys(view);
}

QDockWidget* MainWindow::AddDock(QWidget* widget, const QString& name, const QString& title)
{
    auto* dock = new QDockWidget(title, this);
    dock->setObjectName(name);  // the key saveState() files it under
    dock->setWidget(widget);
    return dock;  // MakeDefaultLayouts puts it in its place
}

QRect MainWindow::AvailableArea() const
{
    const QScreen* shown = screen();
    return shown != nullptr ? shown->availableGeometry() : FallbackArea;
}

void MainWindow::ResetLayout()
{
    restoreState(defaultLayouts_.For(AvailableArea().size()), LayoutVersion);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Once, as the window is first shown (see FitToScreen).
    if (!fittedToScreen_) {
        fittedToScreen_ = true;
        FitToScreen();
    }
}

void MainWindow::FitToScreen()
{
    // A state restored on a hidden window is kept by Qt until the window has its
    // final size, holding layout items that any later change of the docks frees:
    // the saved layout is restored here, on the shown window, and nowhere earlier.
    const QRect available = AvailableArea();
    const bool restored = !savedLayout_.isEmpty() && restoreState(savedLayout_, LayoutVersion);
    savedLayout_.clear();
    // The window was built for the screen it was made on; shown on another kind, it takes that one's layout.
    if (!restored && IsCompactScreen(available.size()) != IsCompactScreen(builtFor_))
        ResetLayout();

    if (!isMaximized() && !isFullScreen() && !available.contains(frameGeometry())) {
        const QRect frame = BroughtInside(frameGeometry(), available);
        const QSize decoration = frameGeometry().size() - geometry().size();
        resize(frame.size() - decoration);
        move(frame.topLeft());
        // A screen lower than the window's least height: it takes the whole screen then.
        if (!available.contains(QRect(frame.topLeft(), size() + decoration)))
            setWindowState(Qt::WindowMaximized);
    }
    // A saved layout that no longer fits this screen gives way to the default,
    // measured once the window has taken its new size.
    if (restored)
        QTimer::singleShot(0, this, [this] {
            if (!LayoutProblem(*this, *signal_, docks_, AvailableArea()).isEmpty())
                ResetLayout();
        });
}

void MainWindow::childEvent(QChildEvent* event)
{
    QMainWindow::childEvent(event);
    // The window makes a tab bar for each group of tabbed views, whenever docks
    // are tabbed: each gets a name for screen readers.
    if (event->polished())
        if (auto* tabs = qobject_cast<QTabBar*>(event->child()))
            tabs->setAccessibleName(tr("Views"));
}

void MainWindow::Connect()
{
    connect(actions_->Action(WindowActions::Id::Open), &QAction::triggered, this, &MainWindow::OpenWithDialog);
    connect(actions_->Action(WindowActions::Id::ExportPicture), &QAction::triggered, exports_,
            &Exports::PictureWithDialog);
    connect(actions_->Action(WindowActions::Id::ExportTable), &QAction::triggered, exports_, &Exports::TableWithDialog);
    connect(actions_->Action(WindowActions::Id::ExportSound), &QAction::triggered, exports_, &Exports::SoundWithDialog);
    connect(actions_->Action(WindowActions::Id::Quit), &QAction::triggered, this, &QWidget::close);
    connect(actions_->Action(WindowActions::Id::Loudest), &QAction::triggered, exploration_,
            &Exploration::FindLoudestStretch);
    connect(actions_->Action(WindowActions::Id::MoreN), &QAction::triggered, this,
            [this] { controller_->SetN(controller_->State().N() + 1); });
    connect(actions_->Action(WindowActions::Id::FewerN), &QAction::triggered, this,
            [this] { controller_->SetN(controller_->State().N() - 1); });
    connect(actions_->Action(WindowActions::Id::About), &QAction::triggered, help_, &HelpWindows::ShowAbout);
    connect(actions_->Action(WindowActions::Id::Guide), &QAction::triggered, help_, &HelpWindows::ShowGuide);
    connect(actions_->Action(WindowActions::Id::ResetLayout), &QAction::triggered, this, &MainWindow::ResetLayout);
    connect(actions_->Action(WindowActions::Id::Residual), &QAction::toggled, signal_, &SignalView::SetShowResidual);
    connect(actions_->Action(WindowActions::Id::FullRange), &QAction::toggled, this, [this](bool full) {
        signal_->SetRange(full ? drawing::ValueRange::Full16Bit : drawing::ValueRange::Fitted);
    });
    connect(actions_->Action(WindowActions::Id::Decibel), &QAction::toggled, this, [this](bool decibel) {
        spectrum_->SetScale(decibel ? drawing::AmplitudeScale::Decibel : drawing::AmplitudeScale::Linear);
    });
    connect(recent_, &RecentFiles::openRequested, this, &MainWindow::OpenFile);
    connect(volume_, &QSlider::valueChanged, playback_, &PlaybackController::SetVolume);
    connect(playback_, &PlaybackController::statusChanged, status_, &StatusLine::ShowPlayback);
    connect(exports_, &Exports::failed, this, &MainWindow::ShowError);
    connect(exports_, &Exports::saved, status_, &StatusLine::Say);
    // Export Picture takes the view the focus was in last.
    exports_->SetViews(spectrum_, spectrogram_);
    exports_->AddFront(spectrumPane_, Exports::Front::Spectrum);
    exports_->AddFront(spectrogramPane_, Exports::Front::Spectrogram);
    for (QWidget* view : std::initializer_list<QWidget*>{overview_, signal_, errorCurve_, components_, tablePane_})
        exports_->AddFront(view, Exports::Front::Figure);

    connect(controls_, &ControlPanel::nChanged, controller_, &SessionController::SetN);
    connect(controls_, &ControlPanel::orderChanged, controller_, &SessionController::SetOrder);
    connect(controls_, &ControlPanel::channelChanged, exploration_, &Exploration::SetChannel);
    connect(controls_, &ControlPanel::startChanged, controller_, &SessionController::SetStart);
    connect(overview_, &OverviewView::stretchRequested, controller_, &SessionController::SetStart);
    connect(overview_, &OverviewView::stepRequested, controller_, &SessionController::MoveStretchBy);
    connect(errorCurve_, &ErrorCurveView::nPicked, controller_, &SessionController::SetN);
    // The spectrogram shows what the overview shows; its columns come from the controller.
    connect(overview_, &OverviewView::visibleChanged, spectrogram_, &SpectrogramView::SetRange);
    connect(spectrogram_, &SpectrogramView::zoomRequested, overview_, &OverviewView::ZoomAround);
    connect(spectrogram_, &SpectrogramView::stretchRequested, controller_, &SessionController::SetStart);
    connect(spectrogram_, &SpectrogramView::columnsWanted, spectrogramCells_, &SpectrogramController::SetView);
    connect(spectrogramCells_, &SpectrogramController::columnsChanged, spectrogram_, &SpectrogramView::SetColumns);
    connect(playback_, &PlaybackController::playHeadMoved, controller_, &SessionController::SetStart);

    connect(source_, &SourcePanel::sourceChanged, controller_, &SessionController::SetSourceKind);
    connect(source_, &SourcePanel::waveChanged, controller_, &SessionController::SetWave);
    connect(shape_->Action(ShapeActions::Id::Draw), &QAction::toggled, signal_, &SignalView::SetDrawMode);
    connect(shape_->Action(ShapeActions::Id::Draw), &QAction::toggled, status_, &StatusLine::ShowDrawing);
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
    connect(signal_, &SignalView::strokeBegan, controller_, &SessionController::BeginStroke);
    connect(signal_, &SignalView::strokeMoved, controller_, &SessionController::ContinueStroke);
    connect(signal_, &SignalView::strokeEnded, controller_, &SessionController::EndStroke);
    connect(model_, &CoefficientModel::editRequested, controller_, &SessionController::SetEdit);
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

    connect(controller_, &SessionController::changed, this, &MainWindow::ShowState);
    connect(controller_, &SessionController::openFailed, this, [this](const QString& path, const QString& message) {
        ShowError(tr("%1 cannot be opened.").arg(QFileInfo(path).fileName()), message);
    });
    connect(controller_, &SessionController::shapingReset, status_,
            [this] { status_->Say(tr("Another file: no harmonic is muted, soloed or edited.")); });
    connect(controller_, &SessionController::readFailed, this,
            [this](const QString& message) { ShowError(tr("The stretch could not be read."), message); });

    connect(scanner_, &FileScanner::busyChanged, status_, &StatusLine::ShowBusy);
    connect(scanner_, &FileScanner::progress, status_, &StatusLine::ShowProgress);
    connect(exploration_, &Exploration::envelopeReady, this,
            [this](std::shared_ptr<const std::vector<analysis::EnvelopeColumn>> columns, std::int64_t readable) {
                overview_->SetEnvelope(std::move(columns), readable);
                emit overviewReady();
            });
    connect(exploration_, &Exploration::failed, status_, &StatusLine::Keep);
}

void MainWindow::ConnectAccess()
{
    zoom_ = new TextZoom(this);
    connect(actions_->Action(WindowActions::Id::ZoomIn), &QAction::triggered, zoom_, &TextZoom::ZoomIn);
    connect(actions_->Action(WindowActions::Id::ZoomOut), &QAction::triggered, zoom_, &TextZoom::ZoomOut);
    connect(actions_->Action(WindowActions::Id::ActualSize), &QAction::triggered, zoom_, &TextZoom::Reset);
    // The widgets follow the application's font; the plots' labels are drawn, and told.
    connect(zoom_, &TextZoom::changed, this, [this](double factor) {
        for (PlotView* view : findChildren<PlotView*>())
            view->SetTextScale(factor);
    });
    connect(actions_->Action(WindowActions::Id::Shortcuts), &QAction::triggered, help_, &HelpWindows::ShowShortcuts);
}

// ---------------------------------------------------------------- settings

void MainWindow::ReadSettings()
{
    const StoredSettings stored = StoredSettings::Read();
    if (!restoreGeometry(stored.geometry)) {
        // The first window: the whole of a laptop's screen, most of a larger one.
        const QRect available = AvailableArea();
        const QRect frame = FirstFrameGeometry(available);
        resize(frame.size());
        move(frame.topLeft());
        if (IsCompactScreen(available.size()))
            setWindowState(Qt::WindowMaximized);
    }
    savedLayout_ = stored.windowState;
    actions_->Action(WindowActions::Id::Residual)->setChecked(stored.showResidual);
    actions_->Action(WindowActions::Id::FullRange)->setChecked(stored.fullRange);
    actions_->Action(WindowActions::Id::Decibel)->setChecked(stored.decibel);
    volume_->setValue(stored.volume);
    playback_->SetVolume(stored.volume);  // also when the slider was there already
    zoom_->SetPercent(stored.textZoom);
}

void MainWindow::WriteSettings() const
{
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
    controller_->Open(NativePath(path));
}

void MainWindow::ShowFile()
{
    // What was said about the file shown before (a scan that failed) is not said of this one.
    status_->Clear();
    const document::Session& state = controller_->State();
    const QString path = QFile::decodeName(state.Path().c_str());
    recent_->Remember(path);
    setWindowTitle(tr("%1 — harmonics-lab").arg(DisplayName(state.Path())));
    const audio::SoundInfo& info = state.Info();
    status_->ShowFile(info);
    controls_->SetChannels(info.channels, state.Channel());
    controls_->SetStartRange(state.LastStart(), info.rate);
    spectrogram_->SetFile(info.frames, info.rate);
    overview_->SetFile(info.frames, info.rate);
    overview_->ClearEnvelope();  // until the scan the exploration has started answers
    model_->Clear();             // the table fits its columns to the new file's numbers
    actions_->SetFileOpen(true);
}

void MainWindow::OpenWithDialog()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open Sound"), recent_->LastFolder(),
                                                      tr("Sound files (*.wav *.flac *.ogg *.oga *.opus *.aif *.aiff "
                                                         "*.aifc *.au *.snd *.caf *.w64 *.rf64);;All files (*)"));
    if (!path.isEmpty())
        OpenFile(path);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    OpenFile(urls.first().toLocalFile());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    exploration_->CancelScans();
    playback_->Stop();
    WriteSettings();
    QMainWindow::closeEvent(event);
}

// ---------------------------------------------------------------- changes

void MainWindow::ShowState(document::Changes changes)
{
    if (changes.Has(document::Change::File))
        ShowFile();
    else if (changes.Has(document::Change::Channel))
        overview_->ClearEnvelope();
    const document::Session& state = controller_->State();
    const int n = state.N();
    const analysis::Order order = state.Order();
    const int rate = state.Rate();
    controls_->SetN(n);
    controls_->SetOrder(order);
    // A request still on its way keeps the controls where the user put them.
    if (!controller_->Document().Busy()) {
        controls_->SetStart(state.Start());
        controls_->SetChannel(state.Channel());
    }

    signal_->SetBlocks(state.SharedSource(), std::make_shared<const analysis::SampleBlock>(state.Rebuild()), rate);
    spectrum_->SetTables(state.SharedTables(), n, rate, state.Shaping().switches);
    // A new wave opens on the harmonics that carry its energy.
    if (changes.Has(document::Change::Samples) && state.Kind() == document::SourceKind::Wave)
        spectrum_->OpenOn(document::OpeningSpan(state.Tables()));
    // A preset narrows the view to the harmonics a class looks at.
    if (changes.Has(document::Change::HarmonicView))
        spectrum_->SetSpan(state.HarmonicView());
    errorCurve_->SetSweep(state.SharedSweep(), n, order);
    errorCurve_->SetSignalRms(state.SignalRms());
    components_->SetTables(state.Tables(), n, state.Shaping().switches);
    overview_->SetStretch(state.Start());
    spectrogram_->SetStretch(state.Start());
    if (changes.NewTables())
        model_->SetTables(state.Tables(), rate, n, state.Shaping());
    else
        model_->SetN(n);
    status_->ShowSummary(SummaryLine(n, order, state.Point(), state.Shaping(), state.ErrorShare()));
    source_->SetSource(state.Kind(), state.Wave());
    shape_->ShowState();
    presets_->ShowState();
    actions_->SetFileOpen(true);
    // The loudest stretch is a file's: a wave or a drawing shown without one has none.
    actions_->Action(WindowActions::Id::Loudest)->setEnabled(state.HasFile());
    playback_->Follow(changes);
    emit stateChanged();
}

void MainWindow::ShowNothing()
{
    setWindowTitle(tr("harmonics-lab"));
    signal_->Clear();
    spectrum_->Clear();
    spectrogram_->Clear();
    errorCurve_->Clear();
    components_->Clear();
    model_->Clear();
    status_->ShowSummary(tr("No sound open"));
    actions_->SetFileOpen(false);
    playback_->Stop();
    playback_->ShowState();
}

void MainWindow::ShowError(const QString& text, const QString& detail)
{
    // One box at a time: a drag over a file that went bad updates the one shown.
    if (!errorBox_) {
        // Not exec(): the window goes on drawing, and tests can read and close the box.
        errorBox_ = new QMessageBox(QMessageBox::Warning, tr("harmonics-lab"), text, QMessageBox::Ok, this);
        errorBox_->setObjectName(QStringLiteral("errorBox"));
        errorBox_->setAttribute(Qt::WA_DeleteOnClose);
    }
    errorBox_->setText(text);
    errorBox_->setInformativeText(detail);
    errorBox_->open();
}

}  // namespace lab
