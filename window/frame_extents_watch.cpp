#include "window/frame_extents_watch.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>

namespace window {
namespace {

constexpr char FrameExtentsName[] = "_NET_FRAME_EXTENTS";

// The atom, if this is an X11 session whose window manager has defined it.
std::uint32_t FrameExtentsAtom()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return 0;
    xcb_connection_t* connection = x11->connection();
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, /*only_if_exists=*/1, sizeof FrameExtentsName - 1, FrameExtentsName);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : 0;
}

}  // namespace

FrameExtentsWatch::FrameExtentsWatch(QWidget& window, std::function<void()> onChange)
    : window_(window), onChange_(std::move(onChange)), atom_(FrameExtentsAtom())
{
    if (atom_ != 0)
        QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameExtentsWatch::~FrameExtentsWatch()
{
    if (atom_ != 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool FrameExtentsWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
    // internalWinId() is 0 until the window exists, so nothing forces it into being.
    if (property->atom == atom_ && window_.internalWinId() != 0 && property->window == window_.internalWinId())
        QMetaObject::invokeMethod(&window_, onChange_, Qt::QueuedConnection);
    return false;  // Qt still takes note, marking its margins stale
}

}  // namespace window
