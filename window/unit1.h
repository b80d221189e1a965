#pragma once

#include <memory>

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include "analysis/analysis.h"
#include "window/bitmap.h"
#include "window/frame_extents_watch.h"
#include "window/image_canvas.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QWindow;
class TSpinEdit;

namespace Ui {
class TForm1;
}

// The tool's one window: a row of controls over the plot of both traces.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    TSpinEdit* SpinEdit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;

    void FormCreate(QObject* sender);
    void FormPaint(QObject* sender);
    void Button1Click(QObject* sender);
    void CheckBox1Click(QObject* sender);

    // The client area as drawn on. Inside a system paint it reaches only the
    // repainted part; otherwise it draws straight onto what the window shows.
    window::Canvas& Canvas() { return canvas_; }
    QColor WindowColor() const;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BindControls();
    void SetUpLook();
    void ConnectHandlers();
    void RunFormCreate();
    void WatchWindowExposes();
    void FitNormalFrame();
    void FrameChanged();
    void SystemPaint(const QRegion& region);

    std::unique_ptr<Ui::TForm1> ui_;
    // What the client area shows. Only system paints and commands change it;
    // paintEvent just copies it out, so Qt's own repaints never alter the plot.
    QImage clientImage_;
    window::ImageCanvas canvas_;
    QPointer<QWindow> watchedWindow_;
    bool frameFitPending_ = true;
    bool fittingFrame_ = false;
    int frameFits_ = 0;
    QRect geometryOfPreviousState_;
    QRect fittedGeometry_;
    std::unique_ptr<window::FrameExtentsWatch> frameWatch_;
};

// Program-wide state, alive from start-up to exit.
extern TForm1* Form1;
extern analysis::SampleBlock SourceSamples;
extern analysis::SpectrumTables SpectrumTables;
extern analysis::SampleBlock ApproxSamples;
extern std::unique_ptr<window::Bitmap> Snapshot;

// The decompose command behind Button1 and CheckBox1.
void RunDecomposition();

void CreateSnapshot();
void DrawSourceTrace();
void TakeSnapshot();
void RestorePlotArea();
void DrawApproxTrace();
