#include "window/unit1.h"

#include <array>
#include <utility>

#include <QCheckBox>
#include <QExposeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QWindow>

// uic names setupUi's parameter after the form, which is also the name of the
// program-wide Form1; the generated code never touches the global.
QT_WARNING_PUSH
QT_WARNING_DISABLE_GCC("-Wshadow")
#include "ui_unit1.h"
QT_WARNING_POP
#include "window/error_report.h"
#include "window/plot.h"
#include "window/tspinedit.h"

TForm1* Form1 = nullptr;
analysis::SampleBlock SourceSamples;
analysis::SpectrumTables SpectrumTables;
analysis::SampleBlock ApproxSamples;
std::unique_ptr<window::Bitmap> Snapshot;

namespace {

constexpr int FormFontPixelSize = 11;
// The window's outer bounds, frame included, when not maximized. uic keeps
// only a top-level's client size, and the frame is the window manager's, so
// the client size is fitted once the frame's margins are known.
constexpr QRect FormNormalFrame{2, 108, 640, 289};
// Past this many tries the window manager is not letting the frame take those
// bounds, and the window is left as it places it.
constexpr int MaxFrameFits = 8;

// A control hides whatever the plot draws beneath it, and repaints itself alone.
void MakeOpaque(QWidget* control)
{
    control->setBackgroundRole(QPalette::Base);
    control->setAutoFillBackground(true);
}

QRegion ExposedRegion(const QExposeEvent& event)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    // Still the only way to learn which part the window system lost.
    return event.region();
    QT_WARNING_POP
}

// Keeps a canvas clipped for as long as one paint lasts, even if it throws.
class ClipScope {
public:
    ClipScope(window::ImageCanvas& canvas, const QRegion& region) : canvas_(canvas) { canvas_.SetClipRegion(region); }
    ~ClipScope() { canvas_.ClearClipRegion(); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    window::ImageCanvas& canvas_;
};

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      canvas_(clientImage_, [this](const QRect& changed) { update(changed); })
{
    Form1 = this;
    ui_->setupUi(this);
    frameWatch_ = std::make_unique<window::FrameExtentsWatch>(*this, [this] { FrameChanged(); });
    // Frame-inclusive: the window manager puts the frame's corner here.
    move(FormNormalFrame.topLeft());
    BindControls();
    SetUpLook();
    ConnectHandlers();
    SpinEdit1->setFocus();
    clientImage_ = QImage(size(), QImage::Format_RGB32);
    clientImage_.fill(WindowColor());
    setWindowState(Qt::WindowMaximized);
    RunFormCreate();
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::BindControls()
{
    SpinEdit1 = ui_->SpinEdit1;
    Button1 = ui_->Button1;
    Label1 = ui_->Label1;
    Label2 = ui_->Label2;
    CheckBox1 = ui_->CheckBox1;
}

void TForm1::SetUpLook()
{
    QFont formFont = font();
    formFont.setPixelSize(FormFontPixelSize);
    setFont(formFont);
    setBackgroundRole(QPalette::Base);
    setAttribute(Qt::WA_OpaquePaintEvent);
    const std::array<QWidget*, 5> controls{Label1, Label2, SpinEdit1, Button1, CheckBox1};
    for (QWidget* control : controls)
        MakeOpaque(control);
    // The labels were laid out for a font that sized them to their captions; a
    // substitute font may need a pixel more, so they grow from their corner.
    for (QLabel* label : {Label1, Label2})
        label->resize(label->size().expandedTo(label->sizeHint()));
    // A screen reader reads the focused editor, not the box around it.
    SpinEdit1->Editor()->setAccessibleName(SpinEdit1->accessibleName());
}

void TForm1::ConnectHandlers()
{
    connect(Button1, &QPushButton::clicked, this, [this] { window::RunReported([this] { Button1Click(Button1); }); });
    // toggled rather than clicked: the trace must follow the box however its
    // state changed, and unchecking rebuilds in harmonic order again.
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this] { window::RunReported([this] { CheckBox1Click(CheckBox1); }); });
}

void TForm1::RunFormCreate()
{
    window::RunReported([this] { FormCreate(this); });
    // A failed load never got to CreateSnapshot; the plot still restores from
    // one, so it starts out white like any new snapshot.
    if (!Snapshot)
        CreateSnapshot();
}

void TForm1::FormCreate(QObject*)
{
    SourceSamples = analysis::LoadSourceSamples();
    CreateSnapshot();
}

void TForm1::FormPaint(QObject*)
{
    DrawSourceTrace();
    TakeSnapshot();
}

