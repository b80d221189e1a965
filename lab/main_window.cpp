#include "lab/main_window.h"

#include <algorithm>
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>

#include "lab/coefficient_model.h"
#include "lab/coefficient_table.h"
#include "lab/components_view.h"
#include "lab/control_panel.h"
#include "lab/error_curve_view.h"
#include "lab/exports.h"
#include "lab/file_scanner.h"
#include "lab/loop_output.h"
#include "lab/overview_view.h"
#include "lab/recent_files.h"
#include "lab/settings.h"
#include "lab/shape_actions.h"
#include "lab/signal_view.h"
#include "lab/sound_output.h"
#include "lab/source_panel.h"
#include "lab/spectrogram_controller.h"
#include "lab/spectrogram_view.h"
#include "lab/spectrum_view.h"
#include "lab/summary.h"
#include "lab/window_actions.h"

namespace lab {

namespace {

constexpr QSize DefaultWindowSize{1280, 860};
// The overview envelope's resolution: fine enough that a zoomed view shows a
// stretch several pixels wide even in an hour-long file, 4 MiB at most.
constexpr int EnvelopeColumns = 1 << 20;
constexpr int ProgressBarWidth = 160;
// First-run sizes of the docks, in pixels; after that the saved layout rules.
constexpr int OverviewHeight = 150;
constexpr int LowerPlotsHeight = 300;
constexpr int TableWidth = 460;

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
    controller_ = new SessionController(this);
    scanner_ = new FileScanner(this);
    actions_ = new WindowActions(this);
    playback_ = new PlaybackController(std::move(output), controller_, this);
    shape_ = new ShapeActions(controller_, this);
    CreateViews();
    actions_->CreateMenus(this, *playback_);
    AddShapeMenus();
    recent_ = new class RecentFiles(actions_->recentMenu, this);
    exports_ = new Exports(controller_, recent_, this);
    CreateStatusBar();
    Connect();
    resize(DefaultWindowSize);
    ReadSettings();
    ShowNothing();
}

MainWindow::~MainWindow() = default;

QMenu* MainWindow::SoundMenu() const
{
    return actions_->soundMenu;
}

QStringList MainWindow::RecentFiles() const
{
    return recent_->Files();
}

// ---------------------------------------------------------------- building

void MainWindow::CreateViews()
{
    controls_ = new ControlPanel(actions_->loudest);
    source_ = new SourcePanel;
    overview_ = new OverviewView;
    signal_ = new SignalView;
    spectrum_ = new SpectrumView;
    spectrogram_ = new SpectrogramView;
    spectrogramCells_ = new SpectrogramController(this);
    errorCurve_ = new ErrorCurveView;
    components_ = new ComponentsView;
    model_ = new CoefficientModel(this);
    table_ = new CoefficientTable(model_);

    setCentralWidget(signal_);
    setDockNestingEnabled(true);
    controls_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QDockWidget* controlsDock = AddDock(controls_, QStringLiteral("controls"), tr("Controls"), Qt::TopDockWidgetArea);
    QDockWidget* overviewDock = AddDock(overview_, QStringLiteral("overview"), tr("Overview"), Qt::TopDockWidgetArea);
    splitDockWidget(controlsDock, overviewDock, Qt::Vertical);
    source_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QDockWidget* sourceDock =
        AddDock(source_, QStringLiteral("signalSource"), tr("Signal Source"), Qt::TopDockWidgetArea);
    splitDockWidget(controlsDock, sourceDock, Qt::Vertical);
    QDockWidget* spectrumDock =
        AddDock(spectrum_, QStringLiteral("spectrum"), tr("Spectrum"), Qt::BottomDockWidgetArea);
    QDockWidget* errorDock =
        AddDock(errorCurve_, QStringLiteral("errorCurve"), tr("Error curve"), Qt::BottomDockWidgetArea);
    splitDockWidget(spectrumDock, errorDock, Qt::Horizontal);
    // Tabs behind the spectrum: the plots above keep their room.
    QDockWidget* spectrogramDock =
        AddDock(spectrogram_, QStringLiteral("spectrogram"), tr("Spectrogram"), Qt::BottomDockWidgetArea);
    tabifyDockWidget(spectrumDock, spectrogramDock);
    QDockWidget* componentsDock =
        AddDock(components_, QStringLiteral("components"), tr("Components"), Qt::BottomDockWidgetArea);
    tabifyDockWidget(spectrumDock, componentsDock);
    spectrumDock->raise();
    QDockWidget* tableDock =
        AddDock(table_, QStringLiteral("coefficients"), tr("Coefficients"), Qt::RightDockWidgetArea);
    // The table runs the full height beside the plots.
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    resizeDocks({overviewDock, spectrumDock}, {OverviewHeight, LowerPlotsHeight}, Qt::Vertical);
    resizeDocks({tableDock}, {TableWidth}, Qt::Horizontal);

    // Tab walks the window top to bottom, as it is laid out.
    setTabOrder(controls_->NSlider(), controls_->NSpinBox());
    setTabOrder(controls_->NSpinBox(), controls_->OrderBox());
    setTabOrder(controls_->OrderBox(), controls_->ChannelBox());
    setTabOrder(controls_->ChannelBox(), controls_->StartSpinBox());
    setTabOrder(controls_->StartSpinBox(), source_->SourceBox());
    setTabOrder(source_->SeedSpinBox(), overview_);
    setTabOrder(overview_, spectrogram_);
    setTabOrder(spectrogram_, table_);

    controls_->NSpinBox()->installEventFilter(this);
    controls_->StartSpinBox()->installEventFilter(this);
}

QDockWidget* MainWindow::AddDock(QWidget* widget, const QString& name, const QString& title, Qt::DockWidgetArea area)
{
    auto* dock = new QDockWidget(title, this);
    dock->setObjectName(name);  // the key saveState() files it under
    dock->setWidget(widget);
    addDockWidget(area, dock);
    return dock;
}

void MainWindow::AddShapeMenus()
{
    actions_->fileMenu->insertAction(actions_->exportPicture, shape_->saveSignal);
    auto* edit = new QMenu(tr("&Edit"), this);
    shape_->FillEditMenu(edit);
    menuBar()->insertMenu(menuBar()->actions().value(1), edit);
    actions_->viewMenu->insertAction(actions_->decibel, shape_->periodicExtension);
}

void MainWindow::CreateStatusBar()
{
    // Its text is its accessible name: a screen reader reads the line as it stands.
    summary_ = new QLabel(this);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileFacts_ = new QLabel(this);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, FileScanner::ProgressRange);
    progress_->setMaximumWidth(ProgressBarWidth);
    progress_->setAccessibleName(tr("Reading the file"));
    progress_->hide();
    statusBar()->addWidget(summary_, 1);
    statusBar()->addPermanentWidget(playback_->Status());
    statusBar()->addPermanentWidget(fileFacts_);
    statusBar()->addPermanentWidget(progress_);
}

