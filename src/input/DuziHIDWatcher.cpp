#include "input/DuziHIDWatcher.h"

#include "base/Scheduler.h"

#include <algorithm>

namespace vorn {
namespace {

constexpr std::int64_t buttonPage = 9;
constexpr std::int64_t consumerPage = 12;
constexpr std::int64_t horizontalScroll = 0x238;
constexpr std::int64_t middleButton = 2;

bool isLeftButton(const DuziHIDSignature& s)
{
    return s.usagePage == buttonPage && s.usage == 1;
}

std::string deviceNameOf(const HidHandle& device)
{
    return device.product.empty() ? std::string("Mouse") : device.product;
}

} // namespace

template <typename F>
auto DuziHIDWatcher::whileAlive(F work)
{
    return [weak = std::weak_ptr<DuziHIDWatcher*>(self_), work = std::move(work)](auto&&... args) mutable {
        if (auto self = weak.lock()) work(std::forward<decltype(args)>(args)...);
    };
}

DuziHIDWatcher::DuziHIDWatcher(Wiring wiring)
    : wiring_(std::move(wiring)), self_(std::make_shared<DuziHIDWatcher*>(this))
{
    if (!wiring_.hidpp) wiring_.hidpp = std::make_unique<DuziIdleHIDPP>();
    wiring_.hidpp->setHandlers(
        whileAlive([this](std::int64_t control, const std::string& link, bool pressed) {
            const DuziHIDSignature signature{hidppPage, control, link};
            if (pressed) press(signature);
            else release(signature);
        }),
        whileAlive([this](std::int64_t control, const std::string& link) { lost({hidppPage, control, link}); }));
}

DuziHIDWatcher::~DuziHIDWatcher()
{
    retryTimer_.cancel();
    supervisor_.cancel();
    self_.reset();
    if (manager_) manager_->close();
}

void DuziHIDWatcher::setBindings(std::unordered_map<DuziHIDSignature, Action> bindings, SignatureHandler onRelease,
                                 SignatureHandler onLost)
{
    bindings_ = std::move(bindings);
    onRelease_ = std::move(onRelease);
    onLost_ = std::move(onLost);
    ensureWatching();
}

void DuziHIDWatcher::setObserver(SignatureHandler observer)
{
    observer_ = std::move(observer);
    ensureWatching();
}

void DuziHIDWatcher::setRecorder(SignatureHandler recorder)
{
    recorder_ = std::move(recorder);
    ensureWatching();
}

void DuziHIDWatcher::clearRecorder()
{
    recorder_ = nullptr;
    ensureWatching();
}

void DuziHIDWatcher::setRemap(const std::optional<DuziHIDSignature>& signature)
{
    if (middleHeld_) postMiddleClick(false);
    if (wiring_.storeRemap) wiring_.storeRemap(signature);
    ensureWatching();
}

std::optional<DuziHIDSignature> DuziHIDWatcher::remapSignature() const
{
    return wiring_.loadRemap ? wiring_.loadRemap() : std::nullopt;
}

bool DuziHIDWatcher::isNeeded() const
{
    return !bindings_.empty() || recorder_ || observer_ || remapSignature().has_value();
}

void DuziHIDWatcher::ensureWatching()
{
    if (!isNeeded()) {
        stop();
        return;
    }
    if (manager_) {
        updateDiversions();
        return;
    }
    openManager();
    updateDiversions();
    if (!manager_) startRetryTimer();
    startSupervisor();
}

void DuziHIDWatcher::openManager()
{
    if (isOpening_) return;
    const double now = wiring_.scheduler.now();
    if (abandonedOpens_ > 1 && now - lastOpenAt_ < pauseAfterAbandoned) return;
    if (!isPermitted_ && !wiring_.access.canReadDevices() && now - lastOpenAt_ < pauseWhileNotPermitted) return;
    lastOpenAt_ = now;
    const int generation = ++openGeneration_;
    openStartedAt_ = now;
    std::shared_ptr<HidDeviceManager> manager = wiring_.access.makeManager();
    if (!manager) return;
    isOpening_ = true;
    Scheduler& scheduler = wiring_.scheduler;
    wiring_.inBackground([manager, generation, &scheduler, weak = std::weak_ptr<DuziHIDWatcher*>(self_)] {
        const bool ok = manager->open() == HidDeviceManager::OpenResult::opened;
        scheduler.post([manager, ok, generation, weak] {
            const auto self = weak.lock();
            if (!self) {
                if (ok) manager->close(); // the watcher is gone
                return;
            }
            (*self)->opened(manager, ok, generation);
        });
    });
}

void DuziHIDWatcher::opened(const std::shared_ptr<HidDeviceManager>& manager, bool succeeded, int generation)
{
    const bool current = generation == openGeneration_;
    if (!current) abandonedOpens_ = std::max(0, abandonedOpens_ - 1);
    if (current) {
        isOpening_ = false;
        isPermitted_ = succeeded || manager_ != nullptr;
    }
    if (!succeeded) return; // the retry timer keeps trying
    if (!isNeeded() || manager_) {
        manager->close();
        return;
    }
    // Adopted even when stale: a late open is as good as a new one.
    isPermitted_ = true;
    manager_ = manager;
    HidDeviceManager::Callbacks callbacks;
    callbacks.added = whileAlive([this](const HidHandle& d) { deviceAdded(d); });
    callbacks.removed = whileAlive([this](const HidHandle& d) { deviceRemoved(d); });
    callbacks.value = whileAlive([this](const HidHandle& d, const HidInputValue& v) { inputValue(d, v); });
    callbacks.report = whileAlive([this](const HidHandle& d, std::uint8_t id, std::span<const std::uint8_t> bytes) {
        wiring_.hidpp->handleInputReport(bytes, id, d);
    });
    manager_->start(std::move(callbacks));
    retryTimer_.cancel();
    updateDiversions();
    startSupervisor();
}

void DuziHIDWatcher::startRetryTimer()
{
    if (retryTimer_.isActive()) return;
    retryTimer_ = wiring_.scheduler.repeating(retryInterval, whileAlive([this] {
        if (isNeeded() && !manager_) {
            openManager();
            if (manager_) {
                retryTimer_.cancel();
                updateDiversions();
            }
        } else {
            retryTimer_.cancel();
        }
    }));
}

void DuziHIDWatcher::startSupervisor()
{
    if (supervisor_.isActive()) return;
    fastUntil_ = wiring_.scheduler.now() + fastRescanSeconds;
    supervisorTicks_ = 0;
    supervisor_ = wiring_.scheduler.repeating(supervisorInterval, whileAlive([this] {
        ++supervisorTicks_;
        if (wiring_.scheduler.now() < fastUntil_ || supervisorTicks_ % 5 == 0) rescan();
    }));
}

void DuziHIDWatcher::rescan()
{
    if (!isNeeded()) {
        supervisor_.cancel();
        return;
    }
    const double now = wiring_.scheduler.now();
    if (!manager_) {
        if (isOpening_ && wiring_.access.canReadDevices() && now - openStartedAt_ > abandonAfter) {
            ++openGeneration_;
            ++abandonedOpens_;
            isOpening_ = false;
        }
        openManager();
        return;
    }
    const auto present = manager_->devices();
    for (const auto& device : present) {
        connections_.add(device.id, device.mouse);
        wiring_.hidpp->attach(device);
    }
    if (present.empty()) return; // nothing is pruned on an empty list
    std::vector<std::pair<std::int64_t, std::uint64_t>> gone;
    for (const auto& [mouse, handles] : connections_.handles)
        for (const auto handle : handles)
            if (std::none_of(present.begin(), present.end(), [&](const HidHandle& d) { return d.id == handle; }))
                gone.emplace_back(mouse, handle);
    for (const auto& [mouse, handle] : gone)
        if (connections_.remove(handle, mouse) == DuziConnectionRemoval::lastRemoved) loseMouse(mouse);
    wiring_.hidpp->reconcile(present);
}

void DuziHIDWatcher::deviceAdded(const HidHandle& device)
{
    connections_.add(device.id, device.mouse);
    wiring_.hidpp->attach(device);
}

void DuziHIDWatcher::deviceRemoved(const HidHandle& device)
{
    if (connections_.remove(device.id, device.mouse) == DuziConnectionRemoval::lastRemoved) loseMouse(device.mouse);
    wiring_.hidpp->deviceRemoved(device);
}

void DuziHIDWatcher::loseMouse(std::int64_t mouse)
{
    for (const auto& key : buttons_.release(mouse)) {
        const auto named = pressedAs_.find(key);
        DuziHIDSignature signature =
            named != pressedAs_.end() ? named->second : DuziHIDSignature{key.usagePage, key.usage, "Mouse"};
        if (named != pressedAs_.end()) pressedAs_.erase(named);
        lost(signature);
    }
    std::erase_if(pressedAs_, [&](const auto& entry) { return entry.first.mouse == mouse; });
}

void DuziHIDWatcher::inputValue(const HidHandle& device, const HidInputValue& value)
{
    wiring_.hidpp->noteInput(device);
    const std::int64_t page = value.usagePage;
    const std::int64_t usage = value.usage;
    if (page == hidppPage || usage < 0 || usage >= 0x10000) return;
    if (page == consumerPage && usage == horizontalScroll) return;
    if (value.length > 4) return;
    const bool buttonLike = page == buttonPage || page == consumerPage
                            || (page >= 0xFF00 && value.logicalMin >= 0 && value.logicalMax < 2);
    if (!buttonLike) return;

    const bool pressed = value.value != 0;
    const GenericButton key{device.mouse, page, usage};
    auto [merge, made] = buttons_.merges.try_emplace(key, mergeWindow);
    const auto edges = merge->second.report(pressed, device.id, wiring_.scheduler.now());
    const DuziHIDSignature signature{page, usage, deviceNameOf(device)};
    for (const auto edge : edges) {
        if (edge == DuziButtonEdge::press) {
            pressedAs_[key] = signature;
            press(signature);
        } else {
            pressedAs_.erase(key);
            release(signature);
        }
    }
}

const DuziHIDSignature* DuziHIDWatcher::bindingOf(const DuziHIDSignature& signature) const
{
    if (const auto exact = bindings_.find(signature); exact != bindings_.end()) return &exact->first;
    // A vendor control is the same control whatever name its device reports under.
    if (signature.usagePage >= 0xFF00)
        for (const auto& [bound, action] : bindings_)
            if (bound.usagePage == signature.usagePage && bound.usage == signature.usage) return &bound;
    return nullptr;
}

void DuziHIDWatcher::press(const DuziHIDSignature& signature)
{
    if (!down_.insert(signature).second || isLeftButton(signature)) return;
    if (observer_) observer_(signature);
    if (recorder_) {
        auto recorder = std::move(recorder_);
        recorder_ = nullptr;
        recorder(signature);
        ensureWatching();
        return;
    }
    const DuziHIDSignature* bound = bindingOf(signature);
    if (!bound) {
        if (remapSignature() == signature) postMiddleClick(true);
        return;
    }
    // A copy: the action may replace the bindings.
    const Action action = bindings_.at(*bound);
    if (action) action();
}

void DuziHIDWatcher::release(const DuziHIDSignature& signature)
{
    if (!down_.erase(signature) || isLeftButton(signature)) return;
    const DuziHIDSignature* bound = bindingOf(signature);
    if (!bound) {
        if (remapSignature() == signature) postMiddleClick(false);
        return;
    }
    if (onRelease_) onRelease_(DuziHIDSignature(*bound));
}

void DuziHIDWatcher::lost(const DuziHIDSignature& signature)
{
    if (!down_.erase(signature) || isLeftButton(signature)) return;
    const DuziHIDSignature* bound = bindingOf(signature);
    if (!bound) {
        if (remapSignature() == signature && middleHeld_) postMiddleClick(false);
        return;
    }
    if (onLost_) onLost_(DuziHIDSignature(*bound));
}

void DuziHIDWatcher::loseHeldButtons()
{
    buttons_.releaseAll();
    pressedAs_.clear();
    const std::vector<DuziHIDSignature> held(down_.begin(), down_.end());
    for (const auto& signature : held) lost(signature);
}

void DuziHIDWatcher::postMiddleClick(bool down)
{
    const std::int64_t button = down ? middleButton : heldButton_.value_or(middleButton);
    if (wiring_.postButton) wiring_.postButton(button, down);
    middleHeld_ = down;
    if (down) heldButton_ = middleButton;
    else heldButton_.reset();
}

void DuziHIDWatcher::updateDiversions()
{
    std::set<std::int64_t> wanted;
    for (const auto& [signature, action] : bindings_)
        if (signature.usagePage == hidppPage) wanted.insert(signature.usage);
    if (const auto remap = remapSignature(); remap && remap->usagePage == hidppPage && remap->usage == gestureControl)
        wanted.insert(gestureControl);
    wiring_.hidpp->setWanted(wanted, recorder_ || observer_);
}

void DuziHIDWatcher::recoverAfterWake()
{
    fastUntil_ = wiring_.scheduler.now() + fastRescanSeconds;
    if (isNeeded() && !manager_) openManager();
    loseHeldButtons();
    updateDiversions();
}

void DuziHIDWatcher::stop()
{
    retryTimer_.cancel();
    supervisor_.cancel();
    if (isOpening_) ++abandonedOpens_;
    ++openGeneration_;
    isOpening_ = false;
    if (middleHeld_) postMiddleClick(false);
    wiring_.hidpp->stop();
    loseHeldButtons();
    connections_.handles.clear();
    if (manager_) {
        manager_->close();
        manager_.reset();
        down_.clear();
        buttons_.merges.clear();
    }
}

void DuziHIDWatcher::askMode(bool ratchet, int tries, ModeCompletion completion)
{
    auto retryOrGiveUp = [this, ratchet, tries](ModeCompletion done) {
        if (tries - 1 > 1)
            wiring_.scheduler.postAfter(questionRetry, whileAlive([this, ratchet, tries, done]() {
                askMode(ratchet, tries - 1, done);
            }));
        else
            done(std::nullopt);
    };
    auto answer = whileAlive([retryOrGiveUp, completion](std::optional<bool> mode) {
        if (mode) completion(mode);
        else retryOrGiveUp(completion);
    });
    const bool asked = ratchet ? wiring_.hidpp->requestRatchetMode(answer) : wiring_.hidpp->requestWheelMode(answer);
    if (!asked) retryOrGiveUp(completion);
}

void DuziHIDWatcher::readRatchetMode(int tries, ModeCompletion completion)
{
    askMode(true, tries, std::move(completion));
}

void DuziHIDWatcher::readWheelMode(int tries, ModeCompletion completion)
{
    askMode(false, tries, std::move(completion));
}

void DuziHIDWatcher::gestureButtonState(int tries, std::function<void(DuziControlState)> completion)
{
    const DuziControlState state = wiring_.hidpp->controlState(gestureControl);
    if (state == DuziControlState::noLinkReady && tries > 1) {
        wiring_.scheduler.postAfter(questionRetry, whileAlive([this, tries, completion]() {
            gestureButtonState(tries - 1, completion);
        }));
        return;
    }
    completion(state);
}

} // namespace vorn
