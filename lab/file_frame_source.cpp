#include "lab/file_frame_source.h"

#include <utility>

namespace lab {

FileFrameSource::FileFrameSource(std::filesystem::path path, int channel,
                                 std::shared_ptr<const audio::SampleStore> store)
    : path_(std::move(path)), channel_(channel), store_(std::move(store))
{}

std::size_t FileFrameSource::Read(std::int64_t first, std::span<std::int16_t> out)
{
    try {
        if (!file_) {
            file_.emplace(path_);
            if (store_)
                file_->UseStore(store_);
        }
        return static_cast<std::size_t>(audio::ReadChannel(*file_, first, channel_, out));
    } catch (...) {
        // Called by the sound thread, which must not see an exception: the sound ends here.
        return 0;
    }
}

}  // namespace lab
