/*
 * Reads a sound file once from start to end and reduces it to the lowest and highest value of each
 * display column, or to the start of its loudest 640-frame stretch. ScanFrames runs the read loop
 * with its cancelling, progress and failures, and hands each chunk to the caller's lambda, whose
 * captured state carries over from chunk to chunk. A stop gives nullopt in either case. A failed
 * read still yields an envelope of what was read, but makes the search for the loudest stretch
 * throw.
 */
#include "audio/overview.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <string>

#include "audio/frames.h"

namespace audio {
namespace {

using analysis::EnvelopeColumn;
using analysis::SampleCount;

// The flag comes first, so progress is not called once cancel is set. Either may be absent; a
// progress call that returns false asks for a stop.
bool Stopped(const ScanControl& control, std::int64_t done, std::int64_t total)
{
    if (control.cancel && control.cancel->load(std::memory_order_relaxed))
        return true;
    return control.progress && !control.progress(done, total);
}

// How a scan ended: stopped when asked, or after `read` frames, with the
// reason when a read failed there.
struct ScanEnd {
    bool stopped = false;
    std::int64_t read = 0;
    // Empty after a full scan and after a stop, so a non-empty text is the sign of a failed read.
    std::string failure;
};

// Hands every frame of the file to take(frames, count, first) in chunks,
// until the end, a stop or a read that fails.
template <typename Take>
ScanEnd ScanFrames(SoundFile& file, const ScanControl& control, Take take)
{
    const std::int64_t total = file.Info().frames;
    const int channels = file.Info().channels;
    // A chunk of 0 or less would leave a buffer with no room for a single frame.
    const std::int64_t chunk = std::max<std::int64_t>(control.chunkFrames, 1);
    // No larger than the file needs: 100 frames of two channels with a chunk of 4096 take 200
    // values, not 8192.
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(std::min(chunk, std::max<std::int64_t>(total, 1))) *
                                     static_cast<std::size_t>(channels));
    for (std::int64_t done = 0; done < total;) {
        if (Stopped(control, done, total))
            return {true, done, {}};
        std::int64_t got = 0;
        try {
            got = file.ReadFrames(done, buffer);
        } catch (const SoundError& error) {
            return {false, done, error.what()};
        }
        // Without progress in done the loop would never end, so a read that gives nothing counts
        // as a failure.
        if (got <= 0)
            return {false, done,
                    file.Path().string() + ": only " + std::to_string(done) + " of its " + std::to_string(total) +
                        " frames could be read"};
        // Only the got frames just read are kept, with all their channels; the rest of the buffer
        // may hold older data.
        if (control.keep)
            control.keep->Append(
                std::span<const std::int16_t>(buffer.data(), static_cast<std::size_t>(got * channels)));
        take(buffer.data(), got, done);
        done += got;
    }
    // A last call reports the full total, the only call for an empty file. It can still stop the
    // scan, and the caller then drops a finished result.
    return {Stopped(control, total, total), total, {}};
}

// Fewer frames than columns: each column shows the one frame it starts at.
std::optional<Envelope> SparseEnvelope(SoundFile& file, int channel, int columns, const ScanControl& control)
{
    const std::int64_t frames = file.Info().frames;
    const int channels = file.Info().channels;
    std::vector<std::int16_t> values;
    values.reserve(static_cast<std::size_t>(frames));
    ScanEnd scan = ScanFrames(file, control, [&](const std::int16_t* data, std::int64_t count, std::int64_t) {
        for (std::int64_t t = 0; t < count; ++t)
            values.push_back(detail::ValueOf(data + t * channels, channels, channel));
    });
    if (scan.stopped)
        return std::nullopt;
    Envelope envelope{std::vector<EnvelopeColumn>(static_cast<std::size_t>(columns)), scan.read,
                      std::move(scan.failure)};
    // With 3 frames and 6 columns the starts are 0, 0, 1, 1, 2, 2, so neighbours repeat a frame.
    // After a failed read, columns whose frame was not reached keep their default value.
    for (int c = 0; c < columns; ++c) {
        const auto frame = static_cast<std::size_t>(analysis::EnvelopeColumnStart(c, frames, columns));
        if (frame < values.size())
            envelope.columns[static_cast<std::size_t>(c)] = {values[frame], values[frame]};
    }
    return envelope;
}

}  // namespace

