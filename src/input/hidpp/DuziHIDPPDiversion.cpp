// The link's diversion of reprogrammable controls and the events of diverted controls.
#include "input/hidpp/DuziHIDPPLink.h"

#include <algorithm>

namespace vorn {

namespace {
constexpr std::uint8_t getReporting = 2;
constexpr std::uint8_t setReporting = 3;
// Byte 6 of a setReporting request: 0x03 (both bits) diverts, 0x02 alone gives the control back.
// In a getReporting reply only the 0x01 bit is looked at.
constexpr std::uint8_t divertValid = 0x02;
constexpr std::uint8_t divertBit = 0x01;

bool usable(const std::optional<DuziHIDPPLink::Report>& reply, std::uint16_t control)
{
    return reply && reply->size() >= 7 && (*reply)[4] == (control >> 8) && (*reply)[5] == (control & 0xFF);
}
} // namespace

// Compares the wanted set with diverted: new controls are read first and then diverted by
// reportingRead, missing ones are given up. With diverted {80, 82} and target {82, 83}, 83 is read
// and 80 leaves. Does nothing while the controls index is 0.
void DuziHIDPPLink::syncDiversion()
{
    if (featureIndex == 0 || !registered_) {
        return;
    }
    std::set<std::uint16_t> target;
    if (ready) {
        if (choice_->learning) {
            target = candidates;
        } else {
            std::ranges::set_intersection(choice_->wanted, candidates, std::inserter(target, target.end()));
        }
    } else if (!choice_->learning) {
        target = choice_->wanted; // bound controls are diverted before the control list is read
    }

    for (std::uint16_t control : target) {
        if (diverted.contains(control) || checking.contains(control) || unreadable.contains(control)) {
            continue;
        }
        // Marked before the request is queued, because a refused request runs its completion
        // inside queueLongReport; marked afterwards, the control would stay in checking and be
        // skipped by later passes.
        checking.insert(control);
        std::weak_ptr<DuziHIDPPLink> weak = weak_from_this();
        const std::uint8_t parameters[] = {std::uint8_t(control >> 8), std::uint8_t(control & 0xFF)};
        queueLongReport(featureIndex, getReporting, parameters, [weak, control](std::optional<Report> reply) {
            if (auto self = weak.lock(); self && self->registered_) {
                self->reportingRead(control, reply);
            }
        });
    }

    std::vector<std::uint16_t> leaving;
    std::ranges::set_difference(diverted, target, std::back_inserter(leaving));
    for (std::uint16_t control : leaving) {
        diverted.erase(control);
        pressed.erase(control);
        // Without its merge entry the control's release would go unreported, so a held one is
        // reported lost. isPressed is copied first because the erase invalidates the iterator.
        if (auto found = buttons_.merges.find(control); found != buttons_.merges.end()) {
            bool wasHeld = found->second.isPressed;
            buttons_.merges.erase(found);
            if (wasHeld && hooks_.buttonLost) {
                hooks_.buttonLost(control);
            }
        }
        if (own.erase(control) > 0) {
            setControlDiversion(control, false);
        }
    }
}

// Byte 6 decides whose diversion it is: with 0x00 the link diverts the control and records it in
// own, with 0x01 it only counts it as diverted.
void DuziHIDPPLink::reportingRead(std::uint16_t control, const std::optional<Report>& reply)
{
    checking.erase(control);
    if (usable(reply, control)) {
        readRetries = 0;
        diverted.insert(control);
        if (((*reply)[6] & divertBit) == 0) {
            own.insert(control);
            setControlDiversion(control, true);
        }
        // The choice may have changed while the read was under way; this pass gives the control up
        // again if it is no longer in the target.
        return syncDiversion();
    }
    // syncDiversion skips unreadable controls, so it does not ask again until the set is cleared.
    // The retry count is shared by all controls: three failing in one round use up three of the
    // ten, and one good read sets it back to 0.
    unreadable.insert(control);
    if (readRetries >= maxReadRetries) {
        return;
    }
    ++readRetries;
    later(readRetryWait, [](DuziHIDPPLink& link) {
        link.unreadable.clear();
        link.syncDiversion();
    });
}

// An unusable reply changes nothing here but checking: the control stays in diverted and no retry
// is set, unlike in reportingRead.
void DuziHIDPPLink::verifyDiversion()
{
    if (featureIndex == 0 || !registered_) {
        return;
    }
    std::vector<std::uint16_t> toCheck;
    for (std::uint16_t control : candidates) {
        if (diverted.contains(control) && !checking.contains(control)) {
            toCheck.push_back(control);
        }
    }
    for (std::uint16_t control : toCheck) {
        checking.insert(control);
        std::weak_ptr<DuziHIDPPLink> weak = weak_from_this();
        const std::uint8_t parameters[] = {std::uint8_t(control >> 8), std::uint8_t(control & 0xFF)};
        queueLongReport(featureIndex, getReporting, parameters, [weak, control](std::optional<Report> reply) {
            auto self = weak.lock();
            if (!self || !self->registered_) {
                return;
            }
            self->checking.erase(control);
            // diverted is looked at again because the control may have been given up during the
            // read. One that lost its diversion enters own even if it was first found diverted,
            // since the link now makes the diversion itself.
            if (usable(reply, control) && self->diverted.contains(control) && ((*reply)[6] & divertBit) == 0) {
                self->own.insert(control);
                self->setControlDiversion(control, true);
            }
        });
    }
}

void DuziHIDPPLink::setControlDiversion(std::uint16_t control, bool divert)
{
    if (featureIndex == 0) {
        return;
    }
    const std::uint8_t parameters[] = {std::uint8_t(control >> 8), std::uint8_t(control & 0xFF),
                                       std::uint8_t(divertValid | (divert ? divertBit : 0)), 0x00, 0x00};
    sendWithoutReply(featureIndex, setReporting, parameters);
}

// Each event lists what is held, as big-endian pairs from byte 4 up to the first zero: 00 50 00 53
// 00 00 means 0x50 and 0x53. A release shows only as a control missing from the list, which is why
// the handle's last list is kept.
void DuziHIDPPLink::handleControlsEvent(std::span<const std::uint8_t> report, std::uint64_t handle)
{
    std::set<std::uint16_t> held;
    for (std::size_t at = 4; at + 1 < report.size(); at += 2) {
        std::uint16_t control = std::uint16_t(report[at] << 8 | report[at + 1]);
        if (control == 0) {
            break;
        }
        held.insert(control);
    }
    std::set<std::uint16_t> previous = std::move(lastHeldBy_[handle]);
    lastHeldBy_[handle] = held;

    std::set<std::uint16_t> look;
    for (std::uint16_t control : held) {
        if (diverted.contains(control)) {
            look.insert(control);
        }
    }
    // A released control is absent from held, so those with a merge are looked at too; otherwise
    // their release would be missed.
    for (const auto& [control, merge] : buttons_.merges) {
        look.insert(control);
    }
    const double now = scheduler_.now();
    for (std::uint16_t control : look) {
        // A control held in both the previous and the new set has not changed: no edge, whether or
        // not other controls changed. Feeding an unchanged hold to the merge would read as a release
        // and a new press, closing and reopening a held ring.
        if (held.contains(control) && previous.contains(control)) {
            continue;
        }
        bool down = held.contains(control);
        auto [entry, made] = buttons_.merges.try_emplace(control, DuziButtonMerge<std::uint64_t>(0.4));
        for (DuziButtonEdge edge : entry->second.report(down, handle, now)) {
            if (hooks_.button) {
                hooks_.button(control, edge == DuziButtonEdge::press);
            }
        }
    }
    pressed.clear();
    for (const auto& [control, merge] : buttons_.merges) {
        if (merge.isPressed && diverted.contains(control)) {
            pressed.insert(control);
        }
    }
}

void DuziHIDPPLink::loseHeldButtons()
{
    auto held = buttons_.releaseAll();
    std::ranges::sort(held);
    for (std::uint16_t control : held) {
        if (hooks_.buttonLost) {
            hooks_.buttonLost(control);
        }
    }
    pressed.clear();
    // Forgotten so that a control still down in the next report counts as a change, not as an
    // unchanged hold.
    lastHeldBy_.clear();
}

void DuziHIDPPLink::restoreDiversions()
{
    const double now = scheduler_.now();
    bool maySend = registered_ && featureIndex != 0
                   && trust.access(featureIndex, now, collisions).kind == DuziIndexTrust::Access::Kind::allowed;
    std::set<std::uint16_t> stillOwed;
    for (std::uint16_t control : own) {
        bool given = false;
        if (maySend) {
            // Built by hand and written past the queue, so the result is known at once. Byte 3 is
            // function and id, 0x35 for id 5; byte 6 without divertBit ends the diversion.
            Report message(20, 0);
            message[0] = 0x11;
            message[1] = DuziHIDPPReply::deviceIndex;
            message[2] = featureIndex;
            message[3] = std::uint8_t(setReporting << 4 | pool_.next(now));
            message[4] = std::uint8_t(control >> 8);
            message[5] = std::uint8_t(control & 0xFF);
            message[6] = divertValid;
            given = write_(message);
        }
        if (!given) {
            stillOwed.insert(control);
        }
    }
    // What could not be given back stays owed, so the device's next link gives it back later.
    own = std::move(stillOwed);
    diverted.clear();
    pressed.clear();
    buttons_.merges.clear();
    lastHeldBy_.clear();
}

} // namespace vorn