void MainWindow::Connect()
{
    connect(actions_->open, &QAction::triggered, this, &MainWindow::OpenWithDialog);
    connect(actions_->exportPicture, &QAction::triggered, exports_, &Exports::PictureWithDialog);
    connect(actions_->exportTable, &QAction::triggered, exports_, &Exports::TableWithDialog);
    connect(actions_->exportSound, &QAction::triggered, exports_, &Exports::SoundWithDialog);
    connect(actions_->quit, &QAction::triggered, this, &QWidget::close);
    connect(actions_->loudest, &QAction::triggered, this, &MainWindow::FindLoudestStretch);
    connect(actions_->moreN, &QAction::triggered, this, [this] { SetN(State().N() + 1); });
    connect(actions_->fewerN, &QAction::triggered, this, [this] { SetN(State().N() - 1); });
    connect(actions_->about, &QAction::triggered, this, &MainWindow::ShowAbout);
    connect(actions_->residual, &QAction::toggled, signal_, &SignalView::SetShowResidual);
    connect(actions_->fullRange, &QAction::toggled, this, [this](bool full) {
        signal_->SetRange(full ? drawing::ValueRange::Full16Bit : drawing::ValueRange::Fitted);
    });
    connect(actions_->decibel, &QAction::toggled, this, [this](bool decibel) {
        spectrum_->SetScale(decibel ? drawing::AmplitudeScale::Decibel : drawing::AmplitudeScale::Linear);
    });
    connect(recent_, &RecentFiles::openRequested, this, &MainWindow::OpenFile);
    connect(exports_, &Exports::failed, this, &MainWindow::ShowError);

    connect(controls_, &ControlPanel::nChanged, this, &MainWindow::SetN);
    connect(controls_, &ControlPanel::orderChanged, this, &MainWindow::SetOrder);
    connect(controls_, &ControlPanel::channelChanged, this, &MainWindow::SetChannel);
    connect(controls_, &ControlPanel::startChanged, this, &MainWindow::SetStart);
    connect(overview_, &OverviewView::stretchRequested, this, &MainWindow::SetStart);
    connect(overview_, &OverviewView::stepRequested, this, &MainWindow::MoveStretchBy);
    connect(errorCurve_, &ErrorCurveView::nPicked, this, &MainWindow::SetN);
    // The spectrogram shows what the overview shows; its columns come from the controller.
    connect(overview_, &OverviewView::visibleChanged, spectrogram_, &SpectrogramView::SetRange);
    connect(spectrogram_, &SpectrogramView::zoomRequested, overview_, &OverviewView::ZoomAround);
    connect(spectrogram_, &SpectrogramView::stretchRequested, this, &MainWindow::SetStart);
    connect(spectrogram_, &SpectrogramView::columnsWanted, spectrogramCells_, &SpectrogramController::SetView);
    connect(spectrogramCells_, &SpectrogramController::columnsChanged, spectrogram_, &SpectrogramView::SetColumns);
    connect(playback_, &PlaybackController::playHeadMoved, this, &MainWindow::SetStart);
    connect(spectrogramCells_, &SpectrogramController::failed, this,
            [this](const QString& message) { statusBar()->showMessage(message); });

    connect(source_, &SourcePanel::sourceChanged, controller_, &SessionController::SetSourceKind);
    connect(source_, &SourcePanel::waveChanged, controller_, &SessionController::SetWave);
    connect(shape_->draw, &QAction::toggled, signal_, &SignalView::SetDrawMode);
    connect(shape_->periodicExtension, &QAction::toggled, signal_, &SignalView::SetPeriodicExtension);
    connect(shape_->saveSignal, &QAction::triggered, exports_, &Exports::SignalWithDialog);
    connect(signal_, &SignalView::strokeBegan, controller_, &SessionController::BeginStroke);
    connect(signal_, &SignalView::strokeMoved, controller_, &SessionController::ContinueStroke);
    connect(signal_, &SignalView::strokeEnded, controller_, &SessionController::EndStroke);
    connect(model_, &CoefficientModel::editRequested, controller_, &SessionController::SetEdit);
    connect(table_, &CoefficientTable::muteRequested, this, [this](const QList<int>& harmonics) {
        controller_->SwitchHarmonics({harmonics.begin(), harmonics.end()}, SessionController::Switch::Mute);
    });
    connect(table_, &CoefficientTable::soloRequested, this, [this](const QList<int>& harmonics) {
        controller_->SwitchHarmonics({harmonics.begin(), harmonics.end()}, SessionController::Switch::Solo);
    });

    connect(controller_, &SessionController::changed, this, &MainWindow::ShowState);
    connect(controller_, &SessionController::openFailed, this, [this](const QString& path, const QString& message) {
        ShowError(tr("%1 cannot be opened.").arg(QFileInfo(path).fileName()), message);
    });
    connect(controller_, &SessionController::readFailed, this,
            [this](const QString& message) { ShowError(tr("The stretch could not be read."), message); });

    connect(scanner_, &FileScanner::busyChanged, progress_, &QWidget::setVisible);
    connect(scanner_, &FileScanner::progress, progress_, &QProgressBar::setValue);
    connect(scanner_, &FileScanner::envelopeReady, this, [this](const FileScanner::EnvelopeResult& result) {
        controller_->UseStore(result.request.path, result.store);
        spectrogramCells_->UseStore(result.request.path, result.store);
        overview_->SetEnvelope(result.columns);
        emit overviewReady();
    });
    connect(scanner_, &FileScanner::loudestFound, this, [this](const FileScanner::LoudestResult& result) {
        // Found in another file or channel than the one asked for now: no answer to anything shown.
        if (result.request.path == State().Path() && result.request.channel == controller_->RequestedChannel())
            SetStart(result.start);
    });
    connect(scanner_, &FileScanner::failed, this,
            [this](const QString& message) { statusBar()->showMessage(message); });
}

