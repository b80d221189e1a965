#pragma once

#include <utility>

#include <QString>

namespace window {

// The caption of the error box. Taken from the executable's file name so that
// a renamed copy reports under its own name: no folder, nothing from the first
// ".", lower case after the first character ("/x/HARMONICS.EXE" -> "Harmonics").
QString ApplicationTitle(const QString& executablePath);

// The core's messages end without a full stop and the box adds one, but only
// after a character that sorts above "."; one that already ends in "." or in
// a mark such as "!" or ")" gets no second one.
QString ErrorBoxText(const QString& message);

// Lets go of any mouse grab and shows the message in a modal error box
// captioned with the application title; returns once the box is closed.
void ShowErrorReport(const QString& message);

// Reports the exception being handled; call it only from inside a catch block.
void ReportCurrentException();

// Runs a handler of ours and reports what it throws, then returns normally.
// Catching here, before the exception reaches Application::notify, keeps it
// out of Qt's own frames, which are not built to be unwound.
template <typename Handler>
void RunReported(Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ReportCurrentException();
    }
}

}  // namespace window
