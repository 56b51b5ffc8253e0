#include "platform/x11/X11MouseButtonTap.h"

#include "platform/SentKeyLedger.h"
#include "platform/x11/X11MouseButtons.h"
#include "base/Scheduler.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <condition_variable>
#include <fstream>
#include <map>
#include <tuple>
#include <vector>

namespace vorn {
namespace {

// Xlib's error handler is one per process: errors of the tap's connections are noted for the
// thread that made the request, others go to whoever handled them before.
std::mutex handlerMutex;
std::set<Display*> tapDisplays;
XErrorHandler previousTapHandler = nullptr;
bool handlerInstalled = false;
thread_local int lastTapError = 0;

int tapErrorHandler(Display* display, XErrorEvent* error)
{
    bool ours = false;
    XErrorHandler previous = nullptr;
    {
        std::lock_guard lock(handlerMutex);
        ours = tapDisplays.contains(display);
        previous = previousTapHandler;
    }
    if (ours) {
        if (lastTapError == 0) lastTapError = error->error_code;
        return 0;
    }
    return previous ? previous(display, error) : 0;
}

void registerDisplay(Display* display)
{
    std::lock_guard lock(handlerMutex);
    if (!handlerInstalled) {
        previousTapHandler = XSetErrorHandler(tapErrorHandler);
        handlerInstalled = true;
    }
    tapDisplays.insert(display);
}

void unregisterDisplay(Display* display)
{
    std::lock_guard lock(handlerMutex);
    tapDisplays.erase(display);
}

std::vector<int> slavePointers(Display* display)
{
    std::vector<int> ids;
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    for (int i = 0; i < count; ++i)
        if (devices[i].use == XISlavePointer) ids.push_back(devices[i].deviceid);
    if (devices) XIFreeDeviceInfo(devices);
    return ids;
}

// Sets entry `fromX` of one pointer's button map to `value`; the entry before, or none when the
// pointer has no such button or refused.
std::optional<unsigned char> setMapEntry(Display* display, int deviceId, unsigned fromX, unsigned char value,
                                         std::optional<unsigned char> onlyIf = std::nullopt)
{
    lastTapError = 0;
    XDevice* device = XOpenDevice(display, static_cast<XID>(deviceId));
    XSync(display, False);
    if (!device || lastTapError) return std::nullopt;
    unsigned char map[256] = {};
    const int count = XGetDeviceButtonMapping(display, device, map, sizeof map);
    std::optional<unsigned char> before;
    if (fromX >= 1 && static_cast<int>(fromX) <= count && (!onlyIf || map[fromX - 1] == *onlyIf)) {
        before = map[fromX - 1];
        map[fromX - 1] = value;
        if (XSetDeviceButtonMapping(display, device, map, count) != MappingSuccess) before.reset();
    }
    XCloseDevice(display, device);
    XSync(display, False);
    return lastTapError ? std::nullopt : before;
}

struct Note {
    unsigned fromX = 0;
    unsigned toX = 0;
};

std::optional<Note> readNote(const std::filesystem::path& path)
{
    std::ifstream in(path);
    Note note;
    if (!(in >> note.fromX >> note.toX)) return std::nullopt;
    if (note.fromX < 2 || note.fromX > 255 || note.toX < 1 || note.toX > 255) return std::nullopt;
    return note;
}

} // namespace

struct X11MouseButtonTap::Worker {
    Display* display = nullptr;
    unsigned long root = 0;
    int xiOpcode = 0;
    int wake[2] = {-1, -1};
    std::thread thread;
    SentKeyLedger* ledger = nullptr;
    std::filesystem::path note;

    std::atomic<bool> serving{false};
    std::atomic<bool> allHeld{true};
    std::atomic<bool> stopped{false};

    // Asked for by the main thread, carried out by the worker.
    std::mutex mutex;
    std::set<unsigned> wanted;
    std::optional<std::pair<unsigned, unsigned>> wantedRemap;
    bool retry = false;
    bool quit = false;