// min_c = min { v_f : floor(c F / C) <= f < floor((c + 1) F / C) }, max_c likewise. For the
// mix the extremes of the channel sums are taken and rounded once: the rounded
// mean grows with the sum, so its extremes are those of the sum.
std::optional<Envelope> ComputeEnvelope(SoundFile& file, int channel, int columns, const ScanControl& control)
{
    if (columns < 1)
        throw std::invalid_argument("an envelope needs at least one column");
    detail::CheckChannel(file, channel);
    const std::int64_t frames = file.Info().frames;
    // From here on every column has at least one frame, so the boundaries rise strictly. The loop
    // below relies on that: it closes one column each time it lands exactly on a boundary.
    if (frames < columns)
        return SparseEnvelope(file, channel, columns, control);

    const int channels = file.Info().channels;
    // A mix of one channel is that channel, so it takes the plain path with offset 0.
    const bool mix = channel == MixChannel && channels > 1;
    const int offset = channel == MixChannel ? 0 : channel - 1;
    std::vector<EnvelopeColumn> envelope(static_cast<std::size_t>(columns));
    const auto columnOf = [&](std::int32_t lowest, std::int32_t highest) {
        return mix ? EnvelopeColumn{detail::MixOfSum(lowest, channels), detail::MixOfSum(highest, channels)} :
                     EnvelopeColumn{static_cast<std::int16_t>(lowest), static_cast<std::int16_t>(highest)};
    };
    int column = 0;
    // The first frame of the next column. Column, boundary, low and high live outside the lambda
    // because a column may span several chunks.
    std::int64_t boundary = analysis::EnvelopeColumnStart(1, frames, columns);
    std::int32_t low = std::numeric_limits<std::int32_t>::max();
    std::int32_t high = std::numeric_limits<std::int32_t>::min();

    ScanEnd scan = ScanFrames(file, control, [&](const std::int16_t* data, std::int64_t count, std::int64_t first) {
        std::int64_t t = 0;
        while (t < count) {
            // An index within this chunk: with first = 1000, count = 500 and boundary = 1200 the
            // column ends at 200. A boundary beyond the chunk gives count, and low and high carry
            // over to the next one.
            const std::int64_t end = std::min(count, boundary - first);
            if (mix) {
                for (; t < end; ++t) {
                    std::int32_t sum = 0;
                    for (int c = 0; c < channels; ++c)
                        sum += data[t * channels + c];
                    low = std::min(low, sum);
                    high = std::max(high, sum);
                }
            } else {
                for (; t < end; ++t) {
                    const std::int32_t v = data[t * channels + offset];
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
            }
            if (first + t == boundary) {
                envelope[static_cast<std::size_t>(column)] = columnOf(low, high);
                ++column;
                // Once the last column is closed this lies past the end of the file, so no column
                // beyond it is written.
                boundary = analysis::EnvelopeColumnStart(column + 1, frames, columns);
                // Low above high marks a column with no frame yet, which the test after the scan
                // uses to see whether one is left open.
                low = std::numeric_limits<std::int32_t>::max();
                high = std::numeric_limits<std::int32_t>::min();
            }
        }
    });
    if (scan.stopped)
        return std::nullopt;
    // The column a failed read cut short shows what of it was read.
    if (low <= high)
        envelope[static_cast<std::size_t>(column)] = columnOf(low, high);
    return Envelope{std::move(envelope), scan.read, std::move(scan.failure)};
}

// argmax_s sum_{f=s..s+639} v_f^2, the earliest s of equals, the sums exact in 64 bits.
std::optional<std::int64_t> FindLoudestStretch(SoundFile& file, int channel, const ScanControl& control)
{
    detail::CheckChannel(file, channel);
    if (file.Info().frames < SampleCount)
        throw SoundError(detail::StretchError(file, 0, SampleCount));

    const int channels = file.Info().channels;
    std::array<std::int64_t, SampleCount> squares{};  // the last 640 frames', by frame mod 640
    std::int64_t sum = 0;
    // Below any sum of squares, so even a silent first stretch is taken.
    std::int64_t best = -1;
    std::int64_t bestStart = 0;
    const ScanEnd scan =
        ScanFrames(file, control, [&](const std::int16_t* data, std::int64_t count, std::int64_t first) {
            for (std::int64_t t = 0; t < count; ++t) {
                const std::int64_t f = first + t;
                const std::int64_t v = detail::ValueOf(data + t * channels, channels, channel);
                auto& slot = squares[static_cast<std::size_t>(f % SampleCount)];
                // The slot still holds the square of frame f - 640, which leaves the stretch as f
                // enters; it must be subtracted before it is overwritten. At f = 640 frame 0 drops
                // out and the sum covers 1..640. During the first 640 frames the slots hold 0.
                sum += v * v - slot;
                slot = v * v;
                // The first full stretch is complete at f = 639 and starts at 0.
                if (f >= SampleCount - 1 && sum > best) {
                    best = sum;
                    bestStart = f - (SampleCount - 1);
                }
            }
        });
    if (scan.stopped)
        return std::nullopt;
    // Frames that were not read could hold a louder stretch, so a partial scan gives no answer.
    if (!scan.failure.empty())
        throw SoundError(scan.failure);
    return bestStart;
}

}  // namespace audio
