#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>

#include "analysis/decomposition.h"
#include "drawing/error_plot.h"
#include "drawing/signal_plot.h"
#include "drawing/spectrum_plot.h"

namespace drawing {

// The picture of one rebuild for a slide: a title, the signal across the top,
// the spectrum and the error curve side by side below it.
struct Figure {
    QString title;
    SignalPlot signal;
    SpectrumPlot spectrum;
    ErrorPlot errors;
};

inline constexpr QSize FigureSize{1600, 1000};  // pixels of a PNG; SVG and PDF keep the proportions
inline constexpr int FigureFontPixelSize = 20;  // at FigureSize
inline constexpr int FigureLineWidth = 2;

struct FigureLayout {
    QRectF title;
    QRectF signal;
    QRectF spectrum;
    QRectF errors;
};

FigureLayout LayoutFigure(const QRectF& rect);

// The figure of decomposition rebuilt from N entries in order, text scaled for
// FigureSize: it shares the decomposition's source, tables and sweep and owns
// the rebuild for N taken out of the sweep (figure.signal.rebuilt). The title
// names the file, the selection, N and the order.
Figure MakeFigure(const std::shared_ptr<const analysis::Decomposition>& decomposition, analysis::Order order, int n,
                  int rate, const QString& fileName, const QString& selection);

QString OrderName(analysis::Order order);  // "by harmonic", "by amplitude"

void PaintFigure(QPainter& painter, const QRectF& rect, const Figure& figure);

enum class PictureFormat { Png, Svg, Pdf };

// By the file name's extension (.png, .svg, .pdf, any case).
std::optional<PictureFormat> PictureFormatOf(const QString& path);

// The figure at FigureSize as the bytes of a file in format; empty if it
// cannot be encoded.
QByteArray EncodeFigure(const Figure& figure, PictureFormat format);

// Paints a picture onto device; scaleToDevice for a PDF page, whose size is not the picture's.
using PaintPicture = std::function<void(QPaintDevice& device, bool scaleToDevice)>;
// A picture of size pixels in format, encoded in memory; empty when it cannot be encoded.
QByteArray EncodePicture(QSize size, const QString& title, PictureFormat format, const PaintPicture& paint);
// The picture written at once to path, in the format its suffix names; false with *error naming the file.
bool SavePicture(const QString& path, QSize size, const QString& title, const PaintPicture& paint, QString* error);

// The spectrum alone under a title, for a slide: at FigureSize, as the figure's
// title and its own text sizes (plot.style) are.
void PaintSpectrumPicture(QPainter& painter, const QRectF& rect, const SpectrumPlot& plot, const QString& title);
bool SaveSpectrumPicture(const QString& path, const SpectrumPlot& plot, const QString& title, QString* error = nullptr);

// Writes the figure at FigureSize to path in the format of its extension,
// whole or not at all (files::AtomicFile). On failure returns false, leaves
// path as it was and, when error is given, says why in one line naming path.
bool SaveFigure(const QString& path, const Figure& figure, QString* error = nullptr);

}  // namespace drawing