    // The worker's own.
    std::set<unsigned> held;
    std::optional<std::pair<unsigned, unsigned>> appliedRemap;
    std::map<int, unsigned char> remapOriginals; // pointer -> its entry before the rewrite
    std::map<unsigned, std::chrono::steady_clock::time_point> oursPressed;
    std::deque<std::tuple<unsigned, bool, unsigned long>> sightings;

    void poke()
    {
        const char byte = 1;
        [[maybe_unused]] auto written = ::write(wake[1], &byte, 1);
    }

    void applyGrabs(const std::set<unsigned>& want)
    {
        for (auto it = held.begin(); it != held.end();) {
            if (!want.contains(*it)) {
                XUngrabButton(display, *it, AnyModifier, root);
                it = held.erase(it);
            } else {
                ++it;
            }
        }
        bool all = true;
        for (unsigned button : want) {
            if (held.contains(button)) continue;
            lastTapError = 0;
            XGrabButton(display, button, AnyModifier, root, False, ButtonPressMask | ButtonReleaseMask, GrabModeSync,
                        GrabModeAsync, None, None);
            XSync(display, False);
            if (lastTapError) {
                all = false; // another client holds it (BadAccess); tried again later
                XUngrabButton(display, button, AnyModifier, root);
                XSync(display, False);
            } else {
                held.insert(button);
            }
        }
        allHeld = all;
    }

    void restoreRemap()
    {
        if (!appliedRemap) return;
        for (const auto& [id, original] : remapOriginals)
            setMapEntry(display, id, appliedRemap->first, original, static_cast<unsigned char>(appliedRemap->second));
        remapOriginals.clear();
        appliedRemap.reset();
        std::error_code ignored;
        if (!note.empty()) std::filesystem::remove(note, ignored);
    }

    void applyRemapToNewPointers()
    {
        if (!appliedRemap) return;
        for (int id : slavePointers(display)) {
            if (remapOriginals.contains(id)) continue;
            if (auto before = setMapEntry(display, id, appliedRemap->first,
                                          static_cast<unsigned char>(appliedRemap->second)))
                remapOriginals[id] = *before;
        }
    }

    void applyRemap(const std::optional<std::pair<unsigned, unsigned>>& want)
    {
        if (want == appliedRemap) return;
        restoreRemap();
        if (!want) return;
        appliedRemap = want;
        if (!note.empty()) {
            std::error_code ignored;
            std::filesystem::create_directories(note.parent_path(), ignored);
            std::ofstream(note) << want->first << ' ' << want->second << '\n';
        }
        applyRemapToNewPointers();
    }

    bool isOursPress(unsigned xButton)
    {
        const auto it = oursPressed.find(xButton);
        if (it == oursPressed.end()) return false;
        const bool fresh = std::chrono::steady_clock::now() - it->second < std::chrono::milliseconds(500);
        oursPressed.erase(it);
        return fresh;
    }

    // Raw events stop reaching us while our own grab is active, and the grab's core events start:
    // one physical event may arrive both ways, with the same server time, and counts once.
    bool firstSighting(unsigned xButton, bool isPress, unsigned long time)
    {
        const auto key = std::make_tuple(xButton, isPress, time);
        for (const auto& seen : sightings)
            if (seen == key) return false;
        sightings.push_back(key);
        if (sightings.size() > 32) sightings.pop_front();
        return true;
    }

    void report(unsigned xButton, bool isPress, unsigned long time, bool ours, Scheduler& mainThread,
                const Handler& handler, const std::weak_ptr<Worker>& self)
    {
        const auto button = X11MouseButtons::fromX(xButton);
        if (!button || *button == 0 || !firstSighting(xButton, isPress, time)) return; // never the left button
        const MouseButtonEvent out{*button, isPress, ours};
        mainThread.post([self, handler, out] {
            const auto worker = self.lock();
            if (worker && !worker->stopped) handler(out);
        });
    }

