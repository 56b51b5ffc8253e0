#include "platform/x11/X11ClipboardCopy.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeySender.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

namespace vorn {
namespace {

using Clock = std::chrono::steady_clock;
using SavedTarget = X11ClipboardCopy::SavedTarget;

// Targets that describe the selection or ask its owner to do something, rather than hold data.
bool isMetaTarget(std::string_view name)
{
    static constexpr std::string_view meta[] = {"TARGETS", "MULTIPLE", "TIMESTAMP", "DELETE", "SAVE_TARGETS",
                                                "INSERT_SELECTION", "INSERT_PROPERTY"};
    return std::find(std::begin(meta), std::end(meta), name) != std::end(meta);
}

std::string nameOf(Display* display, Atom atom)
{
    if (atom == None) return {};
    char* name = XGetAtomName(display, atom);
    if (!name) return {};
    std::string copy(name);
    XFree(name);
    return copy;
}

Atom atomOf(Display* display, const std::string& name) { return XInternAtom(display, name.c_str(), False); }

// The largest property one request can set, in bytes, leaving room for the request itself.
std::size_t largestRequestBytes(Display* display)
{
    long units = XExtendedMaxRequestSize(display);
    if (units <= 0) units = XMaxRequestSize(display);
    return units > 256 ? static_cast<std::size_t>(units) * 4 - 1024 : 0;
}

// A property's items as Xlib hands them over (16- and 32-bit items widened to short and long)
// packed into 2 and 4 bytes each, and back.
std::string packedItems(const unsigned char* data, int format, unsigned long items)
{
    std::string bytes;
    if (format == 8) {
        bytes.assign(reinterpret_cast<const char*>(data), items);
    } else if (format == 16) {
        const auto* values = reinterpret_cast<const short*>(data);
        for (unsigned long i = 0; i < items; ++i) {
            const auto value = static_cast<std::uint16_t>(values[i]);
            bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        }
    } else if (format == 32) {
        const auto* values = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < items; ++i) {
            const auto value = static_cast<std::uint32_t>(values[i]);
            bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        }
    }
    return bytes;
}

void setProperty(Display* display, Window window, Atom property, Atom type, int format, const std::string& bytes)
{
    if (format == 16) {
        std::vector<short> values(bytes.size() / 2);
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::uint16_t value;
            std::memcpy(&value, bytes.data() + i * 2, 2);
            values[i] = static_cast<short>(value);
        }
        XChangeProperty(display, window, property, type, 16, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
    } else if (format == 32) {
        std::vector<long> values(bytes.size() / 4);
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::uint32_t value;
            std::memcpy(&value, bytes.data() + i * 4, 4);
            values[i] = static_cast<long>(value);
        }
        XChangeProperty(display, window, property, type, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
    } else {
        XChangeProperty(display, window, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    }
}

// One connection with an unmapped window of its own, used by one thread.
class Requestor {
public:
    static std::unique_ptr<Requestor> open(const std::string& displayName)
    {
        auto connection = X11Connection::open(displayName);
        if (!connection) return nullptr;
        return std::unique_ptr<Requestor>(new Requestor(std::move(connection)));
    }

    ~Requestor() { XDestroyWindow(display, window); }

    // Waits until `deadline` for an event that `matches`; the others are dropped.
    bool waitFor(Clock::time_point deadline, const std::function<bool(const XEvent&)>& matches, XEvent& found)
    {
        while (true) {
            while (XPending(display) > 0) {
                XNextEvent(display, &found);
                if (matches(found)) return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            pollfd ready{ConnectionNumber(display), POLLIN, 0};
            ::poll(&ready, 1, static_cast<int>(left) + 1);
        }
    }

    enum class Failure { none, refused, tooLarge, late };

    // The whole of one property of our window, deleted once read; none when it is absent or
    // larger than `budget`.
    std::optional<SavedTarget> takeProperty(std::size_t budget, Failure& failure)
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const long longs = static_cast<long>(budget / 4 + 1);
        if (XGetWindowProperty(display, window, property, 0, longs, True, AnyPropertyType, &type, &format, &items,
                               &after, &data) != Success) {
            failure = Failure::refused;
            return std::nullopt;
        }
        std::optional<SavedTarget> taken;
        if (type == None) {
            failure = Failure::refused;
        } else if (after > 0) {
            failure = Failure::tooLarge;
        } else {
            taken = SavedTarget{{}, nameOf(display, type), format, packedItems(data, format, items)};
            if (taken->bytes.size() > budget) {
                failure = Failure::tooLarge;
                taken.reset();
            }
        }
        if (data) XFree(data);
        return taken;
    }

    // Asks the clipboard's owner for one target and reads the answer, in pieces when the owner sends
    // it incrementally.
    std::optional<SavedTarget> convert(Atom target, std::size_t budget, Failure& failure,
                                       Clock::time_point until = Clock::time_point::max())
    {
        const auto pieceDeadline = [until] {
            return std::min(until, Clock::now() + std::chrono::milliseconds(X11ClipboardCopy::conversionMilliseconds));
        };
        failure = Failure::none;
        XDeleteProperty(display, window, property);
        XConvertSelection(display, clipboard, target, property, window, CurrentTime);
        XEvent event;
        const auto answered = waitFor(pieceDeadline(),
                                      [&](const XEvent& e) {
                                          return e.type == SelectionNotify && e.xselection.requestor == window
                                              && e.xselection.selection == clipboard && e.xselection.target == target;
                                      },
                                      event);
        if (!answered) {
            failure = Failure::late;
            return std::nullopt;
        }
        if (event.xselection.property == None) {
            failure = Failure::refused;
            return std::nullopt;
        }
        auto first = takeProperty(budget, failure);
        if (!first) return std::nullopt;
        first->name = nameOf(display, target);
        if (first->type != "INCR") return first;

        // Deleting the property (done by the read) asks for the next piece; an empty piece ends it.
        SavedTarget whole{first->name, {}, 8, {}};
        while (true) {
            const bool more = waitFor(pieceDeadline(),
                                      [&](const XEvent& e) {
                                          return e.type == PropertyNotify && e.xproperty.window == window
                                              && e.xproperty.atom == property && e.xproperty.state == PropertyNewValue;
                                      },
                                      event);
            if (!more) {
                failure = Failure::late;
                return std::nullopt;
            }
            auto piece = takeProperty(budget - std::min(budget, whole.bytes.size()), failure);
            if (!piece) return std::nullopt;
            if (piece->bytes.empty()) return whole;
            whole.type = piece->type;
            whole.format = piece->format;
            whole.bytes += piece->bytes;
        }
    }

    // A server time for our requests: the time of a property change of our own.
    Time serverTime()
    {
        XChangeProperty(display, window, property, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XEvent event;
        const bool got = waitFor(Clock::now() + std::chrono::milliseconds(500),
                                 [&](const XEvent& e) {
                                     return e.type == PropertyNotify && e.xproperty.window == window
                                         && e.xproperty.atom == property;
                                 },
                                 event);
        return got ? event.xproperty.time : CurrentTime;
    }

    std::unique_ptr<X11Connection> connection;
    Display* display;
    Window window;
    Atom clipboard;
    Atom targets;
    Atom property;

private:
    explicit Requestor(std::unique_ptr<X11Connection> opened)
        : connection(std::move(opened)), display(connection->display())
    {
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                               CopyFromParent, CWEventMask, &attributes);
        clipboard = atomOf(display, "CLIPBOARD");
        targets = atomOf(display, "TARGETS");
        property = atomOf(display, "VORN_CLIPBOARD_READ");
    }
};

} // namespace

// Owns the clipboard and answers every request for it from the saved targets, until another
// program takes it or the keeper is stopped.
class X11ClipboardCopy::Keeper {
public:
    static std::unique_ptr<Keeper> start(const std::string& displayName, std::vector<SavedTarget> saved)
    {
        auto requestor = Requestor::open(displayName);
        if (!requestor) return nullptr;
        std::unique_ptr<Keeper> keeper(new Keeper(std::move(requestor), std::move(saved)));
        Display* display = keeper->requestor_->display;
        keeper->ownedAt_ = keeper->requestor_->serverTime();
        XSetSelectionOwner(display, keeper->requestor_->clipboard, keeper->requestor_->window, keeper->ownedAt_);
        if (XGetSelectionOwner(display, keeper->requestor_->clipboard) != keeper->requestor_->window) return nullptr;
        keeper->thread_ = std::thread([raw = keeper.get()] { raw->serve(); });
        return keeper;
    }