// ---------------------------------------------------------------- settings

void MainWindow::ReadSettings()
{
    const QSettings stored(settings::Organization, settings::Application);
    restoreGeometry(stored.value(settings::Geometry).toByteArray());
    restoreState(stored.value(settings::WindowState).toByteArray());
    actions_->residual->setChecked(stored.value(settings::ShowResidual, false).toBool());
    actions_->fullRange->setChecked(stored.value(settings::FullRange, false).toBool());
    actions_->decibel->setChecked(stored.value(settings::Decibel, false).toBool());
    playback_->SetVolume(stored.value(settings::Volume, PlaybackController::VolumeSteps).toInt());
}

void MainWindow::WriteSettings() const
{
    QSettings stored(settings::Organization, settings::Application);
    stored.setValue(settings::Geometry, saveGeometry());
    stored.setValue(settings::WindowState, saveState());
    stored.setValue(settings::ShowResidual, actions_->residual->isChecked());
    stored.setValue(settings::FullRange, actions_->fullRange->isChecked());
    stored.setValue(settings::Decibel, actions_->decibel->isChecked());
    stored.setValue(settings::Volume, playback_->Volume());
}

// ---------------------------------------------------------------- files

void MainWindow::OpenFile(const QString& path)
{
    controller_->Open(NativePath(path));
}

