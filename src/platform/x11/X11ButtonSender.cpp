#include "platform/x11/X11ButtonSender.h"

#include "platform/x11/X11MouseButtons.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace vorn {

X11ButtonSender::X11ButtonSender(X11Connection& connection, SentKeyLedger* ledger)
    : connection_(connection), ledger_(ledger)
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    hasXTest_ = XTestQueryExtension(connection_.display(), &eventBase, &errorBase, &major, &minor);
}

bool X11ButtonSender::send(std::int64_t button, bool press)
{
    const auto xButton = X11MouseButtons::toX(button);
    if (!hasXTest_ || !xButton || *xButton > 255) return false;
    // Recorded before it is sent: the tap may see it before this call returns.
    if (ledger_) ledger_->record(*xButton, press);
    XTestFakeButtonEvent(connection_.display(), *xButton, press ? True : False, CurrentTime);
    XFlush(connection_.display());
    return true;
}

} // namespace vorn
