#include "lab/main_window.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>

#include "audio/sound_file.h"
#include "cli/export.h"
#include "drawing/figure.h"
#include "files/atomic_file.h"
#include "lab/coefficient_model.h"
#include "lab/coefficient_table.h"
#include "lab/control_panel.h"
#include "lab/error_curve_view.h"
#include "lab/file_scanner.h"
#include "lab/loop_output.h"
#include "lab/overview_view.h"
#include "lab/signal_view.h"
#include "lab/sound_output.h"
#include "lab/spectrum_view.h"
#include "lab/summary.h"
#include "playback/error.h"

namespace lab {

namespace {

constexpr QSize DefaultWindowSize{1280, 860};
constexpr int MaxRecentFiles = 8;
// The overview envelope's resolution: fine enough that a zoomed view shows a
// stretch several pixels wide even in an hour-long file, 4 MiB at most.
constexpr int EnvelopeColumns = 1 << 20;
constexpr double ExportedSoundSeconds = 2.0;  // as harmonics-cli sound
constexpr int ProgressBarWidth = 160;
// First-run sizes of the docks, in pixels; after that the saved layout rules.
constexpr int OverviewHeight = 150;
constexpr int LowerPlotsHeight = 300;
constexpr int TableWidth = 460;
constexpr int VolumeSteps = 100;  // the slider's range, 0..100 %
constexpr int VolumeSliderWidth = 120;

const QString SettingsOrganization = QStringLiteral("harmonics");
const QString SettingsApplication = QStringLiteral("harmonics-lab");

std::filesystem::path NativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString ErrorText(const std::exception& error)
{
    return QString::fromLocal8Bit(error.what());
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : MainWindow(std::make_unique<LoopOutput>(), parent) {}

MainWindow::MainWindow(std::unique_ptr<SoundOutput> output, QWidget* parent) : QMainWindow(parent)
{
    setAcceptDrops(true);
    scanner_ = new FileScanner(this);
    output_ = output.release();
    output_->setParent(this);
    CreateActions();
    CreateSoundActions();
    CreateViews();
    CreateMenus();
    CreateStatusBar();
    ConnectControls();
    resize(DefaultWindowSize);
    ReadSettings();
    ShowNothing();
}

MainWindow::~MainWindow() = default;

// ---------------------------------------------------------------- building

void MainWindow::CreateActions()
{
    openAction_ = new QAction(tr("&Open…"), this);
    openAction_->setShortcut(QKeySequence::Open);
    connect(openAction_, &QAction::triggered, this, &MainWindow::OpenWithDialog);

    exportPictureAction_ = new QAction(tr("Export &Picture…"), this);
    exportPictureAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(exportPictureAction_, &QAction::triggered, this, &MainWindow::ExportPictureWithDialog);
    exportTableAction_ = new QAction(tr("Export &Table…"), this);
    exportTableAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    connect(exportTableAction_, &QAction::triggered, this, &MainWindow::ExportTableWithDialog);
    exportSoundAction_ = new QAction(tr("Save Rebuild as &Sound…"), this);
    connect(exportSoundAction_, &QAction::triggered, this, &MainWindow::ExportSoundWithDialog);

    quitAction_ = new QAction(tr("&Quit"), this);
    quitAction_->setShortcut(QKeySequence::Quit);
    connect(quitAction_, &QAction::triggered, this, &QWidget::close);

    loudestAction_ = new QAction(tr("&Loudest stretch"), this);
    loudestAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    loudestAction_->setToolTip(tr("Move the stretch to the 640 frames of most energy (Ctrl+L)"));
    connect(loudestAction_, &QAction::triggered, this, &MainWindow::FindLoudestStretch);

    // + and - work anywhere in the window; the spin boxes let them through (see eventFilter).
    moreNAction_ = new QAction(tr("&More Sinusoids"), this);
    moreNAction_->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
    connect(moreNAction_, &QAction::triggered, this, [this] { SetN(session_.N() + 1); });
    fewerNAction_ = new QAction(tr("&Fewer Sinusoids"), this);
    fewerNAction_->setShortcut(QKeySequence(Qt::Key_Minus));
    connect(fewerNAction_, &QAction::triggered, this, [this] { SetN(session_.N() - 1); });
    addAction(moreNAction_);
    addAction(fewerNAction_);

    residualAction_ = new QAction(tr("Show &Residual"), this);
    residualAction_->setCheckable(true);
    residualAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    fullRangeAction_ = new QAction(tr("&Full 16-bit Range"), this);
    fullRangeAction_->setCheckable(true);
    decibelAction_ = new QAction(tr("Spectrum in &dB"), this);
    decibelAction_->setCheckable(true);
    decibelAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));

