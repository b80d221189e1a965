#include "lab/exploration.h"

#include <algorithm>
#include <cstdint>

#include "lab/file_scanner.h"
#include "lab/session_controller.h"
#include "lab/spectrogram_controller.h"

namespace lab {

QString UnreadableMessage(const QString& reason)
{
    // The reader's reason may end a sentence of its own (libsndfile's do): one full stop ends it here.
    qsizetype end = reason.size();
    while (end > 0 && (reason[end - 1] == u'.' || reason[end - 1].isSpace()))
        --end;
    return Exploration::tr("%1. What follows is marked unreadable.").arg(reason.first(end));
}

Exploration::Exploration(QObject* parent)
    : QObject(parent),
      session_(new SessionController(this)),
      scanner_(new FileScanner(this)),
      cells_(new SpectrogramController(this))
{
    // Made first, so that the cells know the file before any view asks them for columns.
    connect(session_, &SessionController::changed, this, &Exploration::Follow);
    connect(scanner_, &FileScanner::envelopeReady, this, [this](const FileScanner::EnvelopeResult& result) {
        session_->Document().UseStore(result.request.path, result.store);
        cells_->UseStore(result.request.path, result.store);
        cells_->SetReadable(result.request.path, result.readFrames);
        emit envelopeReady(result.columns, result.readFrames);
        if (!result.unreadable.isEmpty())
            emit failed(UnreadableMessage(result.unreadable));
    });
    connect(scanner_, &FileScanner::loudestFound, this, [this](const FileScanner::LoudestResult& result) {
        const document::Document& document = session_->Document();
        // Found in another file or channel than the one asked for now: no answer to anything shown.
        if (result.request.path == document.State().Path() && result.request.channel == document.RequestedChannel())
            session_->SetStart(result.start);
    });
    connect(scanner_, &FileScanner::failed, this, &Exploration::failed);
    connect(cells_, &SpectrogramController::failed, this, &Exploration::failed);
}

void Exploration::Follow(document::Changes changes)
{
    const document::Session& state = session_->State();
    if (changes.Has(document::Change::File)) {
        cells_->SetFile(state.Path(), state.Info().frames);
        scanner_->CancelAll();
    }
    cells_->SetChannel(state.Channel());
    if (changes.HasAny(document::Change::File | document::Change::Channel))
        StartEnvelope();
}

void Exploration::StartEnvelope()
{
    const document::Session& state = session_->State();
    const int columns = static_cast<int>(std::min<std::int64_t>(state.Info().frames, EnvelopeColumns));
    if (columns > 0)
        scanner_->StartEnvelope(state.Path(), state.Channel(), columns, session_->Document().Store());
}

void Exploration::SetChannel(int channel)
{
    // What a search under way would find is the old channel's loudest stretch.
    if (channel != session_->Document().RequestedChannel())
        scanner_->CancelLoudest();
    session_->SetChannel(channel);
}

void Exploration::FindLoudestStretch()
{
    const document::Document& document = session_->Document();
    if (document.State().HasFile())
        scanner_->StartLoudest(document.State().Path(), document.RequestedChannel(), document.Store());
}

void Exploration::CancelScans()
{
    scanner_->CancelAll();
}

}  // namespace lab
