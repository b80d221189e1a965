#pragma once

#include <utility>

#include <QString>

namespace window {

// The executable's file name without its folder, cut at the first "." and
// lower case after the first character.
QString ApplicationTitle(const QString& executablePath);

// The message with a full stop appended when its last character sorts after ".".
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
void RunReported(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        ReportCurrentException();
    }
}

}  // namespace window
