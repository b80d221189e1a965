/*
 * Holds what is shown, a stretch of a file, a wave or a drawing, and tells the observer what each
 * change touched. File reads go through the reader one at a time: Open and SetStretch leave a
 * request, LaunchNext starts it, and Apply shows the answer or drops it if it is out of date.
 * Waves and drawings need no read and are shown at once through ShowSamples. Every route applies
 * the session's current shaping, so switches and edits hold across sources until another file is
 * opened.
 */
#include "document/document.h"

#include "document/edit_rule.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace document {

namespace {

// The mix is accepted for every file; real channels count from 1.
bool ChannelExists(const audio::SoundInfo& info, int channel)
{
    return channel == audio::MixChannel || (channel >= 1 && channel <= info.channels);
}

constexpr std::int64_t FirstStart = 0;
constexpr int FirstChannel = 1;

}  // namespace

// Does the reading itself, touching no document state. Failures come back as a result without a
// stretch, with the error's text when there is one, so no exception from the read leaves here.
ReadResult Read(ReadRequest request)
{
    ReadResult result;
    try {
        if (request.open) {
            result.file = std::make_shared<audio::SoundFile>(request.path);
            result.stretch = ReadStretch(*result.file, FirstStart, FirstChannel, request.shaping);
        } else {
            // The handle is shared between reads, so a store is attached only the first time.
            if (request.store && !request.file->HasStore())
                request.file->UseStore(request.store);
            result.stretch = ReadStretch(*request.file, request.start, request.channel, request.shaping);
        }
    } catch (const std::exception& error) {
        result.error = error.what();
    } catch (...) {
        // No words for it here: the front end says so in its own.
    }
    request.file.reset();  // the handle is released where the read ran, not on the document's thread
    // The request goes back with the answer because Apply judges by its id and generation whether
    // the answer still counts.
    result.request = std::move(request);
    return result;
}

Document::Document(Reader& reader, Observer& observer) : reader_(reader), observer_(observer) {}

void Document::Open(const std::filesystem::path& path)
{
    ReadRequest request;
    request.id = ++lastId_;
    request.open = true;
    request.path = path;
    // Another file starts without switches or edits: they belong to the harmonics of the file shown.
    latestOpenId_ = request.id;
    // Replaces an open that was still waiting. One already running is not stopped; its answer is
    // dropped because its id is no longer latestOpenId_.
    pendingOpen_ = std::move(request);
    pendingStretch_.reset();  // its positions belong to the file shown now
    LaunchNext();
}

// Only the newest waiting request is kept: of three calls made during a running read, the third
// alone is read. The requested position changes at once, so controls can follow before the samples
// arrive.
void Document::SetStretch(std::int64_t start, int channel)
{
    if (!session_.HasFile())
        return;
    // A channel the file lacks leaves the requested one as it is, and the move to `start` still
    // happens.
    if (!ChannelExists(session_.Info(), channel))
        channel = RequestedChannel();
    start = std::clamp<std::int64_t>(start, 0, session_.LastStart());
    requestedStart_ = start;
    requestedChannel_ = channel;
    ReadRequest request;
    request.id = ++lastId_;
    // Ties the request to the file shown now; Apply drops the answer if another file has been
    // shown by then.
    request.generation = generation_;
    request.path = session_.Path();
    request.start = start;
    request.channel = channel;
    request.shaping = session_.Shaping();
    latestStretchId_ = request.id;
    pendingStretch_ = std::move(request);
    LaunchNext();
}

std::int64_t Document::RequestedStart() const
{
    return session_.HasFile() ? requestedStart_ : 0;
}

int Document::RequestedChannel() const
{
    return session_.HasFile() ? requestedChannel_ : FirstChannel;
}

// Takes back only what has not started; a running read finishes and is applied as usual.
void Document::CancelWaiting()
{
    pendingOpen_.reset();
    pendingStretch_.reset();
}

void Document::SetN(int n)
{
    if (!session_.IsOpen())
        return;
    session_.SetN(n);
    observer_.Changed(Change::N);
}

void Document::SetOrder(analysis::Order order)
{
    if (!session_.IsOpen())
        return;
    session_.SetOrder(order);
    observer_.Changed(Change::Order);
}

