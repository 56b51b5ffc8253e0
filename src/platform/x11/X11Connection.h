#pragma once
// One connection of our own to the X server, separate from the one Qt draws with, so the
// platform layer needs nothing of Qt's X internals. It dispatches the events it receives to
// listeners (on the main thread, through the Qt event loop once `watchInEventLoop` was called),
// and keeps X errors from ending the program: Xlib's default error handler exits, and a window
// that disappears between two requests is an everyday event here, not a fault.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay;
union _XEvent;
class QSocketNotifier;

namespace vorn {

class X11Connection {
public:
    using Listener = std::function<void(const _XEvent&)>;

    // Opens the display by name; an empty name means $DISPLAY. None when it cannot be reached.
    static std::unique_ptr<X11Connection> open(const std::string& displayName = {});
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    _XDisplay* display() const { return display_; }
    unsigned long root() const { return root_; }

    // Adds event kinds to what we select on the root window (never removes earlier ones).
    void addRootEventMask(long mask);

    int addListener(Listener listener);
    void removeListener(int token);

    // Dispatches every event the connection has received so far.
    void processPending();

    // From now on events are read when the connection's socket is readable, on the thread of the
    // Qt event loop. Needs a QCoreApplication.
    void watchInEventLoop();

    // Call after requests that wait for a reply: Xlib may have read events into its queue while
    // waiting, which leaves the socket quiet, so they are dispatched at the next turn of the loop.
    void dispatchQueuedSoon();

    // Catches the X errors of this connection while it lives. With `syncAtEnd`, waits for the
    // server to answer every request made inside it, so errors of requests without replies (such
    // as a key grab) are caught too.
    class ErrorTrap {
    public:
        explicit ErrorTrap(X11Connection& connection, bool syncAtEnd = false);
        ~ErrorTrap();
        ErrorTrap(const ErrorTrap&) = delete;
        ErrorTrap& operator=(const ErrorTrap&) = delete;
        // Waits for the server (if asked) and tells whether any request made in the trap so far
        // failed.
        bool failed();
        // The first error code seen (BadAccess = 10, BadWindow = 3, ...), 0 when none.
        int firstErrorCode();

    private:
        void finish();
        X11Connection& connection_;
        ErrorTrap* outer_;
        bool syncAtEnd_;
        int firstError_ = 0;
        unsigned long firstSerial_ = 0; // errors of requests sent before the trap are not its own
        friend class X11Connection;
    };

    // Errors that arrived outside any trap, counted (they are otherwise ignored).
    std::uint64_t untrappedErrors() const { return untrappedErrors_; }

    // Xlib's process-wide error handler calls this; errors of displays that are not ours go to
    // the handler that was installed before.
    static int handleError(_XDisplay* display, void* event);

private:
    explicit X11Connection(_XDisplay* display);
    void recordError(int code, unsigned long serial);

    _XDisplay* display_;
    unsigned long root_ = 0;
    long rootMask_ = 0;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextToken_ = 1;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool drainScheduled_ = false;
    ErrorTrap* trap_ = nullptr;
    std::uint64_t untrappedErrors_ = 0;
    // Expires with the connection, so a dispatch loop notices that a listener ended it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn
