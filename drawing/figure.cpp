/*
 * Sets out a slide picture of a title and three plots, and turns a painted picture into the bytes
 * of a PNG, SVG or PDF. MakeFigure gathers the data, LayoutFigure divides the page and PaintFigure
 * draws it. Saving runs the other way round: SavePicture picks the format and EncodePicture opens
 * the device, then calls back into the painting code. The painting works in pixels of FigureSize;
 * for PDF a painter transform stretches these to the page.
 */
#include "drawing/figure.h"

#include <utility>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "drawing/style.h"
#include "files/atomic_file.h"

namespace drawing {

namespace {

constexpr double TitleLines = 2.6;    // in units of the figure's font size
constexpr double SignalShare = 0.48;  // of the height below the title
// A 20 pixel plot font gives a 25 pixel title.
constexpr double TitleScale = 1.25;
constexpr double PdfPointsPerPixel = 0.45;  // 1600 x 1000 becomes a 10 x 6.25 inch page

// Returning false lets a failing path report and leave in one statement; a null error means the
// caller does not want the reason.
bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// The painter is local, so painting has ended and the device has its whole content when this
// returns.
void PaintTo(QPaintDevice& device, const Figure& figure, bool scaleToDevice)
{
    QPainter painter(&device);
    if (scaleToDevice) {
        // Vector devices count in their own units; draw in figure pixels.
        painter.setViewport(QRect(0, 0, device.width(), device.height()));
        // The window must have the page's proportions or the figure would be stretched. A page of
        // 10 x 6.25 inches at 1200 units to the inch is 12000 x 7500 units, so one figure pixel
        // becomes 7.5 units both ways.
        painter.setWindow(QRect(QPoint(0, 0), FigureSize));
    }
    PaintFigure(painter, QRectF(QPointF(0, 0), QSizeF(FigureSize)), figure);
}

}  // namespace

// For 1600 x 1000 the font size is 20: the title takes 52 pixels, the signal 0.48 of the remaining
// 948, about 455, and after a gap of 10 the lower row gets the last 483, split into halves of 800.
FigureLayout LayoutFigure(const QRectF& rect)
{
    // Only the boxes follow the height of rect. The text sizes come from each plot's style, so a
    // caller painting into another size has to scale the style too.
    const double em = FigureFontPixelSize * rect.height() / FigureSize.height();
    FigureLayout layout;
    layout.title = QRectF(rect.left(), rect.top(), rect.width(), em * TitleLines);
    const double below = rect.height() - layout.title.height();
    layout.signal = QRectF(rect.left(), layout.title.bottom(), rect.width(), below * SignalShare);
    const double half = rect.width() / 2.0;
    const double rowTop = layout.signal.bottom() + em * 0.5;
    const double rowHeight = rect.bottom() - rowTop;
    layout.spectrum = QRectF(rect.left(), rowTop, half, rowHeight);
    layout.errors = QRectF(rect.left() + half, rowTop, rect.width() - half, rowHeight);
    return layout;
}

QString OrderName(analysis::Order order)
{
    return order == analysis::Order::ByAmplitude ? QCoreApplication::translate("drawing", "by amplitude") :
                                                   QCoreApplication::translate("drawing", "by harmonic");
}

// The decomposition must not be null. One n and one order go to the title, the spectrum and the
// error curve, so the three cannot disagree.
Figure MakeFigure(const std::shared_ptr<const analysis::Decomposition>& decomposition, analysis::Order order, int n,
                  int rate, const QString& fileName, const QString& selection)
{
    auto rebuilt = std::make_shared<analysis::SampleBlock>();
    // Filled while still writable; from the SignalPlot on it is shared as const.
    decomposition->sweep.Rebuilt(order, n, *rebuilt);
    const PlotStyle style{FigureFontPixelSize, FigureLineWidth};
    Figure figure;
    figure.title = QCoreApplication::translate("drawing", "%1, %2: rebuilt from N = %3 sinusoids, %4")
                       .arg(fileName, selection)
                       .arg(n)
                       .arg(OrderName(order));
    // The parts share the decomposition's lifetime (aliasing pointers into it).
    figure.signal =
        SignalPlot{{decomposition, &decomposition->source}, std::move(rebuilt), false, ValueRange::Fitted, rate, style};
    figure.spectrum = SpectrumPlot{{decomposition, &decomposition->Tables(order)},
                                   n,
                                   AmplitudeScale::Linear,
                                   rate,
                                   style,
                                   decomposition->shaping.switches};
    // signalRms keeps its default of 0, so the error axis does not read in percent.
    figure.errors = ErrorPlot{{decomposition, &decomposition->sweep}, n, order, style};
    return figure;
}

namespace {

// The size is cut to a whole pixel: 15 * 1.25 = 18.75 gives 18. The font and pen stay set on the
// painter afterwards.
void PaintTitle(QPainter& painter, const QRectF& box, const PlotStyle& style, const QString& title)
{
    QFont titleFont = PlotFont(style);
    titleFont.setPixelSize(static_cast<int>(style.fontPixelSize * TitleScale));
    titleFont.setBold(true);
    painter.setFont(titleFont);
    painter.setPen(QColor::fromRgb(TextColor));
    painter.drawText(box, Qt::AlignCenter, title);
}

}  // namespace

// The background has to come first, since it covers the whole of rect. The title borrows the
// signal's style, which MakeFigure makes equal to that of the other two plots.
void PaintFigure(QPainter& painter, const QRectF& rect, const Figure& figure)
{
    const FigureLayout layout = LayoutFigure(rect);
    painter.fillRect(rect, QColor::fromRgb(BackgroundColor));
    PaintTitle(painter, layout.title, figure.signal.style, figure.title);
    PaintSignal(painter, layout.signal, figure.signal);
    PaintSpectrum(painter, layout.spectrum, figure.spectrum);
    PaintErrors(painter, layout.errors, figure.errors);
}

// Only the title strip of the layout is used. The spectrum gets everything below it: 948 of 1000
// rows at FigureSize.
void PaintSpectrumPicture(QPainter& painter, const QRectF& rect, const SpectrumPlot& plot, const QString& title)
{
    const FigureLayout layout = LayoutFigure(rect);
    painter.fillRect(rect, QColor::fromRgb(BackgroundColor));
    PaintTitle(painter, layout.title, plot.style, title);
    PaintSpectrum(
        painter, QRectF(rect.left(), layout.title.bottom(), rect.width(), rect.bottom() - layout.title.bottom()), plot);
}

bool SaveSpectrumPicture(const QString& path, const SpectrumPlot& plot, const QString& title, QString* error)
{
    // The lambda may hold references because SavePicture calls it before returning and does not
    // keep it.
    return SavePicture(
        path, FigureSize, title,
        [&](QPaintDevice& device, bool scaleToDevice) {
            QPainter painter(&device);
            if (scaleToDevice) {
                painter.setViewport(QRect(0, 0, device.width(), device.height()));
                painter.setWindow(QRect(QPoint(0, 0), FigureSize));
            }
            PaintSpectrumPicture(painter, QRectF(QPointF(0, 0), QSizeF(FigureSize)), plot, title);
        },
        error);
}

std::optional<PictureFormat> PictureFormatOf(const QString& path)
{
    // Only the part after the last dot counts: "a.b.PNG" gives "png", and a name without a dot
    // gives an empty suffix and so no format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return PictureFormat::Png;
    if (suffix == QLatin1String("svg"))
        return PictureFormat::Svg;
    if (suffix == QLatin1String("pdf"))
        return PictureFormat::Pdf;
    return std::nullopt;
}

// paint must finish its painter before it returns, because the bytes are taken right after. Only
// the PDF branch asks it to scale.
QByteArray EncodePicture(QSize size, const QString& title, PictureFormat format, const PaintPicture& paint)
{
    // In memory, where writing cannot fail: the file system's answer comes from
    // the one write of the whole, and no encoder prints its own complaint.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
    case PictureFormat::Png: {
        // A new QImage holds undefined pixels, so it is filled before painting. The format has no
        // alpha, which makes the PNG opaque.
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor::fromRgb(BackgroundColor));
        paint(image, false);
        QImageWriter writer(&buffer, "PNG");
        // The empty result is what SavePicture takes as a failure to encode.
        if (!writer.write(image))
            return {};
        break;
    }
    case PictureFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        // With a view box equal to the size, one user unit is one picture pixel and paint needs no
        // scaling.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title);
        paint(svg, false);
        break;
    }
    case PictureFormat::Pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("harmonics"));
        const QSizeF page = QSizeF(size) * PdfPointsPerPixel;
        // Set before paint starts the first page, which would otherwise have the default size.
        // With zero margins the device's width and height span the whole page, so the viewport set
        // by paint fills it.
        pdf.setPageLayout(QPageLayout(QPageSize(page, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
        paint(pdf, true);
        break;
    }
    }
    buffer.close();
    return bytes;
}

