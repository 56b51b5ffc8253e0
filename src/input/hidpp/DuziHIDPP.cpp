#include "input/hidpp/DuziHIDPP.h"

#include <algorithm>

namespace vorn {

namespace {
// Left, right and middle button, back and forward: never diverted, the system needs them.
bool excluded(std::uint16_t control)
{
    return control == 0x50 || control == 0x51 || control == 0x52 || control == 0x53 || control == 0x56;
}
constexpr std::uint16_t ratchetFeature = 0x2110;
constexpr std::uint16_t hiResFeature = 0x2121;
} // namespace

DuziHIDPP::DuziHIDPP(Scheduler& scheduler, Defaults& defaults, DuziHIDPPNodes& nodes, WriterFactory writers)
    : scheduler_(scheduler), defaults_(defaults), nodes_(nodes), writers_(std::move(writers))
{
    if (!writers_) {
        writers_ = [](const std::string&) { return [](std::function<void()> job) { job(); }; };
    }
}

DuziHIDPP::~DuziHIDPP()
{
    ownSignalHandlers_.reset();
    *alive_ = false;
    for (auto& [key, entry] : links_) {
        entry.link->teardown();
    }
}

void DuziHIDPP::setHandlers(ControlHandler onControl, LostHandler onLost)
{
    onControl_ = std::move(onControl);
    onLost_ = std::move(onLost);
}

DuziHIDPP::Entry* DuziHIDPP::entryOf(std::int64_t key)
{
    auto found = links_.find(key);
    return found == links_.end() ? nullptr : &found->second;
}

DuziHIDPP::Entry* DuziHIDPP::entryOf(const std::shared_ptr<DuziHIDPPLink>& link)
{
    for (auto& [key, entry] : links_) {
        if (entry.link == link) {
            return &entry;
        }
    }
    return nullptr;
}

void DuziHIDPP::attach(const HidHandle& device)
{
    const std::int64_t key = keyOf(device);
    if (device.vendorID != vendorID) {
        return;
    }
    auto node = nodes_.describe(device);
    if (!node || node->maxOutputReportSize < 20) {
        return; // cannot take a long report
    }
    if (Entry* entry = entryOf(key)) {
        entry->devices[device.id] = device;
        connections_.add(device.id, key);
        return;
    }
    connections_.add(device.id, key);
    const std::string name = device.product.empty() ? "Mouse" : device.product;
    auto route = std::make_shared<Route>();
    route->primary = device;
    std::weak_ptr<bool> alive = alive_;
    auto write = [route, &nodes = nodes_](std::span<const std::uint8_t> report) {
        HidHandle primary;
        {
            std::lock_guard guard(route->lock);
            primary = route->primary;
        }
        return nodes.write(primary, report);
    };

    auto self = std::make_shared<std::weak_ptr<DuziHIDPPLink>>();
    // The hooks reach the driver only while it lives; the link holds them, the driver holds the link.
    DuziHIDPPLinkHooks hooks;
    hooks.scheduleHandshakeRetry = [this, alive, self] {
        if (auto link = self->lock(); alive.lock() && link) {
            scheduleHandshakeRetry(link);
        }
    };
    hooks.reassert = [this, alive] {
        if (alive.lock()) {
            queueReassert();
        }
    };
    hooks.button = [this, alive, name](std::uint16_t control, bool down) {
        if (alive.lock() && onControl_) {
            onControl_(control, name, down);
        }
    };
    hooks.buttonLost = [this, alive, name](std::uint16_t control) {
        if (alive.lock() && onLost_) {
            onLost_(control, name);
        }
    };
    auto link = std::make_shared<DuziHIDPPLink>(scheduler_, idPools_[key], name, node->deviceIndex, write, writers_(name),
                                                std::move(hooks), choice_);
    *self = link;
    if (auto carried = carriedOwn_.find(key); carried != carriedOwn_.end()) {
        link->own = std::move(carried->second);
        carriedOwn_.erase(carried);
    }
    Entry entry;
    entry.link = link;
    entry.transport = std::make_shared<DuziHIDPPLinkTransport>(link, scheduler_);
    entry.route = route;
    entry.devices[device.id] = device;
    entry.createdAt = scheduler_.now();
    links_[key] = std::move(entry);
    if (droppedKeys_.erase(key) > 0) {
        reconnected(key); // the device came back: it may have forgotten what we set
    }
    startHandshake(link);
    installSignalHandlers();
    startWatchdog();
}

void DuziHIDPP::installSignalHandlers()
{
    if (signalHandlersInstalled_) {
        return;
    }
    signalHandlersInstalled_ = true;
    auto restore = [this, alive = std::weak_ptr<bool>(alive_)] {
        if (const auto lives = alive.lock(); lives && *lives) {
            restoreDiversions();
        }
    };
    if (signalHook_) {
        signalHook_(std::move(restore));
    } else {
        ownSignalHandlers_ = DuziHIDPPTerminationHandlers::install(scheduler_, std::move(restore));
    }
}

void DuziHIDPP::detach(std::int64_t key)
{
    auto found = links_.find(key);
    if (found == links_.end()) {
        return;
    }
    auto link = found->second.link;
    links_.erase(found);
    droppedKeys_.insert(key);
    link->loseHeldButtons();
    link->teardown();
}

void DuziHIDPP::deviceRemoved(const HidHandle& device)
{
    const std::int64_t key = keyOf(device);
    Entry* entry = entryOf(key);
    if (!entry) {
        return;
    }
    switch (connections_.remove(device.id, key)) {
    case DuziConnectionRemoval::notRecorded:
        return;
    case DuziConnectionRemoval::removed:
        entry->devices.erase(device.id);
        if (!entry->devices.empty()) {
            std::lock_guard guard(entry->route->lock);
            if (entry->route->primary.id == device.id) {
                entry->route->primary = entry->devices.begin()->second;
            }
        }
        return;
    case DuziConnectionRemoval::lastRemoved:
        // What we diverted is still owed to the device: its next link gives it back.
        if (!entry->link->own.empty()) {
            carriedOwn_[key].insert(entry->link->own.begin(), entry->link->own.end());
        }
        return detach(key);
    }
}

void DuziHIDPP::reconcile(const std::vector<HidHandle>& present)
{
    reconcileHandles(present);
    healthCheck(present);
}

void DuziHIDPP::reconcileHandles(const std::vector<HidHandle>& present)
{
    std::set<std::uint64_t> here;
    for (const auto& handle : present) {
        here.insert(handle.id);
    }
    std::vector<std::int64_t> keys;
    for (const auto& [key, entry] : links_) {
        keys.push_back(key);
    }
    for (std::int64_t key : keys) {
        Entry* entry = entryOf(key);
        if (!entry) {
            continue;
        }
        std::vector<HidHandle> gone;
        for (const auto& [id, handle] : entry->devices) {
            if (!here.contains(id)) {
                gone.push_back(handle);
            }
        }
        for (const auto& handle : gone) {
            if (entryOf(key)) {
                deviceRemoved(handle);
            }
        }
    }
}

void DuziHIDPP::noteInput(const HidHandle& device)
{
    const double now = scheduler_.now();
    if (now - lastAttachTry_ > 1) {
        lastAttachTry_ = now;
        if (!entryOf(keyOf(device))) {
            attach(device);
            return;
        }
    }
    if (links_.empty() || now - lastKick_ <= 0.25) {
        return;
    }
    auto healthy = [](const Entry& e) { return e.link->ready && e.link->failures <= 0 && !e.link->needsReassertOnReply; };
    bool someNeedAttention = std::ranges::any_of(links_, [&](const auto& item) {
        return !item.second.unsupported && !healthy(item.second);
    });
    if (!someNeedAttention) {
        return;
    }
    lastKick_ = now;
    Entry* entry = entryOf(keyOf(device));
    if (!entry || entry->unsupported || healthy(*entry) || entry->link->hasWork()) {
        return;
    }
    if (entry->link->ready) {
        const std::uint8_t ping[] = {0x1B, 0x04};
        entry->link->sendWithoutReply(0, 0, ping);
    } else {
        entry->link->attempts = 0;
        startHandshake(entry->link);
    }
}

void DuziHIDPP::handleInputReport(std::span<const std::uint8_t> bytes, std::uint8_t reportID, const HidHandle& device)
{
    Entry* entry = entryOf(keyOf(device));
    if (!entry) {
        return;
    }
    auto link = entry->link; // the report may drop the link
    // The receiver's connection notice (HID++ 1.0, sub-id 0x41) with the link up: a reconnect.
    std::size_t at = !bytes.empty() && bytes[0] == reportID ? 1 : 0;
    if (reportID == 0x10 && bytes.size() >= at + 4 && bytes[at + 1] == 0x41 && (bytes[at + 3] & 0x40) == 0
        && (bytes[at] == link->ownIndex() || bytes[at] == DuziHIDPPReply::deviceIndex)) {
        reconnected(keyOf(device));
    }
    link->handleInputReport(bytes, reportID, device.id);
}

bool DuziHIDPP::current(const std::shared_ptr<DuziHIDPPLink>& link, int token) const
{
    return link->registered() && link->handshakeToken == token;
}

void DuziHIDPP::startHandshake(std::shared_ptr<DuziHIDPPLink> link)
{
    Entry* entry = entryOf(link);
    if (!entry || !link->registered()) {
        return;
    }
    const double now = scheduler_.now();
    if (!link->collisionBackoff.mayStart(now)) {
        if (!entry->deferredStartScheduled) {
            entry->deferredStartScheduled = true;
            int token = link->handshakeToken;
            std::weak_ptr<bool> alive = alive_;
            std::weak_ptr<DuziHIDPPLink> weak = link;
            scheduler_.postAfter(std::max(link->collisionBackoff.notBefore - now, 0.001), [this, alive, weak, token] {
                auto self = weak.lock();
                if (!alive.lock() || !self) {
                    return;
                }
                if (Entry* e = entryOf(self)) {
                    e->deferredStartScheduled = false;
                    if (!self->ready && self->handshakeToken == token) {
                        startHandshake(self);
                    }
                }
            });
        }
        return;
    }
    const int token = ++link->handshakeToken;
    link->featureIndex = 0;
    link->candidates.clear();
    link->wheel->reset();
    link->hiRes->reset();
    link->wheelIndex = 0;
    link->hiResIndex = 0;
    std::weak_ptr<bool> alive = alive_;
    DuziFeatureConfirmation::confirm(controlsFeature, entry->transport, [this, alive, link, token](DuziFeatureResult result) {
        if (alive.lock() && current(link, token)) {
            afterControlsFeature(link, token, std::move(result));
        }
    });
}

void DuziHIDPP::afterControlsFeature(std::shared_ptr<DuziHIDPPLink> link, int token, DuziFeatureResult result)
{
    if (result.kind == DuziFeatureResult::Kind::unconfirmed) {
        link->collisionBackoff.record(result.reason, scheduler_.now());
        return scheduleHandshakeRetry(link);
    }
    const bool present = result.kind == DuziFeatureResult::Kind::present;
    if (present) {
        link->featureIndex = result.index;
        link->syncDiversion(); // bound controls are diverted before the controls are listed
    }
    if (link->wheel->asking()) {
        return afterWheel(link, token, present);
    }
    Entry* entry = entryOf(link);
    std::weak_ptr<bool> alive = alive_;
    link->wheel->attempt(entry->transport, [this, alive, link, token, present](DuziFeatureResult) {
        if (alive.lock() && current(link, token)) {
            afterWheel(link, token, present);
        }
    });
}

void DuziHIDPP::afterWheel(std::shared_ptr<DuziHIDPPLink> link, int token, bool controlsPresent)
{
    link->wheelIndex = link->wheel->index();
    applyRatchet(*link);
    if (link->hiRes->asking()) {
        return afterHiRes(link, token, controlsPresent);
    }
    Entry* entry = entryOf(link);
    std::weak_ptr<bool> alive = alive_;
    link->hiRes->attempt(entry->transport, [this, alive, link, token, controlsPresent](DuziFeatureResult) {
        if (alive.lock() && current(link, token)) {
            afterHiRes(link, token, controlsPresent);
        }
    });
}

void DuziHIDPP::afterHiRes(std::shared_ptr<DuziHIDPPLink> link, int token, bool controlsPresent)
{
    link->hiResIndex = link->hiRes->index();
    applySmoothScrolling(*link);
    if (!controlsPresent) {
        if (Entry* entry = entryOf(link)) {
            entry->unsupported = true; // the wheels stay usable; nothing can be diverted
        }
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    link->queueLongReport(link->featureIndex, 0, {}, [this, alive, link, token](std::optional<DuziHIDPPLink::Report> reply) {
        if (!alive.lock() || !current(link, token)) {
            return;
        }
        if (!reply) {
            return scheduleHandshakeRetry(link);
        }
        enumerate(link, token, (*reply)[4], 0);
    });
}

void DuziHIDPP::enumerate(std::shared_ptr<DuziHIDPPLink> link, int token, int count, int n)
{
    if (n >= count) {
        link->ready = true;
        link->attempts = 0;
        if (Entry* entry = entryOf(link)) {
            entry->readyAt = scheduler_.now();
        }
        link->verifyDiversion();
        link->syncDiversion();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    const std::uint8_t parameters[] = {std::uint8_t(n)};
    link->queueLongReport(link->featureIndex, 1, parameters,
                          [this, alive, link, token, count, n](std::optional<DuziHIDPPLink::Report> reply) {
        if (!alive.lock() || !current(link, token)) {
            return;
        }
        // A short reply holds no flags byte: no answer.
        if (!reply || reply->size() < 9) {
            if (link->attempts < maxHandshakeRetries) {
                return scheduleHandshakeRetry(link);
            }
            return enumerate(link, token, count, n + 1);
        }
        const std::uint8_t flags = (*reply)[8];
        const std::uint16_t control = std::uint16_t((*reply)[4] << 8 | (*reply)[5]);
        if ((flags & 0xA0) == 0x20 && !excluded(control)) {
            link->candidates.insert(control);
        }
        enumerate(link, token, count, n + 1);
    });
}

void DuziHIDPP::scheduleHandshakeRetry(std::shared_ptr<DuziHIDPPLink> link)
{
    if (link->ready || link->attempts >= maxHandshakeRetries) {
        return;
    }
    const double wait = DuziRetrySchedule::delay(link->attempts);
    ++link->attempts;
    const int token = link->handshakeToken;
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<DuziHIDPPLink> weak = link;
    const double delay = std::max(wait, link->collisionBackoff.notBefore - scheduler_.now());
    scheduler_.postAfter(delay, [this, alive, weak, token] {
        auto self = weak.lock();
        if (alive.lock() && self && self->registered() && !self->ready && self->handshakeToken == token) {
            startHandshake(self);
        }
    });
}

void DuziHIDPP::applyRatchet(DuziHIDPPLink& link)
{
    auto ratchet = defaults_.boolean(ratchetKey);
    if (link.wheelIndex == 0 || !ratchet) {
        return;
    }
    const std::uint8_t parameters[] = {std::uint8_t(*ratchet ? 2 : 1), 0x00, 0x00};
    link.sendWithoutReply(link.wheelIndex, 1, parameters);
}

void DuziHIDPP::applySmoothScrolling(DuziHIDPPLink& link)
{
    auto smooth = defaults_.boolean(smoothKey);
    if (link.hiResIndex == 0 || !smooth) {
        return;
    }
    const std::uint8_t index = link.hiResIndex;
    std::weak_ptr<DuziHIDPPLink> weak = link.weak_from_this();
    std::weak_ptr<bool> alive = alive_;
    link.queueLongReport(index, 1, {}, [this, alive, weak, index, on = *smooth](std::optional<DuziHIDPPLink::Report> answer) {
        if (alive.lock()) {
            setHiResMode(weak, answer, index, on);
        }
    });
}

void DuziHIDPP::setHiResMode(const std::weak_ptr<DuziHIDPPLink>& weak, const std::optional<DuziHIDPPLink::Report>& answer,
                             std::uint8_t index, bool on)
{
    auto link = weak.lock();
    if (!link || !link->registered() || !answer || answer->size() < 5 || index == 0 || link->hiResIndex != index) {
        return;
    }
    const std::uint8_t mode = (*answer)[4];
    const std::uint8_t parameters[] = {std::uint8_t(on ? (mode | 0x02) : (mode & 0xFD))};
    link->sendWithoutReply(index, 2, parameters);
}

void DuziHIDPP::setSmoothScrolling(bool on)
{
    (void)defaults_.setBool(smoothKey, on);
    for (auto& [key, entry] : links_) {
        auto& link = *entry.link;
        if (link.hiResIndex == 0) {
            continue;
        }
        if (!link.trust.epoch(link.hiResIndex)) {
            ++link.purged;
            continue;
        }
        const std::uint8_t index = link.hiResIndex;
        std::weak_ptr<DuziHIDPPLink> weak = entry.link;
        std::weak_ptr<bool> alive = alive_;
        link.queueLongReport(index, 1, {}, [this, alive, weak, index, on](std::optional<DuziHIDPPLink::Report> answer) {
            if (alive.lock()) {
                setHiResMode(weak, answer, index, on);
            }
        });
    }
}

void DuziHIDPP::writeRatchet(bool ratchet)
{
    const std::uint8_t parameters[] = {std::uint8_t(ratchet ? 2 : 1), 0x00, 0x00};
    for (auto& [key, entry] : links_) {
        if (entry.link->wheelIndex != 0) {
            entry.link->sendWithoutReply(entry.link->wheelIndex, 1, parameters);
        }
    }
}

bool DuziHIDPP::readMode(std::uint8_t DuziHIDPPLink::*index, std::uint8_t function, ModeAnswer answer,
                         std::function<bool(std::uint8_t)> decode)
{
    for (auto& [key, entry] : links_) {
        std::uint8_t at = (*entry.link).*index;
        if (at == 0) {
            continue;
        }
        entry.link->queueLongReport(at, function, {}, [answer, decode](std::optional<DuziHIDPPLink::Report> reply) {
            if (!answer) {
                return;
            }
            if (!reply || reply->size() < 5) {
                return answer(std::nullopt);
            }
            answer(decode((*reply)[4]));
        });
        return true;
    }
    return false;
}

bool DuziHIDPP::requestRatchetMode(ModeAnswer answer)
{
    return readMode(&DuziHIDPPLink::wheelIndex, 0, std::move(answer), [](std::uint8_t mode) { return mode == 2; });
}

bool DuziHIDPP::requestWheelMode(ModeAnswer answer)
{
    return readMode(&DuziHIDPPLink::hiResIndex, 1, std::move(answer), [](std::uint8_t mode) { return (mode & 0x02) != 0; });
}

void DuziHIDPP::setWanted(const std::set<std::int64_t>& controls, bool learning)
{
    auto choice = std::make_shared<DuziHIDPPLink::DiversionChoice>();
    for (std::int64_t control : controls) {
        if (control > 0 && control <= 0xFFFF) {
            choice->wanted.insert(std::uint16_t(control));
        }
    }
    choice->learning = learning;
    *choice_ = *choice; // the links share the one choice
    for (auto& [key, entry] : links_) {
        entry.link->clearUnreadable();
        if (entry.link->ready || entry.link->featureIndex != 0) {
            entry.link->syncDiversion();
        }
    }
}

void DuziHIDPP::wake()
{
    lastWakeAt_ = scheduler_.now();
    loseHeldButtons();
    for (auto& [key, entry] : links_) {
        entry.link->needsReassertOnReply = true;
    }
    kickAfterWake(0, ++wakeGeneration_);
}

void DuziHIDPP::reconnected(std::int64_t key)
{
    Entry* entry = entryOf(key);
    if (!entry) {
        return;
    }
    entry->link->needsReassertOnReply = true;
    // The re-assertion waits until the kernel driver has re-applied its own settings.
    lastReassertAt_ = std::max(lastReassertAt_, scheduler_.now() + reconnectGrace - reassertSpacing);
    kickAfterWake(0, ++wakeGeneration_);
}

void DuziHIDPP::kickAfterWake(int attempt, int generation)
{
    if (generation != wakeGeneration_ || attempt >= wakeKicks) {
        return;
    }
    bool busy = false;
    for (auto& [key, entry] : links_) {
        auto& link = *entry.link;
        if (entry.unsupported) {
            continue;
        }
        if (link.ready) {
            if (!link.needsReassertOnReply) {
                continue;
            }
            busy = true;
            if (!link.hasWork()) {
                const std::uint8_t ping[] = {0x1B, 0x04};
                link.sendWithoutReply(0, 0, ping);
            }
        } else if (!link.hasWork()) {
            link.attempts = 0;
            startHandshake(entry.link);
            busy = true;
        }
    }
    if (busy) {
        std::weak_ptr<bool> alive = alive_;
        scheduler_.postAfter(DuziRetrySchedule::delay(attempt), [this, alive, attempt, generation] {
            if (alive.lock()) {
                kickAfterWake(attempt + 1, generation);
            }
        });
    }
}

void DuziHIDPP::queueReassert(double atLeast)
{
    if (reassertQueued_) {
        return;
    }
    reassertQueued_ = true;
    std::weak_ptr<bool> alive = alive_;
    const double wait = std::max(lastReassertAt_ + reassertSpacing - scheduler_.now(), atLeast);
    scheduler_.postAfter(wait, [this, alive] {
        if (!alive.lock()) {
            return;
        }
        reassertQueued_ = false;
        lastReassertAt_ = scheduler_.now();
        reassert();
    });
}

void DuziHIDPP::reassert()
{
    for (auto& [key, entry] : links_) {
        auto link = entry.link;
        if (entry.unsupported) {
            continue;
        }
        applyRatchet(*link);
        applySmoothScrolling(*link);
        link->checking.clear();
        link->clearUnreadable();
        link->readRetries = 0;
        if (link->ready) {
            link->verifyDiversion();
            link->syncDiversion();
        } else if (!link->hasWork()) {
            link->attempts = 0;
            startHandshake(link);
        }
    }
}

void DuziHIDPP::startWatchdog()
{
    if (watchdog_.isActive()) {
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    watchdog_ = scheduler_.repeating(watchdogPeriod, [this, alive] {
        if (alive.lock()) {
            watchdogTick();
        }
    });
}

void DuziHIDPP::watchdogTick()
{
    const double now = scheduler_.now();
    std::vector<std::shared_ptr<DuziHIDPPLink>> all = links();
    for (const auto& link : all) {
        Entry* entry = entryOf(link);
        if (!entry) {
            continue;
        }
        if (link->collisionBackoff.failures > 0 && link->ready
            && now - std::max(entry->readyAt, link->lastContradictionAt) > backoffForgiveness) {
            link->collisionBackoff.clear();
        }
        if (!link->ready) {
            if (!link->hasWork()) {
                link->attempts = 0;
                startHandshake(link);
            }
            continue;
        }
        std::weak_ptr<bool> alive = alive_;
        std::weak_ptr<DuziHIDPPLink> weak = link;
        link->wheel->tick(entry->transport, !link->hasWork(), [this, alive, weak](DuziFeatureResult result) {
            auto self = weak.lock();
            if (alive.lock() && self && result.kind == DuziFeatureResult::Kind::present) {
                self->wheelIndex = result.index;
                applyRatchet(*self);
            }
        });
        link->hiRes->tick(entry->transport, !link->hasWork() && !link->wheel->asking(), [this, alive, weak](DuziFeatureResult result) {
            auto self = weak.lock();
            if (alive.lock() && self && result.kind == DuziFeatureResult::Kind::present) {
                self->hiResIndex = result.index;
                applySmoothScrolling(*self);
            }
        });
        if (auto ratchet = defaults_.boolean(ratchetKey); ratchet && link->wheelIndex != 0) {
            link->queueLongReport(link->wheelIndex, 0, {}, [this, alive, weak, want = *ratchet](std::optional<DuziHIDPPLink::Report> r) {
                auto self = weak.lock();
                if (alive.lock() && self && r && r->size() >= 5 && ((*r)[4] == 2) != want) {
                    applyRatchet(*self);
                }
            });
        }
        if (auto smooth = defaults_.boolean(smoothKey); smooth && link->hiResIndex != 0) {
            link->queueLongReport(link->hiResIndex, 1, {}, [this, alive, weak, want = *smooth](std::optional<DuziHIDPPLink::Report> r) {
                auto self = weak.lock();
                if (alive.lock() && self && r && r->size() >= 5 && (((*r)[4] & 0x02) != 0) != want) {
                    applySmoothScrolling(*self);
                }
            });
        }
        if (link->checking.empty()) {
            link->clearUnreadable();
            link->readRetries = 0;
            link->verifyDiversion();
            link->syncDiversion();
        }
    }
}

void DuziHIDPP::healthCheck(const std::vector<HidHandle>& present)
{
    const double now = scheduler_.now();
    std::vector<std::int64_t> keys;
    for (const auto& [key, entry] : links_) {
        keys.push_back(key);
    }
    for (std::int64_t key : keys) {
        Entry* entry = entryOf(key);
        if (!entry) {
            continue;
        }
        auto& link = *entry->link;
        if (link.ready) {
            rebuildCount_.erase(key);
        }
        const int rebuilds = rebuildCount_.contains(key) ? rebuildCount_[key] : 0;
        auto verdict = DuziLinkHealth::verdict(link.ready, entry->unsupported, entry->createdAt, link.failures,
                                               link.lastReplyAt, lastWakeAt_, rebuilds, now);
        if (verdict == DuziLinkHealth::Verdict::rebuild) {
            if (!link.ready) {
                rebuildCount_[key] = rebuilds + 1;
            }
            rebuild(key, present);
        }
    }
}

void DuziHIDPP::rebuild(std::int64_t key, const std::vector<HidHandle>& present)
{
    Entry* entry = entryOf(key);
    if (!entry) {
        return;
    }
    if (!entry->link->own.empty()) {
        carriedOwn_[key].insert(entry->link->own.begin(), entry->link->own.end());
    }
    HidHandle formerPrimary;
    {
        std::lock_guard guard(entry->route->lock);
        formerPrimary = entry->route->primary;
    }
    for (const auto& [id, handle] : entry->devices) {
        connections_.remove(id, key);
    }
    detach(key);
    droppedKeys_.erase(key); // a rebuild is not a reconnect
    // Another handle first, so the new link writes through a different one when it can.
    for (const auto& handle : present) {
        if (keyOf(handle) == key && handle.id != formerPrimary.id) {
            attach(handle);
        }
    }
    for (const auto& handle : present) {
        if (keyOf(handle) == key && handle.id == formerPrimary.id) {
            attach(handle);
        }
    }
}

void DuziHIDPP::loseHeldButtons()
{
    for (auto& [key, entry] : links_) {
        entry.link->loseHeldButtons();
    }
}

DuziControlState DuziHIDPP::controlState(std::int64_t control) const
{
    bool anyReady = false;
    for (const auto& [key, entry] : links_) {
        if (entry.link->ready) {
            anyReady = true;
            if (control > 0 && control <= 0xFFFF && entry.link->offers(std::uint16_t(control))) {
                return DuziControlState::offered;
            }
        }
    }
    return anyReady ? DuziControlState::notOffered : DuziControlState::noLinkReady;
}

void DuziHIDPP::stop()
{
    watchdog_.cancel();
    watchdog_ = {};
    for (auto& [key, entry] : links_) {
        entry.link->loseHeldButtons();
    }
    restoreDiversions();
    for (auto& [key, entry] : links_) {
        // A link that could not give its diversions back still owes them: the next link pays.
        if (!entry.link->own.empty()) {
            carriedOwn_[key].insert(entry.link->own.begin(), entry.link->own.end());
        }
    }
    auto dropped = std::move(links_);
    links_.clear();
    for (auto& [key, entry] : dropped) {
        entry.link->teardown();
    }
    connections_.handles.clear();
}

void DuziHIDPP::restoreDiversions()
{
    for (auto& [key, entry] : links_) {
        entry.link->restoreDiversions();
    }
}

std::vector<std::shared_ptr<DuziHIDPPLink>> DuziHIDPP::links() const
{
    std::vector<std::shared_ptr<DuziHIDPPLink>> all;
    for (const auto& [key, entry] : links_) {
        all.push_back(entry.link);
    }
    return all;
}

std::set<std::uint16_t> DuziHIDPP::carriedOwn(std::int64_t key) const
{
    auto found = carriedOwn_.find(key);
    return found == carriedOwn_.end() ? std::set<std::uint16_t>{} : found->second;
}

} // namespace vorn
