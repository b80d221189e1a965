/*
 * Builds sound fixtures, works out what the program should make of them, and checks drawn images
 * and message boxes against that. The same words go two ways: WriteSound puts them in a file for
 * the program to load, while SamplesOf and Rebuilt turn them into the expected blocks, which
 * TraceMismatch then compares with the pixels. Program-wide blocks, tables and the working
 * directory outlive a single test, so ResetProgramState and WorkingFolder put them back.
 */
#include "window_test_support.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include "window/plot.h"
#include "window/unit1.h"

namespace testing_support {
namespace {

// Calls wave with positions from 1 to SampleCount and rounds to the nearest integer. Nothing
// limits the result, so a wave must stay within 16 bits; the tall one peaks at 24500 at most.
FileWords WordsFrom(const std::function<double(int)>& wave)
{
    FileWords words(analysis::SampleCount);
    for (int j = 1; j <= analysis::SampleCount; ++j)
        words[j - 1] = static_cast<std::int16_t>(std::lround(wave(j)));
    return words;
}

// Harmonic 1 completes one cycle in 640 positions: j = 320 gives pi and j = 640 gives 2 pi.
double Angle(int harmonic, int j)
{
    return harmonic * j * std::numbers::pi / 320.0;
}

}  // namespace

FileWords MixedWaveWords()
{
    return WordsFrom([](int j) {
        return 2000 * std::sin(Angle(1, j)) + 7000 * std::sin(Angle(7, j)) + 1500 * std::cos(Angle(40, j));
    });
}

FileWords TallWaveWords()
{
    return WordsFrom([](int j) { return 23000 * std::sin(Angle(1, j)) + 1500 * std::sin(Angle(9, j)); });
}

// Bytes that hold no sample stay zero, the header included.
QString WriteSound(const QString& path, const FileWords& words, qint64 size)
{
    QByteArray bytes(size, '\0');
    for (int j = 1; j <= analysis::SampleCount; ++j) {
        const qint64 at = analysis::FirstSampleByte + analysis::SampleStride * (j - 1);
        // Going through the unsigned type makes the shift yield the plain high byte: -2 is 0xFFFE
        // and is stored as FE FF.
        const auto word = static_cast<std::uint16_t>(words[j - 1]);
        // A size too small for every sample is allowed; samples that do not fit whole are left
        // out, which makes short files possible.
        if (at + 1 < size) {
            bytes[at] = static_cast<char>(word & 0xff);
            bytes[at + 1] = static_cast<char>(word >> 8);
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot create %1: %2").arg(path, file.errorString());
    if (file.write(bytes) != size)
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return {};
}

analysis::SampleBlock SamplesOf(const FileWords& words)
{
    analysis::SampleBlock block;
    for (int j = 1; j <= analysis::SampleCount; ++j)
        block[j] = analysis::ScaleFileWord(words[j - 1]);
    return block;
}

analysis::SampleBlock Rebuilt(const analysis::SampleBlock& source, int n, bool ordered)
{
    analysis::SpectrumTables tables;
    analysis::AnalyzeHarmonics(source, tables);
    // Ordering has to happen between analysis and rebuilding, because it rearranges the tables
    // that Resynthesize then reads with n.
    if (ordered)
        analysis::OrderByAmplitude(tables);
    analysis::SampleBlock approx;
    analysis::Resynthesize(tables, n, approx);
    return approx;
}

WorkingFolder::WorkingFolder() : previous_(QDir::currentPath())
{
    QDir::setCurrent(dir_.path());
}

// This body runs before the members are destroyed, so the process has left the folder by the time
// QTemporaryDir removes it.
WorkingFolder::~WorkingFolder()
{
    QDir::setCurrent(previous_);
}

void ResetProgramState()
{
    SourceSamples = analysis::SampleBlock{};
    ApproxSamples = analysis::SampleBlock{};
    SpectrumTables = analysis::SpectrumTables{};
    Snapshot.reset();
}

bool CanLieOnTrace(const analysis::SampleBlock& block, int x, int y)
{
    if (x < 1 || x > analysis::SampleCount)
        return false;
    // With rows 100, 130 and 90 at x - 1, x and x + 1, rows 90 to 130 are possible. The first and
    // last columns have just one neighbour.
    int low = window::PlotY(block[x]);
    int high = low;
    for (int neighbour : {x - 1, x + 1}) {
        if (neighbour < 1 || neighbour > analysis::SampleCount)
            continue;
        low = std::min(low, window::PlotY(block[neighbour]));
        high = std::max(high, window::PlotY(block[neighbour]));
    }
    return y >= low && y <= high;
}

std::vector<QPoint> PixelsOf(const QImage& image, const QRect& rect, QRgb color)
{
    std::vector<QPoint> found;
    // Clipping keeps pixel() within the image; if nothing overlaps, the loops do not run and the
    // result is empty.
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == color)
                found.emplace_back(x, y);
    return found;
}

QString TraceMismatch(const QImage& image, const analysis::SampleBlock& block, QRgb color, const QRect& area)
{
    int points = 0;
    for (int j = 1; j <= analysis::SampleCount; ++j) {
        const QPoint p(j, window::PlotY(block[j]));
        if (!area.contains(p))
            continue;
        ++points;
        if (!image.rect().contains(p) || image.pixel(p) != color)
            return QStringLiteral("point %1,%2 not drawn").arg(p.x()).arg(p.y());
    }
    // Without this, an area that misses the trace would pass with nothing compared.
    if (points == 0)
        return QStringLiteral("no point of the trace lies in the area");
    for (const QPoint& p : PixelsOf(image, area, color))
        if (!CanLieOnTrace(block, p.x(), p.y()))
            return QStringLiteral("stray pixel %1,%2").arg(p.x()).arg(p.y());
    return {};
}

// Call this before the action that opens the box, since that call blocks until the box closes.
// seen is held by reference and must outlive the answer; otherWindowVisible is copied.
void AnswerNextBox(BoxSeen& seen, const std::function<bool()>& otherWindowVisible)
{
    // Fires inside the box's own event loop, the first chance to look at it.
    QTimer::singleShot(0, qApp, [&seen, otherWindowVisible] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // If another kind of window or none is modal when the timer fires, seen.shown stays false
        // and there is no second try.
        if (!box)
            return;
        seen.shown = true;
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.buttons = static_cast<int>(box->buttons().size());
        seen.okOnly = box->standardButtons() == QMessageBox::Ok;
        seen.icon = box->icon();
        seen.otherWindowVisible = otherWindowVisible && otherWindowVisible();
        // Clicking ends the box, so everything is recorded before it.
        box->button(QMessageBox::Ok)->click();
    });
}

}  // namespace testing_support