    ~Keeper()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

    bool serving() const { return serving_; }

private:
    Keeper(std::unique_ptr<Requestor> requestor, std::vector<SavedTarget> saved)
        : requestor_(std::move(requestor)), saved_(std::move(saved))
    {
        Display* display = requestor_->display;
        for (const SavedTarget& target : saved_) {
            atoms_.push_back(atomOf(display, target.name));
            types_.push_back(atomOf(display, target.type));
        }
        timestamp_ = atomOf(display, "TIMESTAMP");
        largest_ = largestRequestBytes(display);
    }

    void serve()
    {
        Display* display = requestor_->display;
        while (!stop_) {
            XEvent event;
            const bool got = requestor_->waitFor(Clock::now() + std::chrono::milliseconds(100),
                                                 [](const XEvent& e) {
                                                     return e.type == SelectionRequest || e.type == SelectionClear;
                                                 },
                                                 event);
            if (!got) continue;
            if (event.type == SelectionClear && event.xselectionclear.selection == requestor_->clipboard) break;
            if (event.type == SelectionRequest) answer(event.xselectionrequest);
        }
        serving_ = false;
        XFlush(display);
    }

    void answer(const XSelectionRequestEvent& request)
    {
        Display* display = requestor_->display;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.display = display;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = None;
        // Requests older than our ownership, or for another selection, are not ours to answer.
        const bool ours = request.selection == requestor_->clipboard
            && (request.time == CurrentTime || request.time >= ownedAt_);
        const Atom property = request.property == None ? request.target : request.property;
        X11Connection::ErrorTrap trap(*requestor_->connection, true);
        if (ours) {
            if (request.target == requestor_->targets) {
                std::vector<long> list{static_cast<long>(requestor_->targets), static_cast<long>(timestamp_)};
                for (Atom atom : atoms_) list.push_back(static_cast<long>(atom));
                XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
                reply.xselection.property = property;
            } else if (request.target == timestamp_) {
                const long time = static_cast<long>(ownedAt_);
                XChangeProperty(display, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&time), 1);
                reply.xselection.property = property;
            } else {
                const auto found = std::find(atoms_.begin(), atoms_.end(), request.target);
                if (found != atoms_.end()) {
                    const std::size_t index = static_cast<std::size_t>(found - atoms_.begin());
                    const SavedTarget& target = saved_[index];
                    if (target.bytes.size() <= largest_) {
                        setProperty(display, request.requestor, property, types_[index], target.format, target.bytes);
                        reply.xselection.property = property;
                    }
                }
            }
        }
        if (trap.failed()) reply.xselection.property = None;
        XSendEvent(display, request.requestor, False, NoEventMask, &reply);
        XFlush(display);
    }