// The steps run so that path is touched last: an unknown suffix costs no painting, and a failed
// encoding leaves an existing file alone.
bool SavePicture(const QString& path, QSize size, const QString& title, const PaintPicture& paint, QString* error)
{
    const std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format)
        return Fail(error, QCoreApplication::translate("drawing", "%1: pictures are .png, .svg or .pdf").arg(path));
    const QByteArray bytes = EncodePicture(size, title, *format, paint);
    if (bytes.isEmpty())
        return Fail(error, QCoreApplication::translate("drawing", "%1: the picture could not be encoded").arg(path));
    // The view points into bytes, which outlives the call. Only WriteError becomes a message;
    // other exceptions pass through to the caller.
    try {
        files::WriteAtomically(QFile::encodeName(path).toStdString(),
                               std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const files::WriteError& failure) {
        return Fail(error, QString::fromLocal8Bit(failure.what()));
    }
    return true;
}

QByteArray EncodeFigure(const Figure& figure, PictureFormat format)
{
    return EncodePicture(FigureSize, figure.title, format,
                         [&figure](QPaintDevice& device, bool scale) { PaintTo(device, figure, scale); });
}

// Shares its painting lambda's body with EncodeFigure, so both yield the same picture.
bool SaveFigure(const QString& path, const Figure& figure, QString* error)
{
    return SavePicture(
        path, FigureSize, figure.title, [&figure](QPaintDevice& device, bool scale) { PaintTo(device, figure, scale); },
        error);
}

}  // namespace drawing
