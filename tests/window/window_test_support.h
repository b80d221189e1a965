#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QImage>
#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include "analysis/analysis.h"
#include "window/application.h"

namespace testing_support {

// File words that make a sound fixture: position j of the samples comes from words[j - 1].
using FileWords = std::vector<std::int16_t>;

// A smooth mix of harmonics 1, 7 and 40 where 7 is by far the strongest, so the
// rebuilt traces with and without ordering look clearly different.
FileWords MixedWaveWords();
// A large slow swing whose rebuilt trace leaves rows 40..479 of the plot.
FileWords TallWaveWords();

// Writes a sound file of the smallest size that loads, or of size bytes; says
// what went wrong, or nothing.
[[nodiscard]] QString WriteSound(const QString& path, const FileWords& words,
                                 qint64 size = static_cast<qint64>(analysis::WaveMinimumSize));

// The samples the core reads from such a file.
analysis::SampleBlock SamplesOf(const FileWords& words);

// What a command with these settings should draw in blue.
analysis::SampleBlock Rebuilt(const analysis::SampleBlock& source, int n, bool ordered);

// A temporary folder made the working directory for as long as this lives.
class WorkingFolder {
public:
    WorkingFolder();
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    QString FilePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Puts the program-wide state back to how a fresh start finds it.
void ResetProgramState();

// Whether a line drawn through the points of block can touch pixel (x, y):
// column x only holds rows between its own point and its neighbours' points.
bool CanLieOnTrace(const analysis::SampleBlock& block, int x, int y);

// Pixels of the given colour inside rect.
std::vector<QPoint> PixelsOf(const QImage& image, const QRect& rect, QRgb color);

// Why the part of image inside area is not the trace of block in color, or
// nothing if it is: every point of block inside area must be drawn, at least
// one must be, and every pixel of that colour there must lie on the trace.
[[nodiscard]] QString TraceMismatch(const QImage& image, const analysis::SampleBlock& block, QRgb color,
                                    const QRect& area);

// What a modal error box showed before it was answered.
struct BoxSeen {
    bool shown = false;
    QString text;
    QString title;
    int buttons = 0;
    bool okOnly = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool otherWindowVisible = false;
};

// Answers the next modal message box with OK and records what it showed; also
// notes whether watched was visible while the box was up.
void AnswerNextBox(BoxSeen& seen, const std::function<bool()>& otherWindowVisible = {});

}  // namespace testing_support

// Runs a test object under the tool's own application class.
#define WINDOW_TEST_MAIN(TestObject)                 \
    int main(int argc, char** argv)                  \
    {                                                \
        window::Application application(argc, argv); \
        TestObject test;                             \
        return QTest::qExec(&test, argc, argv);      \
    }
