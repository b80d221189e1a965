#pragma once

// The sound file the page has read itself (its WAV and FLAC readers, or a
// decoder's), as 16-bit frames: audio::SoundFile in the page reads from it,
// so that the document's reads and audio/'s scans run there as on the desktop.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "audio/sound_file.h"

namespace web {

struct PageSound {
    std::filesystem::path name;
    audio::SoundInfo info;
    std::vector<std::int16_t> frames;  // interleaved
};

// The file a SoundFile of its name opens from now on; earlier handles keep theirs.
void SetPageSound(std::shared_ptr<const PageSound> sound);

}  // namespace web