    aboutAction_ = new QAction(tr("&About harmonics-lab"), this);
    connect(aboutAction_, &QAction::triggered, this, &MainWindow::ShowAbout);
}

void MainWindow::CreateSoundActions()
{
    playSourceAction_ = new QAction(tr("Play &source"), this);
    playSourceAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    playSourceAction_->setToolTip(tr("Play the 640 source samples over and over (Ctrl+Shift+P)"));
    connect(playSourceAction_, &QAction::triggered, this, &MainWindow::PlaySource);
    playRebuildAction_ = new QAction(tr("Play &rebuild"), this);
    playRebuildAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    playRebuildAction_->setToolTip(tr("Play the rebuild from N sinusoids over and over (Ctrl+P)"));
    connect(playRebuildAction_, &QAction::triggered, this, &MainWindow::PlayRebuild);
    stopAction_ = new QAction(tr("S&top"), this);
    stopAction_->setShortcut(QKeySequence(Qt::Key_Escape));
    stopAction_->setToolTip(tr("Stop playing (Esc)"));
    connect(stopAction_, &QAction::triggered, this, &MainWindow::StopPlaying);
    // Window-wide, so that Space compares source and rebuild wherever the focus
    // is; it is enabled only while playing, and a focused button or check box
    // gets Space as usual otherwise.
    switchAction_ = new QAction(tr("S&witch Source and Rebuild"), this);
    switchAction_->setShortcut(QKeySequence(Qt::Key_Space));
    connect(switchAction_, &QAction::triggered, this, &MainWindow::SwitchSourceAndRebuild);
    addAction(switchAction_);

    volume_ = new QSlider(Qt::Horizontal, this);
    volume_->setRange(0, VolumeSteps);
    volume_->setValue(VolumeSteps);
    volume_->setMaximumWidth(VolumeSliderWidth);
    volume_->setAccessibleName(tr("Volume"));
    volume_->setToolTip(tr("Volume"));
    connect(volume_, &QSlider::valueChanged, this,
            [this](int value) { output_->SetVolume(static_cast<double>(value) / VolumeSteps); });

    connect(output_, &SoundOutput::playingChanged, this, [this](bool playing) {
        if (!playing)
            playing_ = Playing::Nothing;
        ShowPlayback();
    });
    connect(output_, &SoundOutput::errorOccurred, this, &MainWindow::ShowPlaybackError);
}

void MainWindow::CreateViews()
{
    controls_ = new ControlPanel(loudestAction_);
    overview_ = new OverviewView;
    signal_ = new SignalView;
    spectrum_ = new SpectrumView;
    errorCurve_ = new ErrorCurveView;
    model_ = new CoefficientModel(this);
    table_ = new CoefficientTable(model_);

    setCentralWidget(signal_);
    setDockNestingEnabled(true);
    controls_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QDockWidget* controlsDock = AddDock(controls_, QStringLiteral("controls"), tr("Controls"), Qt::TopDockWidgetArea);
    QDockWidget* overviewDock = AddDock(overview_, QStringLiteral("overview"), tr("Overview"), Qt::TopDockWidgetArea);
    splitDockWidget(controlsDock, overviewDock, Qt::Vertical);
    QDockWidget* spectrumDock =
        AddDock(spectrum_, QStringLiteral("spectrum"), tr("Spectrum"), Qt::BottomDockWidgetArea);
    QDockWidget* errorDock =
        AddDock(errorCurve_, QStringLiteral("errorCurve"), tr("Error curve"), Qt::BottomDockWidgetArea);
    splitDockWidget(spectrumDock, errorDock, Qt::Horizontal);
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
    setTabOrder(controls_->StartSpinBox(), overview_);
    setTabOrder(overview_, table_);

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

void MainWindow::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(openAction_);
    recentMenu_ = file->addMenu(tr("Open &Recent"));
    file->addSeparator();
    file->addAction(exportPictureAction_);
    file->addAction(exportTableAction_);
    file->addSeparator();
    file->addAction(quitAction_);

    QMenu* stretch = menuBar()->addMenu(tr("&Stretch"));
    stretch->addAction(loudestAction_);
    stretch->addSeparator();
    stretch->addAction(moreNAction_);
    stretch->addAction(fewerNAction_);

    viewMenu_ = menuBar()->addMenu(tr("&View"));
    viewMenu_->addAction(residualAction_);
    viewMenu_->addAction(fullRangeAction_);
    viewMenu_->addAction(decibelAction_);
    viewMenu_->addSeparator();
    for (QDockWidget* dock : findChildren<QDockWidget*>())
        viewMenu_->addAction(dock->toggleViewAction());

    soundMenu_ = menuBar()->addMenu(tr("S&ound"));
    soundMenu_->addAction(playSourceAction_);
    soundMenu_->addAction(playRebuildAction_);
    soundMenu_->addAction(stopAction_);
    soundMenu_->addAction(switchAction_);
    soundMenu_->addSeparator();
    soundMenu_->addAction(exportSoundAction_);

    QToolBar* sound = addToolBar(tr("Sound"));
    sound->setObjectName(QStringLiteral("soundToolBar"));  // the key saveState() files it under
    sound->addAction(playSourceAction_);
    sound->addAction(playRebuildAction_);
    sound->addAction(stopAction_);
    sound->addSeparator();
    sound->addWidget(volume_);
    viewMenu_->addAction(sound->toggleViewAction());

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(aboutAction_);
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
    playbackStatus_ = new QLabel(this);
    statusBar()->addWidget(summary_, 1);
    statusBar()->addPermanentWidget(playbackStatus_);
    statusBar()->addPermanentWidget(fileFacts_);
    statusBar()->addPermanentWidget(progress_);
}

void MainWindow::ConnectControls()
{
    connect(controls_, &ControlPanel::nChanged, this, &MainWindow::SetN);
    connect(controls_, &ControlPanel::orderChanged, this, &MainWindow::SetOrder);
    connect(controls_, &ControlPanel::channelChanged, this, &MainWindow::SetChannel);
    connect(controls_, &ControlPanel::startChanged, this, &MainWindow::SetStart);
    connect(overview_, &OverviewView::stretchRequested, this, &MainWindow::SetStart);
    connect(overview_, &OverviewView::stepRequested, this, &MainWindow::MoveStretchBy);
    connect(errorCurve_, &ErrorCurveView::nPicked, this, &MainWindow::SetN);

    connect(residualAction_, &QAction::toggled, signal_, &SignalView::SetShowResidual);
    connect(fullRangeAction_, &QAction::toggled, this, [this](bool full) {
        signal_->SetRange(full ? drawing::ValueRange::Full16Bit : drawing::ValueRange::Fitted);
    });
    connect(decibelAction_, &QAction::toggled, this, [this](bool decibel) {
        spectrum_->SetScale(decibel ? drawing::AmplitudeScale::Decibel : drawing::AmplitudeScale::Linear);
    });

    connect(scanner_, &FileScanner::busyChanged, progress_, &QWidget::setVisible);
    connect(scanner_, &FileScanner::progress, progress_, &QProgressBar::setValue);
    connect(scanner_, &FileScanner::envelopeReady, this,
            [this](std::shared_ptr<const std::vector<audio::EnvelopeColumn>> columns) {
                overview_->SetEnvelope(std::move(columns));
                emit overviewReady();
            });
    connect(scanner_, &FileScanner::loudestFound, this, &MainWindow::SetStart);
    connect(scanner_, &FileScanner::failed, this,
            [this](const QString& message) { statusBar()->showMessage(message); });
}

// ---------------------------------------------------------------- settings

void MainWindow::ReadSettings()
{
    const QSettings settings(SettingsOrganization, SettingsApplication);
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("windowState")).toByteArray());
    recentFiles_ = settings.value(QStringLiteral("recentFiles")).toStringList();
    lastFolder_ = settings.value(QStringLiteral("lastFolder")).toString();
    residualAction_->setChecked(settings.value(QStringLiteral("view/residual"), false).toBool());
    fullRangeAction_->setChecked(settings.value(QStringLiteral("view/fullRange"), false).toBool());
    decibelAction_->setChecked(settings.value(QStringLiteral("view/decibel"), false).toBool());
    volume_->setValue(settings.value(QStringLiteral("sound/volume"), VolumeSteps).toInt());
    output_->SetVolume(static_cast<double>(volume_->value()) / VolumeSteps);  // also when unchanged
    UpdateRecentMenu();
}

