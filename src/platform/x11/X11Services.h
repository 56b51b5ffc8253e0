#pragma once
// The X11 side of the platform in one piece for the program's wiring: one connection of our own,
// watched by the Qt event loop, shared by the hot keys, the key sender, the pointer and the
// front-app source. Needs a running QCoreApplication (or QGuiApplication) on the calling thread.

#include "platform/DesktopAppIndex.h"
#include "platform/SentKeyLedger.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11FrontApp.h"
#include "platform/x11/X11HotKeyGrabber.h"
#include "platform/x11/X11KeySender.h"
#include "platform/x11/X11PointerQuery.h"
#include "platform/x11/X11PointerWarp.h"

#include <memory>
#include <string>

namespace vorn {

class X11Services {
public:
    // None when the display cannot be reached. An empty name means $DISPLAY.
    static std::unique_ptr<X11Services> open(const std::string& displayName = {});

    X11HotKeyGrabber& hotKeys() { return *hotKeys_; }
    X11KeySender& keySender() { return *keySender_; }
    X11PointerQuery& pointer() { return *pointer_; }
    X11PointerWarp& pointerWarp() { return *pointerWarp_; }
    X11FrontApp& frontApp() { return *frontApp_; }
    SentKeyLedger& sentKeys() { return sentKeys_; }
    DesktopAppIndex& desktopApps() { return desktopApps_; }
    X11Connection& connection() { return *connection_; }

private:
    explicit X11Services(std::unique_ptr<X11Connection> connection);

    // Declared first so it is destroyed last: everything below uses it.
    std::unique_ptr<X11Connection> connection_;
    SentKeyLedger sentKeys_;
    DesktopAppIndex desktopApps_;
    std::unique_ptr<X11HotKeyGrabber> hotKeys_;
    std::unique_ptr<X11KeySender> keySender_;
    std::unique_ptr<X11PointerQuery> pointer_;
    std::unique_ptr<X11PointerWarp> pointerWarp_;
    std::unique_ptr<X11FrontApp> frontApp_;
};

} // namespace vorn
