#pragma once

#include <filesystem>
#include <string>

#include "document/changes.h"

namespace document {

// What a front end hears of the document, on the document's thread. Each
// default does nothing.
class Observer {
public:
    virtual ~Observer() = default;
    // After the state has changed.
    virtual void Changed(Changes /*changes*/) {}
    // path could not be used; what was shown stays.
    virtual void OpenFailed(const std::filesystem::path& /*path*/, const std::string& /*message*/) {}
    // Another file was opened while harmonics were switched or edited: none are now.
    virtual void ShapingReset() {}
    // The stretch asked for could not be read; what is shown stays.
    virtual void ReadFailed(const std::string& /*message*/) {}
    // Every request made has been answered.
    virtual void Idle() {}
};

}  // namespace document