// Returns whether there was a further harmonic to go to; if not, N stays and no one is notified.
bool Document::AddHarmonic()
{
    const std::optional<int> next = session_.NextHarmonicN();
    if (next)
        SetN(*next);
    return next.has_value();
}

bool Document::RemoveHarmonic()
{
    const std::optional<int> previous = session_.PreviousHarmonicN();
    if (previous)
        SetN(*previous);
    return previous.has_value();
}

void Document::SetHarmonicView(HarmonicSpan range)
{
    const HarmonicSpan before = session_.HarmonicView();
    session_.SetHarmonicView(range);
    // Compared after the set, so that a range the session stores unchanged from before raises no
    // notification.
    if (session_.IsOpen() && session_.HarmonicView() != before)
        observer_.Changed(Change::HarmonicView);
}

void Document::ApplyPreset(Preset preset)
{
    analysis::WaveParameters wave = DefaultWave;
    switch (preset) {
    case Preset::Sine:
        wave.shape = analysis::WaveShape::Sine;
        break;
    case Preset::Square:
        wave.shape = analysis::WaveShape::Square;
        break;
    case Preset::Triangle:
        wave.shape = analysis::WaveShape::Triangle;
        break;
    case Preset::Sawtooth:
        wave.shape = analysis::WaveShape::Sawtooth;
        break;
    // With nothing open this case shows the unchanged DefaultWave, like the presets above it.
    case Preset::BuildItUp:
        if (session_.IsOpen()) {
            // What is shown stays; its rebuild starts again from the fundamental.
            session_.SetN(FirstN);
            session_.SetHarmonicView(FirstSixteen);
            observer_.Changed(Change::N | Change::HarmonicView);
            return;
        }
        break;
    }
    // N and the view are set before the samples are shown, so one notification covers all three
    // and the observer sees no half-changed state.
    session_.SetWave(wave);
    session_.SetN(FirstN);
    session_.SetHarmonicView(FirstSixteen);
    ShowSamples(SourceKind::Wave, analysis::MakeWave(wave), session_.SignalRate(), Change::N | Change::HarmonicView);
}

void Document::UseStore(const std::filesystem::path& path, std::shared_ptr<const audio::SampleStore> store)
{
    // A store may be ready only after another file was opened; the path check drops it then. An
    // accepted one serves from the next stretch read on.
    if (session_.HasFile() && path == session_.Path())
        store_ = std::move(store);
}

// Does nothing while a read runs, since that read's callback calls it again. A waiting open goes
// before a waiting stretch.
void Document::LaunchNext()
{
    if (running_)
        return;
    std::optional<ReadRequest> next;
    if (pendingOpen_) {
        next = std::exchange(pendingOpen_, std::nullopt);
    } else if (pendingStretch_) {
        next = std::exchange(pendingStretch_, std::nullopt);
        if (false)
            next.reset();  // asked of a file no longer shown
        else {
            next->file = file_;
            next->store = store_;
        }
    }
    if (!next) {
        observer_.Idle();
        return;
    }
    // Set before Start: if the answer comes within that call, the callback clears the flag, and
    // setting it afterwards would block all later reads.
    running_ = true;
    // A reader may answer before Start returns: the answer then launches the next read itself.
    reader_.Start(std::move(*next), [this](ReadResult result) {
        // Cleared before Apply, so an observer asking for a stretch from within its notification
        // gets it launched at once; the LaunchNext below then finds a read running and returns.
        running_ = false;
        Apply(result);
        LaunchNext();
    });
}