void MainWindow::WriteSettings() const
{
    QSettings settings(SettingsOrganization, SettingsApplication);
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("windowState"), saveState());
    settings.setValue(QStringLiteral("recentFiles"), recentFiles_);
    settings.setValue(QStringLiteral("lastFolder"), lastFolder_);
    settings.setValue(QStringLiteral("view/residual"), residualAction_->isChecked());
    settings.setValue(QStringLiteral("view/fullRange"), fullRangeAction_->isChecked());
    settings.setValue(QStringLiteral("view/decibel"), decibelAction_->isChecked());
    settings.setValue(QStringLiteral("sound/volume"), volume_->value());
}

void MainWindow::RememberFile(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recentFiles_.removeAll(absolute);
    recentFiles_.prepend(absolute);
    while (recentFiles_.size() > MaxRecentFiles)
        recentFiles_.removeLast();
    lastFolder_ = QFileInfo(absolute).absolutePath();
    // Kept at once, so that a crash or a second window does not lose it.
    QSettings settings(SettingsOrganization, SettingsApplication);
    settings.setValue(QStringLiteral("recentFiles"), recentFiles_);
    settings.setValue(QStringLiteral("lastFolder"), lastFolder_);
    UpdateRecentMenu();
}

void MainWindow::UpdateRecentMenu()
{
    recentMenu_->clear();
    for (int i = 0; i < recentFiles_.size(); ++i) {
        const QString path = recentFiles_[i];
        QAction* action = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setToolTip(path);
        action->setStatusTip(path);
        connect(action, &QAction::triggered, this, [this, path] { OpenFile(path); });
    }
    recentMenu_->addSeparator();
    QAction* clear = recentMenu_->addAction(tr("&Clear List"));
    clear->setEnabled(!recentFiles_.isEmpty());
    connect(clear, &QAction::triggered, this, [this] {
        recentFiles_.clear();
        QSettings(SettingsOrganization, SettingsApplication).setValue(QStringLiteral("recentFiles"), recentFiles_);
        UpdateRecentMenu();
    });
}

