/*
 * Opens one display connection and builds the input and window helpers on it. Without a connection
 * open returns null, so the constructor can rely on having one.
 */
#include "platform/x11/X11Services.h"

namespace vorn {

std::unique_ptr<X11Services> X11Services::open(const std::string& displayName)
{
    auto connection = X11Connection::open(displayName);
    if (!connection) return nullptr;
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<X11Services>(new X11Services(std::move(connection)));
}

X11Services::X11Services(std::unique_ptr<X11Connection> connection)
    : connection_(std::move(connection)), desktopApps_(DesktopAppIndex::standardFolders())
{
    hotKeys_ = std::make_unique<X11HotKeyGrabber>(*connection_);
    // The sender shares the ledger that sentKeys hands out.
    keySender_ = std::make_unique<X11KeySender>(*connection_, &sentKeys_);
    pointer_ = std::make_unique<X11PointerQuery>(*connection_);
    pointerWarp_ = std::make_unique<X11PointerWarp>(*connection_);
    frontApp_ = std::make_unique<X11FrontApp>(*connection_, desktopApps_);
    connection_->watchInEventLoop();
}

} // namespace vorn