void Document::Apply(const ReadResult& result)
{
    const ReadRequest& request = result.request;
    if (request.open) {
        if (request.id != latestOpenId_)
            return;  // another file was asked for since
        // A failed open changes nothing shown: the old file, its stretch and its shaping stay.
        if (!result.stretch) {
            observer_.OpenFailed(request.path, result.error);
            return;
        }
        file_ = result.file;
        store_.reset();
        // From here on, answers to stretch requests made for the earlier file fail the generation
        // check below.
        ++generation_;
        shownId_ = request.id;
        requestedStart_ = result.stretch->start;
        requestedChannel_ = result.stretch->channel;
        // Noted before the shaping is cleared, which in turn must happen before ShowFileStretch,
        // as that applies whatever shaping the session holds.
        const bool shaped = session_.Shaping() != analysis::Shaping{};
        session_.SetShaping({});
        ShowFileStretch(result.stretch);
        observer_.Changed(Change::File | Change::Channel | Change::Stretch | Change::Samples);
        if (shaped)
            observer_.ShapingReset();
        return;
    }
    // Drops answers for an earlier file and those older than what is shown: once request 5 is on
    // screen, request 4 no longer counts.
    if (request.generation != generation_ || request.id < shownId_)
        return;
    if (!result.stretch) {
        // The failure of an older request stays silent, because a newer one has been made since
        // and decides what is shown.
        if (request.id == latestStretchId_) {
            // The controls go back to what is shown.
            requestedStart_ = session_.Start();
            requestedChannel_ = session_.Channel();
            observer_.ReadFailed(result.error);
            observer_.Changed(Change::Stretch);
        }
        return;
    }
    // Has to be read before ShowFileStretch replaces the session's channel.
    const bool otherChannel = result.stretch->channel != session_.Channel();
    shownId_ = request.id;
    ShowFileStretch(result.stretch);
    observer_.Changed(otherChannel ? Change::Channel | Change::Stretch | Change::Samples :
                                     Change::Stretch | Change::Samples);
}

// Hands back the same object when its shaping already fits, so nothing is computed twice;
// otherwise a new stretch is made and the shared one is left as it is.
std::shared_ptr<const Stretch> Document::Shaped(const std::shared_ptr<const Stretch>& stretch) const
{
    if (stretch->decomposition.shaping == session_.Shaping())
        return stretch;
    return Reshaped(*stretch, session_.Shaping());
}

void Document::ShowFileStretch(std::shared_ptr<const Stretch> stretch)
{
    // Switched or edited while it was read.
    stretch = Shaped(stretch);
    // The session keeps the stretch twice: as the file's own, to come back to after a wave or
    // drawing, and as what is shown.
    session_.ShowFile(stretch);
    session_.Show(std::move(stretch));
    session_.SetKind(SourceKind::File);
}

// The way in for samples that come from no file. `also` lets a caller join its own changes to the
// same notification.
void Document::ShowSamples(SourceKind kind, const analysis::SampleBlock& samples, int rate, Changes also)
{
    session_.SetKind(kind);
    session_.Show(SignalStretch(samples, rate, session_.Shaping()));
    observer_.Changed(Changes(Change::Samples) | also);
}

void Document::SetSourceKind(SourceKind kind)
{
    switch (kind) {
    case SourceKind::File:
        // Choosing the file again while it is shown is no change, so it raises no notification.
        if (!session_.HasFile() || (session_.Kind() == SourceKind::File && session_.IsOpen()))
            return;
        session_.SetKind(kind);
        // Switches or edits may have changed while another source was shown, and Reshape leaves
        // the file's stretch alone then, so it is brought up to date here.
        session_.ShowFile(Shaped(session_.FileSnapshot()));
        session_.Show(session_.FileSnapshot());
        observer_.Changed(Change::Samples);
        return;
    case SourceKind::Wave:
        SetWave(session_.Wave());
        return;
    case SourceKind::Drawn:
        if (!drawing_.Started()) {
            // Nothing drawn yet: the drawing starts from what is shown.
            drawingRate_ = session_.IsOpen() ? session_.Rate() : session_.SignalRate();
            drawing_.Take(session_.IsOpen() ? session_.Source() : analysis::SampleBlock{});
        }
        ShowSamples(kind, drawing_.Samples(), drawingRate_);
        return;
    }
}

bool Document::SetWave(const analysis::WaveParameters& wave)
{
    analysis::SampleBlock samples;
    try {
        // Made before the session is touched, so parameters that MakeWave refuses leave everything
        // as it was and give false.
        samples = analysis::MakeWave(wave);
    } catch (const std::out_of_range&) {
        return false;
    }
    session_.SetWave(wave);
    ShowSamples(SourceKind::Wave, samples, session_.SignalRate());
    return true;
}