    void handleEvent(XEvent& event, Scheduler& mainThread, const Handler& handler,
                     const std::weak_ptr<Worker>& self)
    {
        if (event.type == ButtonPress || event.type == ButtonRelease) {
            const unsigned xButton = event.xbutton.button;
            const bool isPress = event.type == ButtonPress;
            bool ours = false;
            if (isPress) {
                // A grabbed press: answer at once, or the pointer stays frozen.
                ours = isOursPress(xButton);
                XAllowEvents(display, ours ? ReplayPointer : AsyncPointer, event.xbutton.time);
                XFlush(display);
            }
            report(xButton, isPress, event.xbutton.time, ours, mainThread, handler, self);
            return;
        }
        if (event.type != GenericEvent || event.xcookie.extension != xiOpcode) return;
        if (!XGetEventData(display, &event.xcookie)) return;
        const int type = event.xcookie.evtype;
        if (type == XI_HierarchyChanged) {
            applyRemapToNewPointers();
        } else if (type == XI_RawButtonPress || type == XI_RawButtonRelease) {
            const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
            const unsigned xButton = static_cast<unsigned>(raw->detail);
            const bool isPress = type == XI_RawButtonPress;
            bool ours = false;
            if (X11MouseButtons::fromX(xButton).value_or(0) != 0) {
                ours = ledger && ledger->claim(xButton, isPress);
                if (ours && isPress) oursPressed[xButton] = std::chrono::steady_clock::now();
            }
            report(xButton, isPress, raw->time, ours, mainThread, handler, self);
        }
        XFreeEventData(display, &event.xcookie);
    }

    void run(Scheduler& mainThread, Handler handler, std::weak_ptr<Worker> self)
    {
        serving = true;
        const int xfd = ConnectionNumber(display);
        auto lastRetry = std::chrono::steady_clock::now();
        for (;;) {
            std::set<unsigned> want;
            std::optional<std::pair<unsigned, unsigned>> remap;
            bool retryNow = false;
            {
                std::lock_guard lock(mutex);
                if (quit) break;
                want = wanted;
                remap = wantedRemap;
                retryNow = retry;
                retry = false;
            }
            const auto now = std::chrono::steady_clock::now();
            if (now - lastRetry >= std::chrono::seconds(retrySeconds)) {
                retryNow = true;
                lastRetry = now;
            }
            if (want != held || retryNow) applyGrabs(want);
            applyRemap(remap);

            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                handleEvent(event, mainThread, handler, self);
            }
            pollfd fds[2] = {{xfd, POLLIN, 0}, {wake[0], POLLIN, 0}};
            ::poll(fds, 2, allHeld ? 1000 : 250);
            if (fds[1].revents & POLLIN) {
                char buffer[64];
                while (::read(wake[0], buffer, sizeof buffer) > 0) {
                }
            }
        }
        for (unsigned button : held) XUngrabButton(display, button, AnyModifier, root);
        held.clear();
        restoreRemap();
        XSync(display, False);
        serving = false;
    }
};

X11MouseButtonTap::X11MouseButtonTap(std::string displayName, Scheduler& mainThread, SentKeyLedger* buttonLedger,
                                     std::filesystem::path remapNote)
    : displayName_(std::move(displayName)), mainThread_(mainThread), ledger_(buttonLedger),
      remapNote_(std::move(remapNote))
{
}

X11MouseButtonTap::~X11MouseButtonTap()
{
    destroy();
}

