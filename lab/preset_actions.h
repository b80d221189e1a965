#pragma once

#include <array>

#include <QObject>
#include <QString>

#include "document/document.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace lab {

class SessionController;

// A lesson's starting points and its steps, as actions for a menu and a row
// of buttons: the presets (Sine, Square, Triangle, Sawtooth, Build it up) and
// Add / Remove a harmonic (] and [), which step N through the harmonics the
// samples have. The rules are the document's; these only ask for them.
class PresetActions : public QObject {
    Q_OBJECT

public:
    using Preset = document::Document::Preset;
    static constexpr int PresetCount = 5;

    PresetActions(SessionController* controller, QMainWindow* window);

    // The Presets menu, the presets toolbar.
    void FillMenu(QMenu* menu) const;
    QToolBar* AddToolBar(QMainWindow* window) const;
    // Enables the steps the session allows now.
    void ShowState();

    QAction* PresetAction(Preset preset) const { return presets_[static_cast<std::size_t>(preset)]; }
    QAction* AddHarmonicAction() const { return addHarmonic_; }
    QAction* RemoveHarmonicAction() const { return removeHarmonic_; }

signals:
    // A passing word for the status line: no other harmonic to add or remove.
    void said(const QString& text);

private:
    SessionController* controller_;
    std::array<QAction*, PresetCount> presets_{};
    QAction* addHarmonic_ = nullptr;
    QAction* removeHarmonic_ = nullptr;
};

}  // namespace lab