void TForm1::Button1Click(QObject*)
{
    RunDecomposition();
}

void TForm1::CheckBox1Click(QObject*)
{
    Button1Click(CheckBox1);
}

QColor TForm1::WindowColor() const
{
    return palette().color(QPalette::Base);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_ && event->type() == QEvent::Expose && watchedWindow_->isExposed())
        window::RunReported([&] { SystemPaint(ExposedRegion(static_cast<const QExposeEvent&>(*event))); });
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    WatchWindowExposes();
    FitNormalFrame();
}

void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The new state is announced before the window system has moved the
    // window: until it has, geometry and frame are still the old state's.
    if (event->type() == QEvent::WindowStateChange)
        geometryOfPreviousState_ = geometry();
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    FitNormalFrame();
}

// The first time the window shows unmaximized, its frame takes the form's
// bounds; later sizes are the user's. The window manager reports the restored
// geometry and the new frame in steps, so each report is checked until one
// fits with the margins as they then are.
void TForm1::FitNormalFrame()
{
    const Qt::WindowStates notNormal = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
    if (!frameFitPending_ || fittingFrame_ || !isVisible() || !windowHandle() || (windowState() & notNormal) ||
        geometry() == geometryOfPreviousState_)
        return;
    const QRect client = FormNormalFrame.marginsRemoved(windowHandle()->frameMargins());
    if (client == geometry() || frameFits_ == MaxFrameFits) {
        frameFitPending_ = false;
        fittedGeometry_ = geometry();
        return;
    }
    ++frameFits_;
    const QScopedValueRollback fitting(fittingFrame_, true);  // only the window system's answer counts
    setGeometry(client);
}

// A frame that changes after the fit, once the restore has settled, is fitted
// again, as long as the window still has the geometry the fit gave it.
void TForm1::FrameChanged()
{
    if (!frameFitPending_ && geometry() == fittedGeometry_)
        frameFitPending_ = true;
    FitNormalFrame();
}

// Qt serves uncovered parts from its own backing store without asking the
// widget, so the window system's exposes are caught on the native window.
void TForm1::WatchWindowExposes()
{
    QWindow* window = windowHandle();
    if (window == watchedWindow_)
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window;
    if (watchedWindow_)
        watchedWindow_->installEventFilter(this);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QRect kept = clientImage_.rect();
    QImage resized(size(), QImage::Format_RGB32);
    resized.fill(WindowColor());
    QPainter(&resized).drawImage(0, 0, clientImage_);
    clientImage_ = std::move(resized);
    // Only what the window gained is repainted: repainting all of it would
    // wipe the blue trace on every resize.
    if (isVisible())
        window::RunReported([&] { SystemPaint(QRegion(rect()).subtracted(kept)); });
    FitNormalFrame();
}

// Clipped to the part the window system lost, so that what it kept, blue
// trace included, survives; the snapshot is retaken because the next command
// restores the plot from it.
void TForm1::SystemPaint(const QRegion& region)
{
    const QRegion area = region.intersected(rect());
    if (area.isEmpty())
        return;
    {
        QPainter painter(&clientImage_);
        painter.setClipRegion(area);
        painter.fillRect(clientImage_.rect(), WindowColor());
    }
    {
        ClipScope clip(canvas_, area);
        FormPaint(this);
    }
    update(area);
}

void TForm1::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (const QRect& part : event->region())
        painter.drawImage(part, clientImage_, part);
}

void RunDecomposition()
{
    const auto order = Form1->CheckBox1->isChecked() ? analysis::Order::ByAmplitude : analysis::Order::ByHarmonic;
    analysis::AnalyzeOrderRebuild(SourceSamples, order, Form1->SpinEdit1->Value(), SpectrumTables, ApproxSamples);
    RestorePlotArea();
    DrawApproxTrace();
}

void CreateSnapshot()
{
    Snapshot = std::make_unique<window::Bitmap>();
    Snapshot->SetHeight(window::PlotHeight);
    Snapshot->SetWidth(window::PlotWidth);
}

void DrawSourceTrace()
{
    window::DrawPolyline(Form1->Canvas(), SourceSamples, window::clBlack);
}

void TakeSnapshot()
{
    Snapshot->GetCanvas().CopyRect(window::SnapshotRect, Form1->Canvas(), window::SnapshotRect);
}

void RestorePlotArea()
{
    Form1->Canvas().CopyRect(window::RestoredBand, Snapshot->GetCanvas(), window::RestoredBand);
}

void DrawApproxTrace()
{
    window::DrawPolyline(Form1->Canvas(), ApproxSamples, window::clBlue);
}
