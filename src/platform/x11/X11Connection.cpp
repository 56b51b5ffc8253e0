#include "platform/x11/X11Connection.h"

#include <QSocketNotifier>
#include <QTimer>

#include <X11/Xlib.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace vorn {
namespace {

// Xlib has one error handler for the whole process. Ours serves our connections and hands errors
// of any other Xlib display to the handler that was there before.
std::mutex registryMutex;
std::unordered_map<Display*, X11Connection*>& registry()
{
    static std::unordered_map<Display*, X11Connection*> connections;
    return connections;
}
XErrorHandler previousHandler = nullptr;

int dispatchError(Display* display, XErrorEvent* error)
{
    return X11Connection::handleError(display, error);
}

// Puts our handler back in place should another part of the process have replaced it since (a
// toolkit may install its own for a while); the replacing handler serves other displays from then.
void ensureHandlerInstalled()
{
    const XErrorHandler replaced = XSetErrorHandler(dispatchError);
    if (replaced != dispatchError) previousHandler = replaced;
}

} // namespace

int X11Connection::handleError(_XDisplay* display, void* event)
{
    X11Connection* connection = nullptr;
    {
        std::lock_guard lock(registryMutex);
        const auto found = registry().find(display);
        if (found != registry().end()) connection = found->second;
    }
    auto* error = static_cast<XErrorEvent*>(event);
    if (connection) {
        connection->recordError(error->error_code, error->serial);
        return 0;
    }
    return previousHandler ? previousHandler(display, error) : 0;
}

std::unique_ptr<X11Connection> X11Connection::open(const std::string& displayName)
{
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display) return nullptr;
    return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(_XDisplay* display) : display_(display)
{
    root_ = DefaultRootWindow(display_);
    {
        std::lock_guard lock(registryMutex);
        registry()[display_] = this;
    }
    ensureHandlerInstalled();
}

X11Connection::~X11Connection()
{
    notifier_.reset();
    {
        std::lock_guard lock(registryMutex);
        registry().erase(display_);
    }
    XCloseDisplay(display_);
}

void X11Connection::addRootEventMask(long mask)
{
    rootMask_ |= mask;
    XSelectInput(display_, root_, rootMask_);
    XFlush(display_);
}

int X11Connection::addListener(Listener listener)
{
    const int token = nextToken_++;
    listeners_.emplace_back(token, std::move(listener));
    return token;
}

void X11Connection::removeListener(int token)
{
    std::erase_if(listeners_, [token](const auto& entry) { return entry.first == token; });
}

void X11Connection::processPending()
{
    drainScheduled_ = false;
    const std::weak_ptr<bool> alive = alive_;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        // A listener may add or remove listeners, or even end the connection.
        const auto snapshot = listeners_;
        for (const auto& entry : snapshot) {
            entry.second(event);
            if (alive.expired()) return;
        }
    }
}

void X11Connection::watchInEventLoop()
{
    if (notifier_) return;
    notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { processPending(); });
    dispatchQueuedSoon();
}

void X11Connection::dispatchQueuedSoon()
{
    if (!notifier_ || drainScheduled_) return;
    if (XEventsQueued(display_, QueuedAlready) == 0) return;
    drainScheduled_ = true;
    QTimer::singleShot(0, notifier_.get(), [this] { processPending(); });
}

void X11Connection::recordError(int code, unsigned long serial)
{
    // An error belongs to the innermost trap its request was made in: one of an outer trap's requests
    // may only come in while an inner trap waits for a reply.
    for (ErrorTrap* trap = trap_; trap; trap = trap->outer_) {
        if (serial >= trap->firstSerial_) {
            if (trap->firstError_ == 0) trap->firstError_ = code;
            return;
        }
    }
    ++untrappedErrors_;
}

X11Connection::ErrorTrap::ErrorTrap(X11Connection& connection, bool syncAtEnd)
    : connection_(connection), outer_(connection.trap_), syncAtEnd_(syncAtEnd)
{
    ensureHandlerInstalled();
    firstSerial_ = NextRequest(connection_.display_);
    connection_.trap_ = this;
}

X11Connection::ErrorTrap::~ErrorTrap()
{
    finish();
    connection_.trap_ = outer_;
    connection_.dispatchQueuedSoon();
}

void X11Connection::ErrorTrap::finish()
{
    // Every time requests were made since the server last answered: a round trip costs the caller a
    // wake-up of the server. When the server has answered the newest request (a reply, or an earlier
    // sync), every error before it has already come in and been handled in order.
    if (syncAtEnd_ && XLastKnownRequestProcessed(connection_.display_) + 1 < XNextRequest(connection_.display_))
        XSync(connection_.display_, False);
}

bool X11Connection::ErrorTrap::failed()
{
    finish();
    return firstError_ != 0;
}

int X11Connection::ErrorTrap::firstErrorCode()
{
    finish();
    return firstError_;
}

} // namespace vorn
