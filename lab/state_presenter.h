#pragma once

#include <QObject>
#include <QString>

#include "document/changes.h"

class QWidget;

namespace lab {

class ComponentsView;
class CoefficientModel;
class ControlPanel;
class ErrorCurveView;
class OverviewView;
class PlaybackController;
class PresetActions;
class SessionController;
class ShapeActions;
class SignalView;
class SourcePanel;
class SpectrogramView;
class SpectrumView;
class StatusLine;
class WindowActions;

// Shows the document: after each of its changes it hands every view, the
// table, the controls, the status line and the actions the snapshot they
// show (a new file's facts first), and with nothing open it empties them.
// What the document could not do comes out as failed(), for a message box.
class StatePresenter : public QObject {
    Q_OBJECT

public:
    // What is shown; all outlive the presenter. window takes the file's name as its title.
    struct Views {
        QWidget* window = nullptr;
        ControlPanel* controls = nullptr;
        SourcePanel* source = nullptr;
        OverviewView* overview = nullptr;
        SignalView* signal = nullptr;
        SpectrumView* spectrum = nullptr;
        SpectrogramView* spectrogram = nullptr;
        ErrorCurveView* errorCurve = nullptr;
        ComponentsView* components = nullptr;
        CoefficientModel* model = nullptr;
        StatusLine* status = nullptr;
        WindowActions* actions = nullptr;
        ShapeActions* shape = nullptr;
        PresetActions* presets = nullptr;
        PlaybackController* playback = nullptr;
    };

    // Follows session's changes from now on.
    StatePresenter(SessionController* session, const Views& views, QObject* parent = nullptr);

    void Show(document::Changes changes);
    void ShowNothing();

signals:
    // After a change is shown everywhere.
    void shown();
    void failed(const QString& text, const QString& detail);

private:
    void ShowFile();

    SessionController* session_;
    Views views_;
};

}  // namespace lab