bool X11MouseButtonTap::create(Handler handler)
{
    if (worker_) return true;
    Display* display = XOpenDisplay(displayName_.empty() ? nullptr : displayName_.c_str());
    if (!display) return false;
    int opcode = 0, firstEvent = 0, firstError = 0;
    int major = 2, minor = 2;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError)
        || XIQueryVersion(display, &major, &minor) != Success) {
        XCloseDisplay(display);
        return false;
    }
    auto worker = std::make_shared<Worker>();
    worker->display = display;
    worker->root = DefaultRootWindow(display);
    worker->xiOpcode = opcode;
    worker->ledger = ledger_;
    worker->note = remapNote_;
    if (::pipe2(worker->wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        XCloseDisplay(display);
        return false;
    }
    registerDisplay(display);

    unsigned char rawBits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(rawBits, XI_RawButtonPress);
    XISetMask(rawBits, XI_RawButtonRelease);
    unsigned char hierarchyBits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(hierarchyBits, XI_HierarchyChanged);
    XIEventMask masks[2] = {{XIAllMasterDevices, sizeof rawBits, rawBits},
                            {XIAllDevices, sizeof hierarchyBits, hierarchyBits}};
    XISelectEvents(display, worker->root, masks, 2);
    XSync(display, False);

    {
        std::lock_guard lock(worker->mutex);
        for (std::int64_t button : taken_)
            if (auto x = X11MouseButtons::toX(button)) worker->wanted.insert(*x);
        if (remap_) {
            auto from = X11MouseButtons::toX(remap_->from), to = X11MouseButtons::toX(remap_->to);
            if (from && to) worker->wantedRemap = std::make_pair(*from, *to);
        }
    }
    std::weak_ptr<Worker> weak = worker;
    worker->thread = std::thread([raw = worker.get(), this, handler = std::move(handler), weak] {
        raw->run(mainThread_, handler, weak);
    });
    worker_ = std::move(worker);
    return true;
}

void X11MouseButtonTap::destroy()
{
    if (!worker_) return;
    auto worker = std::move(worker_);
    worker_.reset();
    worker->stopped = true;
    {
        std::lock_guard lock(worker->mutex);
        worker->quit = true;
    }
    worker->poke();
    if (worker->thread.joinable()) worker->thread.join();
    unregisterDisplay(worker->display);
    XCloseDisplay(worker->display);
    ::close(worker->wake[0]);
    ::close(worker->wake[1]);
}

bool X11MouseButtonTap::exists() const
{
    return static_cast<bool>(worker_);
}

bool X11MouseButtonTap::portValid() const
{
    return worker_ && worker_->display;
}

bool X11MouseButtonTap::enabled() const
{
    return worker_ && worker_->allHeld;
}

bool X11MouseButtonTap::inRunLoop() const
{
    return worker_ && worker_->serving;
}

void X11MouseButtonTap::enable()
{
    if (!worker_) return;
    {
        std::lock_guard lock(worker_->mutex);
        worker_->retry = true;
    }
    worker_->poke();
}

void X11MouseButtonTap::setTakenButtons(std::set<std::int64_t> buttons)
{
    taken_ = std::move(buttons);
    if (!worker_) return;
    {
        std::lock_guard lock(worker_->mutex);
        worker_->wanted.clear();
        for (std::int64_t button : taken_)
            if (button != 0) // the left button is never taken
                if (auto x = X11MouseButtons::toX(button)) worker_->wanted.insert(*x);
    }
    worker_->poke();
}

void X11MouseButtonTap::setRemap(std::optional<MouseButtonRemap> remap)
{
    remap_ = remap;
    if (!worker_) return;
    {
        std::lock_guard lock(worker_->mutex);
        worker_->wantedRemap.reset();
        if (remap && remap->from != 0) {
            auto from = X11MouseButtons::toX(remap->from), to = X11MouseButtons::toX(remap->to);
            if (from && to) worker_->wantedRemap = std::make_pair(*from, *to);
        }
    }
    worker_->poke();
}

void X11MouseButtonTap::undoLeftoverRemap(const std::string& displayName, const std::filesystem::path& remapNote)
{
    const auto note = readNote(remapNote);
    std::error_code ignored;
    if (!note) {
        std::filesystem::remove(remapNote, ignored);
        return;
    }
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (!display) return; // kept for a start that can reach the display
    registerDisplay(display);
    for (int id : slavePointers(display))
        setMapEntry(display, id, note->fromX, static_cast<unsigned char>(note->fromX),
                    static_cast<unsigned char>(note->toX));
    unregisterDisplay(display);
    XCloseDisplay(display);
    std::filesystem::remove(remapNote, ignored);
}

} // namespace vorn
