#include "window/unit1.h"

#include <array>
#include <utility>

#include <QCheckBox>
#include <QExposeEvent>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QWindow>

#include "ui_unit1.h"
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
// Where the window sits when not maximized; uic keeps only a top-level's size.
constexpr QPoint FormNormalPosition{2, 108};

// A control hides whatever the plot draws beneath it, and repaints itself alone.
void MakeOpaque(QWidget* control) {
    control->setBackgroundRole(QPalette::Base);
    control->setAutoFillBackground(true);
}

QRegion ExposedRegion(const QExposeEvent& event) {
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    // Still the only way to learn which part the window system lost.
    return event.region();
    QT_WARNING_POP
}

// Keeps a canvas clipped for as long as one paint lasts, even if it throws.
class ClipScope {
public:
    ClipScope(window::ImageCanvas& canvas, const QRegion& region) : canvas_(canvas) {
        canvas_.SetClipRegion(region);
    }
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
      canvas_(clientImage_, [this](const QRect& changed) { update(changed); }) {
    Form1 = this;
    ui_->setupUi(this);
    move(FormNormalPosition);
    BindControls();
    SetUpLook();
    ConnectHandlers();
    SpinEdit1->setFocus();
    clientImage_ = QImage(size(), QImage::Format_RGB32);
    clientImage_.fill(WindowColor());
    setWindowState(Qt::WindowMaximized);
    RunFormCreate();
}

TForm1::~TForm1() {
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::BindControls() {
    SpinEdit1 = ui_->SpinEdit1;
    Button1 = ui_->Button1;
    Label1 = ui_->Label1;
    Label2 = ui_->Label2;
    CheckBox1 = ui_->CheckBox1;
}

void TForm1::SetUpLook() {
    QFont formFont = font();
    formFont.setPixelSize(FormFontPixelSize);
    setFont(formFont);
    setBackgroundRole(QPalette::Base);
    setAttribute(Qt::WA_OpaquePaintEvent);
    const std::array<QWidget*, 5> controls{Label1, Label2, SpinEdit1, Button1, CheckBox1};
    for (QWidget* control : controls)
        MakeOpaque(control);
}

void TForm1::ConnectHandlers() {
    connect(Button1, &QPushButton::clicked, this,
            [this] { window::RunReported([this] { Button1Click(Button1); }); });
    // Every change of state, in either direction, runs the command.
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this] { window::RunReported([this] { CheckBox1Click(CheckBox1); }); });
}

void TForm1::RunFormCreate() {
    window::RunReported([this] { FormCreate(this); });
    // A failed load never got to CreateSnapshot; the plot still restores from
    // one, so it starts out white like any new snapshot.
    if (!Snapshot)
        CreateSnapshot();
}

void TForm1::FormCreate(QObject*) {
    SourceSamples = analysis::LoadSourceSamples();
    CreateSnapshot();
}

void TForm1::FormPaint(QObject*) {
    DrawSourceTrace();
    TakeSnapshot();
}

void TForm1::Button1Click(QObject*) { RunDecomposition(); }

void TForm1::CheckBox1Click(QObject*) { Button1Click(CheckBox1); }

QColor TForm1::WindowColor() const { return palette().color(QPalette::Base); }

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Expose && watchedWindow_->isExposed())
        window::RunReported([&] { SystemPaint(ExposedRegion(static_cast<const QExposeEvent&>(*event))); });
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    WatchWindowExposes();
}

// Qt serves uncovered parts from its own backing store without asking the
// widget, so the window system's exposes are caught on the native window.
void TForm1::WatchWindowExposes() {
    QWindow* window = windowHandle();
    if (window == watchedWindow_)
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window;
    if (watchedWindow_)
        watchedWindow_->installEventFilter(this);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRect kept = clientImage_.rect();
    QImage resized(size(), QImage::Format_RGB32);
    resized.fill(WindowColor());
    QPainter(&resized).drawImage(0, 0, clientImage_);
    clientImage_ = std::move(resized);
    // As on any desktop: what the window kept stays, what it gained is repainted.
    if (isVisible())
        window::RunReported([&] { SystemPaint(QRegion(rect()).subtracted(kept)); });
}

// What the window system asks for: the lost part cleared, the black trace
// drawn there, and a fresh snapshot of the plot as it now stands.
void TForm1::SystemPaint(const QRegion& region) {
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

void TForm1::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (const QRect& part : event->region())
        painter.drawImage(part, clientImage_, part);
}

void RunDecomposition() {
    const auto order = Form1->CheckBox1->isChecked() ? analysis::Order::ByAmplitude : analysis::Order::ByHarmonic;
    analysis::AnalyzeOrderRebuild(SourceSamples, order, Form1->SpinEdit1->Value(), SpectrumTables, ApproxSamples);
    RestorePlotArea();
    DrawApproxTrace();
}

void CreateSnapshot() {
    Snapshot = std::make_unique<window::Bitmap>();
    Snapshot->SetHeight(window::PlotHeight);
    Snapshot->SetWidth(window::PlotWidth);
}

void DrawSourceTrace() { window::DrawPolyline(Form1->Canvas(), SourceSamples, window::clBlack); }

void TakeSnapshot() {
    Snapshot->GetCanvas().CopyRect(window::SnapshotRect, Form1->Canvas(), window::SnapshotRect);
}

void RestorePlotArea() {
    Form1->Canvas().CopyRect(window::RestoredBand, Snapshot->GetCanvas(), window::RestoredBand);
}

void DrawApproxTrace() { window::DrawPolyline(Form1->Canvas(), ApproxSamples, window::clBlue); }