void Document::Reshape(const analysis::Shaping& shaping)
{
    if (shaping == session_.Shaping())
        return;
    // Stored even when nothing is open, so that a wave or drawing shown later takes it up.
    session_.SetShaping(shaping);
    if (!session_.IsOpen())
        return;
    if (session_.Kind() == SourceKind::File)
        session_.ShowFile(Shaped(session_.FileSnapshot()));
    session_.Show(Shaped(session_.Snapshot()));
    observer_.Changed(Change::Shaping);
}

// Turns the whole group one way: if any of them is off, all go on, otherwise all go off. With 3
// muted, muting 3 and 5 mutes both; the same call again unmutes both.
void Document::SwitchHarmonics(const std::vector<int>& harmonics, Switch which)
{
    analysis::Shaping shaping = session_.Shaping();
    auto& bits = which == Switch::Mute ? shaping.switches.muted : shaping.switches.soloed;
    bool anyOff = false;
    std::vector<int> named;
    for (int h : harmonics) {
        if (h < 0 || h > analysis::HighestHarmonic)
            continue;
        named.push_back(h);
        anyOff = anyOff || !bits[static_cast<std::size_t>(h)];
    }
    // A second pass, because the direction must be settled before any bit changes; a harmonic
    // named twice thus ends up like the rest.
    for (int h : named)
        bits[static_cast<std::size_t>(h)] = anyOff;
    Reshape(shaping);
}

// False means the harmonic or the edit was refused. An edit equal to the present one gives true
// without a notification.
bool Document::SetEdit(int harmonic, const analysis::Edit& edit)
{
    if (harmonic < 0 || harmonic > analysis::HighestHarmonic || !EditUsable(edit))
        return false;
    analysis::Shaping shaping = session_.Shaping();
    shaping.edits[static_cast<std::size_t>(harmonic)] = edit;
    Reshape(shaping);
    return true;
}

void Document::ResetEdits()
{
    analysis::Shaping shaping = session_.Shaping();
    // Clears the edits only; mutes and solos stay.
    shaping.edits = {};
    Reshape(shaping);
}

void Document::BeginStroke(DrawPoint point)
{
    // The rate and samples are taken before ShowSamples, which makes the drawing itself the source
    // shown.
    drawingRate_ = session_.IsOpen() ? session_.Rate() : session_.SignalRate();
    drawing_.BeginStroke(session_.IsOpen() ? session_.Source() : analysis::SampleBlock{}, point);
    ShowSamples(SourceKind::Drawn, drawing_.Samples(), drawingRate_);
}

void Document::ContinueStroke(DrawPoint point)
{
    // A point that changes nothing is not worth new tables or a notification.
    if (drawing_.ContinueStroke(point))
        ShowSamples(SourceKind::Drawn, drawing_.Samples(), drawingRate_);
}

void Document::ContinueStroke(const std::vector<DrawPoint>& points)
{
    bool drawn = false;
    // The call stands left of ||; the other way round, every point after the first one drawn would
    // be skipped. All points share one recomputation below.
    for (const DrawPoint point : points)
        drawn = drawing_.ContinueStroke(point) || drawn;
    if (drawn)
        ShowSamples(SourceKind::Drawn, drawing_.Samples(), drawingRate_);
}

void Document::EndStroke()
{
    drawing_.EndStroke();
}

void Document::ClearDrawing()
{
    // When a drawing is already shown its rate is kept; otherwise the rate comes from the source
    // shown or, with nothing open, from the signal rate.
    if (!session_.IsOpen())
        drawingRate_ = session_.SignalRate();
    else if (session_.Kind() != SourceKind::Drawn)
        drawingRate_ = session_.Rate();
    drawing_.Clear(session_.IsOpen() ? session_.Source() : analysis::SampleBlock{});
    ShowSamples(SourceKind::Drawn, drawing_.Samples(), drawingRate_);
}

void Document::UndoDrawing()
{
    // A successful undo also brings the drawing back on screen if another source was shown.
    if (drawing_.Undo())
        ShowSamples(SourceKind::Drawn, drawing_.Samples(), drawingRate_);
}

void Document::RedoDrawing()
{
    if (drawing_.Redo())
        ShowSamples(SourceKind::Drawn, drawing_.Samples(), drawingRate_);
}

}  // namespace document