void MainWindow::ShowFile()
{
    const Session& state = State();
    const QString path = QFile::decodeName(state.Path().c_str());
    recent_->Remember(path);
    setWindowTitle(tr("%1 — harmonics-lab").arg(DisplayName(state.Path())));
    const audio::SoundInfo& info = state.Info();
    fileFacts_->setText(tr("%1 Hz, %n channel(s), %2 s", nullptr, info.channels)
                            .arg(info.rate)
                            .arg(QLocale().toString(static_cast<double>(info.frames) / info.rate, 'f', 3)));
    fileFacts_->setToolTip(QString::fromStdString(info.format));
    controls_->SetChannels(info.channels, state.Channel());
    controls_->SetStartRange(state.LastStart(), info.rate);
    spectrogramCells_->SetFile(state.Path(), info.frames);
    spectrogramCells_->SetChannel(state.Channel());
    spectrogram_->SetFile(info.frames, info.rate);
    overview_->SetFile(info.frames, info.rate);
    scanner_->CancelAll();
    StartOverview();
    model_->Clear();  // the table fits its columns to the new file's numbers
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

void MainWindow::StartOverview()
{
    overview_->ClearEnvelope();
    const Session& state = State();
    const int columns = static_cast<int>(std::min<std::int64_t>(state.Info().frames, EnvelopeColumns));
    if (columns > 0)
        scanner_->StartEnvelope(state.Path(), state.Channel(), columns, controller_->Store());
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
    scanner_->CancelAll();
    StopPlaying();
    WriteSettings();
    QMainWindow::closeEvent(event);
}

// ---------------------------------------------------------------- changes

void MainWindow::SetChannel(int channel)
{
    // What a search under way would find is the old channel's loudest stretch.
    if (channel != controller_->RequestedChannel())
        scanner_->CancelLoudest();
    controller_->SetChannel(channel);
}

void MainWindow::FindLoudestStretch()
{
    if (State().HasFile())
        scanner_->StartLoudest(State().Path(), controller_->RequestedChannel(), controller_->Store());
}

void MainWindow::ShowState(Change change)
{
    if (change == Change::File)
        ShowFile();
    else if (change == Change::Channel)
        StartOverview();
    spectrogramCells_->SetChannel(State().Channel());
    const Session& state = State();
    const int n = state.N();
    const analysis::Order order = state.Order();
    const int rate = state.Rate();
    controls_->SetN(n);
    controls_->SetOrder(order);
    // A request still on its way keeps the controls where the user put them.
    if (!controller_->Busy()) {
        controls_->SetStart(state.Start());
        controls_->SetChannel(state.Channel());
    }

    signal_->SetBlocks(state.Source(), state.Rebuild(), rate);
    spectrum_->SetTables(state.SharedTables(), n, rate);
    errorCurve_->SetSweep(state.SharedSweep(), n, order);
    components_->SetTables(state.Tables(), n, state.Shaping().switches);
    overview_->SetStretch(state.Start());
    spectrogram_->SetStretch(state.Start());
    if (change >= Change::Order)
        model_->SetTables(state.Tables(), rate, n, state.Shaping().switches);
    else
        model_->SetN(n);
    summary_->setText(SummaryLine(n, order, state.Point(), state.Shaping().switches));
    source_->SetSource(state.Kind(), state.Wave());
    shape_->ShowState();
    actions_->SetFileOpen(true);
    playback_->Follow(change);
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
    summary_->setText(tr("No sound open"));
    actions_->SetFileOpen(false);
    StopPlaying();
    playback_->ShowState();
}

void MainWindow::ShowError(const QString& text, const QString& detail)
{
    // One box at a time: a drag over a file that went bad updates the one shown.
    if (!errorBox_) {
        // Not exec(): the window goes on drawing, and tests can read and close the box.
        errorBox_ = new QMessageBox(QMessageBox::Warning, tr("harmonics-lab"), text, QMessageBox::Ok, this);
        errorBox_->setAttribute(Qt::WA_DeleteOnClose);
    }
    errorBox_->setText(text);
    errorBox_->setInformativeText(detail);
    errorBox_->open();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A spin box would keep + and - (and Space) as text; N's keys and the
    // source/rebuild switch are the window's.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Plus || key == Qt::Key_Minus || key == Qt::Key_Equal || key == Qt::Key_Space)
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- export

bool MainWindow::ExportPicture(const QString& path)
{
    return exports_->Picture(path);
}

bool MainWindow::ExportTable(const QString& path)
{
    return exports_->Table(path);
}

bool MainWindow::ExportSound(const QString& path)
{
    return exports_->Sound(path);
}

bool MainWindow::ExportSignal(const QString& path)
{
    return exports_->Signal(path);
}

void MainWindow::ShowAbout()
{
    QMessageBox::about(this, tr("About harmonics-lab"),
                       tr("<p><b>harmonics-lab</b> %1</p>"
                          "<p>Drag along a recording and watch its spectrum, its rebuild from N sinusoids "
                          "and the error of that rebuild change as you go.</p>")
                           .arg(QApplication::applicationVersion()));
}

}  // namespace lab
