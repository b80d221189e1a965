#pragma once

#include <memory>

#include <QGuiApplication>

namespace cli {

// Drawing text needs a QGuiApplication; without a display the offscreen
// platform does, unless the user chose a platform. Qt's remarks about the
// session it runs in are left out; real warnings still reach stderr.
class OffscreenGui {
public:
    OffscreenGui();

private:
    char name_[14] = "harmonics-cli";
    char* argv_[2] = {name_, nullptr};
    int argc_ = 1;
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace cli
