// The page reads sound files itself and hands the document each stretch
// through its own Reader, so libsndfile's reader is not in the page: these
// definitions only say so, should anything ever ask them to read.
#include <memory>
#include <stdexcept>

#include "audio/sound_file.h"

namespace audio {

namespace {

[[noreturn]] void NotHere()
{
    throw SoundError("sound files are read by the page, not by libsndfile");
}

}  // namespace

struct SoundFile::Handle {
    std::filesystem::path path;
    SoundInfo info;
};

SoundFile::SoundFile(const std::filesystem::path&)
{
    NotHere();
}
SoundFile::~SoundFile() = default;

const std::filesystem::path& SoundFile::Path() const
{
    NotHere();
}
const SoundInfo& SoundFile::Info() const
{
    NotHere();
}
void SoundFile::UseStore(std::shared_ptr<const SampleStore>)
{
    NotHere();
}
bool SoundFile::HasStore() const
{
    NotHere();
}
analysis::SampleBlock SoundFile::ReadBlock(std::int64_t, int)
{
    NotHere();
}

}  // namespace audio
