#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include "drawing/figure.h"
#include "drawing/style.h"

namespace drawing {

// Harmonics firstHarmonic..lastHarmonic of 1..320 over time: column c covers
// the frames from first + c * frames / columns on, and its cell of harmonic h
// is coloured by 20 log10(a / 32768) of the amplitude a in dB, over the DB
// decibels below the loudest cell (rounded up to a multiple of 10 dB).
struct SpectrogramPlot {
    // Harmonic h of column c at c * 320 + h - 1, shared with whoever computed them; may be null.
    std::shared_ptr<const std::vector<double>> amplitudes;
    int columns = 0;
    std::int64_t first = 0;   // the first column's first frame
    std::int64_t frames = 0;  // frames across all columns
    int rate = 0;             // > 0: seconds across and Hz beside the harmonics
    double rangeDb = 100.0;
    QString title;
    PlotStyle style;
    int firstHarmonic = 1;  // the harmonics up the side, 1 <= first <= last <= 320
    int lastHarmonic = 320;
};

inline constexpr double DefaultSpectrogramRange = 100.0;
inline constexpr QSize SpectrogramSize{1600, 1000};  // pixels of a PNG; SVG and PDF keep the proportions
inline constexpr int SpectrogramFontPixelSize = 20;  // at SpectrogramSize

// Pixel column x shows grid column floor((x - left) * columns / width);
// harmonic h owns the rows from RowTop(h) down to RowTop(h - 1) - 1, the last
// harmonic shown at the top.
class SpectrogramMapping {
public:
    SpectrogramMapping(const QRect& area, int columns, double topDb, double rangeDb, int firstHarmonic = 1,
                       int lastHarmonic = 320);

    QRect Area() const { return area_; }
    double TopDb() const { return top_; }
    double BottomDb() const { return top_ - range_; }
    int FirstHarmonic() const { return firstHarmonic_; }
    int LastHarmonic() const { return lastHarmonic_; }

    int ColumnAt(int x) const;    // clamped to 0..columns - 1
    int HarmonicAt(int y) const;  // clamped to the harmonics shown
    int RowTop(int harmonic) const;
    // 0 at the bottom of the scale (and for silence), 1 at its top.
    double Fraction(double amplitude) const;

private:
    QRect area_;
    int columns_;
    double top_;
    double range_;
    int firstHarmonic_;
    int lastHarmonic_;
};

// The loudest cell in dB rounded up to a multiple of 10 (0 when all are silent).
double SpectrogramTopDb(const SpectrogramPlot& plot);

SpectrogramMapping MapSpectrogram(const SpectrogramPlot& plot, const QRectF& rect);
void PaintSpectrogram(QPainter& painter, const QRectF& rect, const SpectrogramPlot& plot);

// The plot at SpectrogramSize as the bytes of a file in format.
QByteArray EncodeSpectrogram(const SpectrogramPlot& plot, PictureFormat format);

// Writes the plot to path in the format of its extension, whole or not at all
// (files::AtomicFile). On failure returns false, leaves path as it was and,
// when error is given, says why in one line naming path.
bool SaveSpectrogram(const QString& path, const SpectrogramPlot& plot, QString* error = nullptr);

}  // namespace drawing