    std::unique_ptr<Requestor> requestor_;
    std::vector<SavedTarget> saved_;
    std::vector<Atom> atoms_;
    std::vector<Atom> types_;
    Atom timestamp_ = None;
    std::size_t largest_ = 0;
    Time ownedAt_ = CurrentTime;
    std::atomic<bool> stop_{false};
    std::atomic<bool> serving_{true};
    std::thread thread_;
};

X11ClipboardCopy::X11ClipboardCopy(std::string displayName, std::size_t largestSaved)
    : displayName_(std::move(displayName)), largestSaved_(largestSaved)
{
}

X11ClipboardCopy::~X11ClipboardCopy()
{
    std::lock_guard lock(mutex_);
    keeper_.reset();
}

bool X11ClipboardCopy::keeping()
{
    std::lock_guard lock(mutex_);
    return keeper_ && keeper_->serving();
}

CopiedSelection X11ClipboardCopy::copySelection(const std::vector<std::string>& wanted,
                                                std::chrono::milliseconds answerTime)
{
    using Outcome = CopiedSelection::Outcome;
    const auto failed = [](Outcome outcome, std::string reason) {
        return CopiedSelection{outcome, {}, {}, std::move(reason)};
    };
    // One ask at a time: two at once would each save the other's copy as the user's clipboard.
    std::lock_guard lock(mutex_);
    auto requestor = Requestor::open(displayName_);
    if (!requestor) return failed(Outcome::noDisplay, "the display cannot be reached");
    Display* display = requestor->display;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        return failed(Outcome::noDisplay, "the display cannot synthesise keys (no XTEST)");
    int fixesEvent = 0;
    if (!XFixesQueryExtension(display, &fixesEvent, &errorBase))
        return failed(Outcome::noDisplay, "the display does not report clipboard changes (no XFIXES)");
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode c = XKeysymToKeycode(display, XK_c);
    if (control == 0 || c == 0) return failed(Outcome::noDisplay, "the keyboard has no Ctrl or C key");
    XFixesSelectSelectionInput(display, requestor->window, requestor->clipboard, XFixesSetSelectionOwnerNotifyMask);

    // What the clipboard holds now, kept whole or not touched at all.
    std::vector<SavedTarget> saved;
    const Window owner = XGetSelectionOwner(display, requestor->clipboard);
    if (owner != None) {
        // A slow or hostile owner cannot hold the run for long: the whole save has one deadline.
        const auto until = Clock::now() + std::chrono::milliseconds(savingMilliseconds);
        // What one request cannot carry back could not be served again byte for byte.
        const std::size_t servable = largestRequestBytes(display);
        Requestor::Failure failure = Requestor::Failure::none;
        const auto list = requestor->convert(requestor->targets, 64 * 1024, failure, until);
        if (!list || list->format != 32)
            return failed(Outcome::notSaved, "the clipboard's owner did not say what it holds");
        std::vector<Atom> offered;
        for (std::size_t at = 0; at + 4 <= list->bytes.size(); at += 4) {
            std::uint32_t atom;
            std::memcpy(&atom, list->bytes.data() + at, 4);
            if (atom != None && std::find(offered.begin(), offered.end(), atom) == offered.end()) offered.push_back(atom);
        }
        std::size_t total = 0;
        for (Atom atom : offered) {
            const std::string name = nameOf(display, atom);
            if (name.empty() || isMetaTarget(name)) continue;
            if (saved.size() == mostSavedTargets)
                return failed(Outcome::notSaved, "the clipboard holds more than " + std::to_string(mostSavedTargets) + " kinds of data");
            auto target = requestor->convert(atom, std::min(largestSaved_ - total, servable), failure, until);
            if (Clock::now() >= until)
                return failed(Outcome::notSaved, "the clipboard's owner took longer than " + std::to_string(savingMilliseconds) + " ms to give what it holds");
            if (failure == Requestor::Failure::tooLarge)
                return failed(Outcome::notSaved, "the clipboard holds more than the "
                                                      + std::to_string(std::min(largestSaved_, servable)) + " bytes that can be kept");
            // What its owner cannot give now, nobody could paste: leaving it out loses nothing.
            if (!target) continue;
            total += target->bytes.size();
            saved.push_back(std::move(*target));
        }
    }

    // Ctrl+C to the window with the keyboard, then the first new owner of the clipboard.
    XEvent event;
    while (XPending(display) > 0) XNextEvent(display, &event);
    // A modifier the person still holds (the ring's own shortcut, say) would turn Ctrl+C into another
    // command: it is lifted for the keystroke and put back after.
    // A Ctrl already held stays as it is, so it is not let go under the person's finger.
    std::vector<std::uint32_t> lifted = X11KeySender::heldModifierKeys(display);
    const bool controlHeld = std::erase(lifted, static_cast<std::uint32_t>(control)) > 0;
    for (const std::uint32_t code : lifted) XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (!controlHeld) XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, c, True, CurrentTime);
    XTestFakeKeyEvent(display, c, False, CurrentTime);
    if (!controlHeld) XTestFakeKeyEvent(display, control, False, CurrentTime);
    for (const std::uint32_t code : lifted) XTestFakeKeyEvent(display, code, True, CurrentTime);
    XFlush(display);
    const bool answered = requestor->waitFor(Clock::now() + answerTime,
                                             [&](const XEvent& e) {
                                                 if (e.type != fixesEvent + XFixesSelectionNotify) return false;
                                                 const auto& notice = reinterpret_cast<const XFixesSelectionNotifyEvent&>(e);
                                                 return notice.selection == requestor->clipboard && notice.owner != None;
                                             },
                                             event);
    // Nobody took the clipboard: it is as it was.
    if (!answered) return failed(Outcome::noAnswer, "nothing was copied within " + std::to_string(answerTime.count()) + " ms");

    CopiedSelection copied{Outcome::noAnswer, {}, {}, "the copy offers none of the wanted kinds of data"};
    for (const std::string& name : wanted) {
        Requestor::Failure failure = Requestor::Failure::none;
        auto target = requestor->convert(atomOf(display, name), largestSavedClipboard, failure);
        if (target && !target->bytes.empty()) {
            copied = CopiedSelection{Outcome::copied, name, std::move(target->bytes), {}};
            break;
        }
    }

    // The clipboard back as it was.
    if (owner == None) {
        XSetSelectionOwner(display, requestor->clipboard, None, requestor->serverTime());
        XSync(display, False);
    } else {
        auto keeper = Keeper::start(displayName_, std::move(saved));
        if (!keeper) {
            copied.reason += std::string(copied.reason.empty() ? "" : "; ") + "the clipboard could not be put back";
        }
        keeper_ = std::move(keeper); // the one before lost the clipboard to the copy
    }
    return copied;
}

bool X11ClipboardCopy::putText(const std::string& text)
{
    std::lock_guard lock(mutex_);
    if (text.size() > largestSaved_) return false;
    std::vector<SavedTarget> targets{{"UTF8_STRING", "UTF8_STRING", 8, text},
                                     {"text/plain;charset=utf-8", "text/plain;charset=utf-8", 8, text}};
    // Older programs ask for STRING, which is Latin-1: offered only when the text is plain ASCII.
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        targets.push_back({"STRING", "STRING", 8, text});
    keeper_.reset();
    keeper_ = Keeper::start(displayName_, std::move(targets));
    return keeper_ != nullptr;
}

} // namespace vorn