// ---------------------------------------------------------------- files

bool MainWindow::OpenFile(const QString& path)
{
    try {
        session_.Open(NativePath(path));
    } catch (const std::exception& error) {
        ShowError(tr("%1 cannot be opened.").arg(QFileInfo(path).fileName()), ErrorText(error));
        return false;
    }
    filePath_ = path;
    RememberFile(path);
    setWindowTitle(tr("%1 — harmonics-lab").arg(QFileInfo(path).fileName()));
    const audio::SoundInfo& info = session_.Info();
    fileFacts_->setText(tr("%1 Hz, %n channel(s), %2 s", nullptr, info.channels)
                            .arg(info.rate)
                            .arg(QLocale().toString(static_cast<double>(info.frames) / info.rate, 'f', 3)));
    fileFacts_->setToolTip(QString::fromStdString(info.format));
    controls_->SetChannels(info.channels, session_.Channel());
    controls_->SetStartRange(session_.LastStart(), info.rate);
    overview_->SetFile(info.frames, info.rate);
    scanner_->CancelAll();
    StartOverview();
    model_->Clear();  // the table fits its columns to the new file's numbers
    ShowState(Change::File);
    return true;
}

void MainWindow::OpenWithDialog()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open Sound"), lastFolder_,
                                                      tr("Sound files (*.wav *.flac *.ogg *.oga *.opus *.aif *.aiff "
                                                         "*.aifc *.au *.snd *.caf *.w64 *.rf64);;All files (*)"));
    if (!path.isEmpty())
        OpenFile(path);
}

