#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "analysis/shaping.h"
#include "audio/sample_store.h"
#include "audio/sound_file.h"
#include "document/stretch.h"

namespace document {

// A file to open and read the first stretch of, or a stretch of the open file to read.
struct ReadRequest {
    std::uint64_t id = 0;
    std::uint64_t generation = 0;  // the open file's, for a stretch
    bool open = false;
    std::filesystem::path path;
    std::int64_t start = 0;
    int channel = 1;
    analysis::Shaping shaping;               // the document's when asked
    std::shared_ptr<audio::SoundFile> file;  // for a stretch: the open file's handle
    std::shared_ptr<const audio::SampleStore> store;
};

struct ReadResult {
    ReadRequest request;
    std::shared_ptr<audio::SoundFile> file;  // for an open
    std::shared_ptr<Stretch> stretch;        // null on failure
    std::string error;                       // why, when known
};

// The reading and decomposing a request asks for, wherever it runs: every
// failure becomes the result's error, so that each request is answered.
ReadResult Read(ReadRequest request);

// Where the document's reads run: the front end's to provide (the Qt lab on a
// thread of its own, a test at once or step by step). The document asks for
// one read at a time and waits for its answer before the next.
class Reader {
public:
    using Done = std::function<void(ReadResult)>;

    virtual ~Reader() = default;
    // Runs Read(request), now or later, and hands the result to done on the
    // document's thread.
    virtual void Start(ReadRequest request, Done done) = 0;
};

}  // namespace document
