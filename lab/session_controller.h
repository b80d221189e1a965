#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include "document/document.h"

namespace lab {

// The document of the lab's exploration, given a thread to read on and heard
// as Qt signals: its reads run on a worker thread of their own and are
// answered on this object's thread; its notifications become changed() and
// the failures' signals. The rules are all the document's.
class SessionController : public QObject, private document::Reader, private document::Observer {
    Q_OBJECT

public:
    using Switch = document::Document::Switch;

    explicit SessionController(QObject* parent = nullptr);
    // Waits for the read under way, which holds the file's handle.
    ~SessionController() override;

    document::Document& Document() { return document_; }
    const document::Document& Document() const { return document_; }
    const document::Session& State() const { return document_.State(); }

    // The document's changes, for the window's connections.
    void Open(const std::filesystem::path& path) { document_.Open(path); }
    void SetStart(std::int64_t start) { document_.SetStart(start); }
    void SetChannel(int channel) { document_.SetChannel(channel); }
    void MoveStretchBy(std::int64_t frames) { document_.MoveStretchBy(frames); }
    void SetN(int n) { document_.SetN(n); }
    bool AddHarmonic() { return document_.AddHarmonic(); }
    bool RemoveHarmonic() { return document_.RemoveHarmonic(); }
    void ApplyPreset(document::Document::Preset preset) { document_.ApplyPreset(preset); }
    void SetHarmonicView(document::HarmonicSpan range) { document_.SetHarmonicView(range); }
    void SetOrder(analysis::Order order) { document_.SetOrder(order); }
    void SetSourceKind(document::SourceKind kind) { document_.SetSourceKind(kind); }
    bool SetWave(const analysis::WaveParameters& wave) { return document_.SetWave(wave); }
    void SwitchHarmonics(const std::vector<int>& harmonics, Switch which)
    {
        document_.SwitchHarmonics(harmonics, which);
    }
    bool SetEdit(int harmonic, const analysis::Edit& edit) { return document_.SetEdit(harmonic, edit); }
    void ResetEdits() { document_.ResetEdits(); }
    void BeginStroke(document::DrawPoint point) { document_.BeginStroke(point); }
    void ContinueStroke(document::DrawPoint point) { document_.ContinueStroke(point); }
    void EndStroke() { document_.EndStroke(); }
    void ClearDrawing() { document_.ClearDrawing(); }
    void UndoDrawing() { document_.UndoDrawing(); }
    void RedoDrawing() { document_.RedoDrawing(); }

signals:
    // After the state has changed: what changed.
    void changed(document::Changes changes);
    void openFailed(const QString& path, const QString& message);
    // Another file was opened while harmonics were switched or edited: none are now.
    void shapingReset();
    // The stretch asked for could not be read; what is shown stays.
    void readFailed(const QString& message);
    // Every request made has been answered.
    void idle();

private:
    void Start(document::ReadRequest request, Done done) override;
    void OnFinished();
    void Changed(document::Changes changes) override;
    void OpenFailed(const std::filesystem::path& path, const std::string& message) override;
    void ShapingReset() override;
    void ReadFailed(const std::string& message) override;
    void Idle() override;

    QThreadPool pool_;  // one thread: a file handle is read by one job at a time
    QFutureWatcher<document::ReadResult> watcher_;
    Done done_;  // the answer to the read under way
    document::Document document_{*this, *this};
};

}  // namespace lab
