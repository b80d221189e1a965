#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "audio/sample_store.h"
#include "audio/sound_file.h"
#include "playback/frame_source.h"

namespace lab {

// One channel (or the mix) of a sound file as the player reads it, through a
// handle of its own (opened at the first read, on the player's thread) and the
// file's decoded store when a scan kept one.
class FileFrameSource : public playback::FrameSource {
public:
    FileFrameSource(std::filesystem::path path, int channel, std::shared_ptr<const audio::SampleStore> store);

    // A file that cannot be read ends the sound there.
    std::size_t Read(std::int64_t first, std::span<std::int16_t> out) override;

    int Channel() const { return channel_; }

private:
    std::filesystem::path path_;
    int channel_;
    std::shared_ptr<const audio::SampleStore> store_;
    std::optional<audio::SoundFile> file_;
};

}  // namespace lab
