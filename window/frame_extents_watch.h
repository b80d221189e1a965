#pragma once

#include <cstdint>
#include <functional>

#include <QAbstractNativeEventFilter>

class QWidget;

namespace window {

// Tells when the window manager puts a different frame around a window. Qt
// only marks its cached frame margins stale then, without any event; under X11
// the change is a PropertyNotify of _NET_FRAME_EXTENTS on the window. Elsewhere
// the watch never fires.
class FrameExtentsWatch final : public QAbstractNativeEventFilter {
public:
    // onChange runs from the event loop, after Qt has seen the change too.
    FrameExtentsWatch(QWidget& window, std::function<void()> onChange);
    ~FrameExtentsWatch() override;
    FrameExtentsWatch(const FrameExtentsWatch&) = delete;
    FrameExtentsWatch& operator=(const FrameExtentsWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget& window_;
    std::function<void()> onChange_;
    std::uint32_t atom_ = 0;  // _NET_FRAME_EXTENTS, or 0 where there is none
};

}  // namespace window
