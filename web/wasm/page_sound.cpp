// audio::SoundFile in the page: libsndfile is not there, the frames the page
// read are. Every check and text is audio/'s own (audio/frames.h).
#include "web/wasm/page_sound.h"

#include <algorithm>
#include <memory>
#include <span>
#include <utility>

#include "audio/frames.h"
#include "audio/sample_store.h"

namespace web {
namespace {

std::shared_ptr<const PageSound>& Current()
{
    static std::shared_ptr<const PageSound> sound;
    return sound;
}

}  // namespace

void SetPageSound(std::shared_ptr<const PageSound> sound)
{
    Current() = std::move(sound);
}

}  // namespace web

namespace audio {

struct SoundFile::Handle {
    std::shared_ptr<const web::PageSound> sound;
};

SoundFile::SoundFile(const std::filesystem::path& path) : handle_(std::make_unique<Handle>())
{
    handle_->sound = web::Current();
    if (!handle_->sound || handle_->sound->name != path)
        throw SoundError(path.string() + ": not a file the page has read");
}
SoundFile::~SoundFile() = default;
SoundFile::SoundFile(SoundFile&&) noexcept = default;
SoundFile& SoundFile::operator=(SoundFile&&) noexcept = default;

const std::filesystem::path& SoundFile::Path() const
{
    return handle_->sound->name;
}
const SoundInfo& SoundFile::Info() const
{
    return handle_->sound->info;
}
bool SoundFile::SeeksExactly() const
{
    return true;
}
// The frames are all in memory already: a store adds nothing.
void SoundFile::UseStore(std::shared_ptr<const SampleStore>) {}
bool SoundFile::HasStore() const
{
    return false;
}

analysis::SampleBlock SoundFile::ReadBlock(std::int64_t start, int channel)
{
    const web::PageSound& sound = *handle_->sound;
    detail::CheckChannel(*this, channel);
    if (start < 0 || start > sound.info.frames - analysis::SampleCount)
        throw SoundError(detail::StretchError(*this, start, analysis::SampleCount));
    const auto channels = static_cast<std::size_t>(sound.info.channels);
    analysis::SampleBlock block;
    for (int j = 1; j <= analysis::SampleCount; ++j)
        block[j] = detail::ValueOf(sound.frames.data() + (static_cast<std::size_t>(start) + j - 1) * channels,
                                   sound.info.channels, channel);
    return block;
}

std::int64_t SoundFile::ReadFrames(std::int64_t start, std::span<std::int16_t> out)
{
    const web::PageSound& sound = *handle_->sound;
    if (start < 0 || start > sound.info.frames)
        throw SoundError(detail::StretchError(*this, start, 1));
    const auto channels = static_cast<std::int64_t>(sound.info.channels);
    const std::int64_t count =
        std::min<std::int64_t>(static_cast<std::int64_t>(out.size()) / channels, sound.info.frames - start);
    std::copy_n(sound.frames.begin() + start * channels, count * channels, out.begin());
    return count;
}

// A scan keeps a file's frames in a store only where decoding is slow; the
// page's are in memory and it asks for no store (ScanControl::keep stays null).
void SampleStore::Append(std::span<const std::int16_t>)
{
    throw SoundError("the page keeps no store of decoded frames: they are all in memory");
}

}  // namespace audio