void MainWindow::StartOverview()
{
    overview_->ClearEnvelope();
    const int columns = static_cast<int>(std::min<std::int64_t>(session_.Info().frames, EnvelopeColumns));
    if (columns > 0)
        scanner_->StartEnvelope(session_.Path(), session_.Channel(), columns);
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

void MainWindow::SetN(int n)
{
    if (!session_.IsOpen())
        return;
    session_.SetN(n);
    ShowState(Change::N);
}

void MainWindow::SetOrder(analysis::Order order)
{
    if (!session_.IsOpen())
        return;
    session_.SetOrder(order);
    ShowState(Change::Order);
}

void MainWindow::SetChannel(int channel)
{
    if (!session_.IsOpen())
        return;
    const int before = session_.Channel();
    try {
        session_.SetChannel(channel);
    } catch (const std::exception& error) {
        ShowError(tr("The channel could not be read."), ErrorText(error));
    }
    if (session_.Channel() != before) {
        scanner_->CancelLoudest();  // what it would find is the old channel's loudest stretch
        StartOverview();
    }
    ShowState(Change::Stretch);
}

void MainWindow::SetStart(std::int64_t start)
{
    if (!session_.IsOpen())
        return;
    try {
        session_.SetStart(start);
    } catch (const std::exception& error) {
        ShowError(tr("The stretch could not be read."), ErrorText(error));
    }
    ShowState(Change::Stretch);
}

void MainWindow::MoveStretchBy(std::int64_t frames)
{
    SetStart(session_.Start() + frames);
}

void MainWindow::FindLoudestStretch()
{
    if (session_.IsOpen())
        scanner_->StartLoudest(session_.Path(), session_.Channel());
}

void MainWindow::ShowState(Change change)
{
    const int n = session_.N();
    const analysis::Order order = session_.Order();
    const int rate = session_.Rate();
    controls_->SetN(n);
    controls_->SetOrder(order);
    controls_->SetStart(session_.Start());
    controls_->SetChannel(session_.Channel());

    signal_->SetBlocks(session_.Source(), session_.Rebuild(), rate);
    spectrum_->SetTables(session_.Tables(), n, rate);
    errorCurve_->SetSweep(session_.Decomposition().sweep, n, order);
    overview_->SetStretch(session_.Start());
    if (change >= Change::Order)
        model_->SetTables(session_.Tables(), rate, n);
    else
        model_->SetN(n);
    summary_->setText(SummaryLine(n, order, session_.Point()));
    for (QAction* action : {exportPictureAction_, exportTableAction_, exportSoundAction_, loudestAction_})
        action->setEnabled(true);
    FollowPlayback(change);
    emit stateChanged();
}

void MainWindow::ShowNothing()
{
    setWindowTitle(tr("harmonics-lab"));
    signal_->Clear();
    spectrum_->Clear();
    errorCurve_->Clear();
    model_->Clear();
    summary_->setText(tr("No sound open"));
    for (QAction* action : {exportPictureAction_, exportTableAction_, exportSoundAction_, loudestAction_})
        action->setEnabled(false);
    StopPlaying();
    ShowPlayback();
}

void MainWindow::ShowError(const QString& text, const QString& detail)
{
    // Not exec(): the window goes on drawing, and tests can read and close the box.
    auto* box = new QMessageBox(QMessageBox::Warning, tr("harmonics-lab"), text, QMessageBox::Ok, this);
    box->setInformativeText(detail);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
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

// ---------------------------------------------------------------- sound

void MainWindow::PlaySource()
{
    Play(Playing::Source);
}

void MainWindow::PlayRebuild()
{
    Play(Playing::Rebuild);
}

void MainWindow::StopPlaying()
{
    if (playing_ == Playing::Nothing)
        return;
    playing_ = Playing::Nothing;
    output_->Stop();
    ShowPlayback();
}

void MainWindow::SwitchSourceAndRebuild()
{
    if (playing_ != Playing::Nothing)
        Play(playing_ == Playing::Source ? Playing::Rebuild : Playing::Source);
}

analysis::SampleBlock MainWindow::BlockFor(Playing what) const
{
    return what == Playing::Source ? session_.Source() : session_.Rebuild();
}

void MainWindow::Play(Playing what)
{
    if (!session_.IsOpen() || what == Playing::Nothing)
        return;
    playbackError_.clear();
    // While playing at the file's rate this only hands over the block: the
    // switch lands on a turn of the loop.
    playing_ = output_->Start(BlockFor(what), session_.Rate()) ? what : Playing::Nothing;
    ShowPlayback();
}

void MainWindow::FollowPlayback(Change change)
{
    // Another file may have another rate: the player starts again then.
    if (playing_ != Playing::Nothing && change == Change::File)
        Play(playing_);
    else if (playing_ != Playing::Nothing)
        output_->SetBlock(BlockFor(playing_));
    ShowPlayback();
}

void MainWindow::ShowPlaybackError(playback::Error error)
{
    playing_ = Playing::Nothing;
    // In the status bar, not a box: the window goes on working without sound.
    switch (error) {
    case playback::Error::NoDevice:
        playbackError_ = tr("No audio output device: nothing can be played.");
        break;
    case playback::Error::ServerNotRunning:
        playbackError_ = tr("The sound server is not running: nothing can be played.");
        break;
    case playback::Error::ServerNotAnswering:
        playbackError_ = tr("The sound server does not answer.");
        break;
    case playback::Error::ServerRestarted:
        playbackError_ = tr("The sound server was restarted: start the lab again to play.");
        break;
    case playback::Error::UnsupportedRate:
        playbackError_ = tr("The audio output cannot play at %1 Hz.").arg(session_.Rate());
        break;
    case playback::Error::OpenFailed:
        playbackError_ = tr("The audio output could not be opened.");
        break;
    case playback::Error::OutputFailed:
        playbackError_ = tr("The audio output stopped working.");
        break;
    }
    ShowPlayback();
}

void MainWindow::ShowPlayback()
{
    const bool open = session_.IsOpen();
    playSourceAction_->setEnabled(open && playing_ != Playing::Source);
    playRebuildAction_->setEnabled(open && playing_ != Playing::Rebuild);
    stopAction_->setEnabled(playing_ != Playing::Nothing);
    switchAction_->setEnabled(playing_ != Playing::Nothing);
    QString text = playbackError_;
    if (playing_ == Playing::Source)
        text = tr("Playing the source (Space: the rebuild)");
    else if (playing_ == Playing::Rebuild)
        text = tr("Playing the rebuild from N = %1 (Space: the source)").arg(session_.N());
    // Its text is its accessible name, as the summary's.
    playbackStatus_->setText(text);
    playbackStatus_->setVisible(!text.isEmpty());
}

// ---------------------------------------------------------------- export

QString MainWindow::SelectionText() const
{
    const int channel = session_.Channel();
    const QString channelText = channel == audio::MixChannel ? tr("mix") : tr("channel %1").arg(channel);
    return tr("frames %1..%2, %3")
        .arg(session_.Start())
        .arg(session_.Start() + analysis::SampleCount - 1)
        .arg(channelText);
}

QString MainWindow::SaveFileName(const QString& title, const QString& suffix, const QString& filter)
{
    const QString base = QFileInfo(filePath_).completeBaseName();
    const QString suggested =
        QDir(lastFolder_)
            .filePath(QStringLiteral("%1-%2-n%3.%4").arg(base).arg(session_.Start()).arg(session_.N()).arg(suffix));
    return QFileDialog::getSaveFileName(this, title, suggested, filter);
}

bool MainWindow::ExportPicture(const QString& path)
{
    if (!session_.IsOpen())
        return false;
    analysis::SampleBlock rebuilt;
    const drawing::Figure figure =
        drawing::MakeFigure(session_.Decomposition(), session_.Order(), session_.N(), session_.Rate(),
                            QFileInfo(filePath_).fileName(), SelectionText(), rebuilt);
    QString error;
    if (!drawing::SaveFigure(path, figure, &error)) {
        ShowError(tr("The picture could not be saved to %1.").arg(QFileInfo(path).fileName()), error);
        return false;
    }
    return true;
}

bool MainWindow::ExportTable(const QString& path)
{
    if (!session_.IsOpen())
        return false;
    try {
        files::WriteAtomically(NativePath(path), cli::TablesCsv(session_.Tables(), session_.Rate()));
    } catch (const files::WriteError& error) {
        ShowError(tr("The table could not be saved to %1.").arg(QFileInfo(path).fileName()), ErrorText(error));
        return false;
    }
    return true;
}

bool MainWindow::ExportSound(const QString& path)
{
    if (!session_.IsOpen())
        return false;
    try {
        audio::WriteLoop(NativePath(path), session_.Rebuild(), session_.Rate(), ExportedSoundSeconds);
    } catch (const std::exception& error) {
        ShowError(tr("The sound could not be saved to %1.").arg(QFileInfo(path).fileName()), ErrorText(error));
        return false;
    }
    return true;
}

void MainWindow::ExportPictureWithDialog()
{
    const QString path = SaveFileName(tr("Export Picture"), QStringLiteral("png"),
                                      tr("PNG picture (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)"));
    if (!path.isEmpty() && ExportPicture(path))
        lastFolder_ = QFileInfo(path).absolutePath();
}

void MainWindow::ExportTableWithDialog()
{
    const QString path = SaveFileName(tr("Export Table"), QStringLiteral("csv"), tr("CSV table (*.csv)"));
    if (!path.isEmpty() && ExportTable(path))
        lastFolder_ = QFileInfo(path).absolutePath();
}

void MainWindow::ExportSoundWithDialog()
{
    const QString path =
        SaveFileName(tr("Save Rebuild as Sound"), QStringLiteral("wav"), tr("WAV sound (*.wav);;FLAC sound (*.flac)"));
    if (!path.isEmpty() && ExportSound(path))
        lastFolder_ = QFileInfo(path).absolutePath();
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
