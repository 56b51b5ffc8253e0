/*
 * Asks the X server whether anyone owns the compositing manager's selection, and sets a widget up
 * as a floating window. The query has three outcomes: nullopt without an X11 connection, false
 * when a reply fails or the selection has no owner, true when it has one. It blocks on server
 * round trips over Qt's own connection.
 */
#include "toolkit/render/OverlayWindow.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace vorn {

std::optional<bool> x11CompositorRunning()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    // The default screen's number follows the display name (":0.1" is screen 1).
    int screen = 0;
    if (const char* display = std::getenv("DISPLAY")) {
        const std::string name = display;
        const auto dot = name.rfind('.');
        const auto colon = name.rfind(':');
        // A dot before the colon belongs to the host name: "a.b:0" stays on screen 0.
        if (dot != std::string::npos && colon != std::string::npos && dot > colon)
            screen = std::atoi(name.c_str() + dot + 1);
    }
    const std::string atomName = "_NET_WM_CM_S" + std::to_string(screen);
    // The 1 asks for the atom only if it already exists, so the query creates nothing on the
    // server.
    const xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(atomName.size()), atomName.c_str());
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection, atomCookie, nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false; // nobody ever made the atom, so nobody owns the selection
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (!owner)
        return false;
    const bool owned = owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

void makeOverlayWindow(QWidget& window, bool translucent)
{
    // Replaces all of the widget's flags; Qt hides a window already shown when they change, so
    // call this before showing it.
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    window.setAttribute(Qt::WA_TranslucentBackground, translucent);
    window.setAttribute(Qt::WA_NoSystemBackground, translucent);
    window.setAutoFillBackground(false);
}

} // namespace vorn
