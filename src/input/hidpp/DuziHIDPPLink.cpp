/*
 * Carries requests to the device one at a time and brings each to its single end. queueLongReport
 * stamps a request with the epoch of its feature index, and pump picks the first one whose index
 * has settled and hands its write to the writer. An incoming report, a time-out or a failed write
 * ends the flight, and pump runs again. flightToken_ ties write results and timers to their
 * flight, so late ones are ignored. The WriteStamp, under its lock, settles whether a write can
 * still be stopped. Completions run after the queue and flight are in order, because they may
 * queue another request.
 */
#include "input/hidpp/DuziHIDPPLink.h"

#include <algorithm>

namespace vorn {

// Must be owned by a shared_ptr: timers and write results reach the link through weak_from_this
// and are dropped without an owner. A null choice becomes an empty one, so choice_ can be
// dereferenced unchecked.
DuziHIDPPLink::DuziHIDPPLink(Scheduler& scheduler, DuziSoftwareIDPool& pool, std::string name, std::uint8_t ownIndex,
                             ReportWrite write, Writer writer, Hooks hooks, std::shared_ptr<const DiversionChoice> choice)
    : lastReplyAt(scheduler.now()), scheduler_(scheduler), pool_(pool), name_(std::move(name)), ownIndex_(ownIndex),
      write_(std::move(write)), writer_(std::move(writer)), hooks_(std::move(hooks)),
      choice_(choice ? std::move(choice) : std::make_shared<DiversionChoice>())
{
    auto clock = [&scheduler] { return scheduler.now(); };
    wheel = DuziFeaturePursuit::make(0x2110, clock);
    hiRes = DuziFeaturePursuit::make(0x2121, clock);
}

// Byte 3 joins function and software id: function 2 with id 5 gives 0x25. Parameters past the
// sixteenth are cut off, unused bytes stay 0. A refusal runs done inside this call, so callers
// must have their state ready before it.
void DuziHIDPPLink::queueLongReport(std::uint8_t feature, std::uint8_t function, std::span<const std::uint8_t> parameters,
                                    Done done)
{
    auto refuse = [&done] {
        if (done) {
            done(std::nullopt);
        }
    };
    if (!registered_) {
        return refuse();
    }
    const double now = scheduler_.now();
    Report message(20, 0);
    message[0] = 0x11;
    message[1] = DuziHIDPPReply::deviceIndex;
    message[2] = feature;
    message[3] = std::uint8_t((function & 0x0F) << 4 | pool_.next(now));
    std::copy_n(parameters.begin(), std::min<std::size_t>(parameters.size(), 16), message.begin() + 4);

    std::optional<int> epoch;
    if (feature != 0) {
        epoch = trust.epoch(feature);
        if (!epoch) {
            ++purged;
            return refuse();
        }
    }
    queue_.push_back({std::move(message), std::move(done), epoch});
    pump();
}

void DuziHIDPPLink::pump()
{
    if (!registered_ || inFlight_ || queue_.empty()) {
        return;
    }
    const double now = scheduler_.now();
    std::vector<Done> stale;
    std::optional<std::size_t> sendable;
    std::optional<double> earliestSettle;
    // The walk covers the whole queue: stale requests go, unsettled ones are passed over, and a
    // settled one behind them may overtake. Once sendable is set, erasures happen only behind it,
    // so the position stays right.
    for (std::size_t i = 0; i < queue_.size();) {
        const Queued& request = queue_[i];
        const std::uint8_t feature = request.message[2];
        if (feature != 0) {
            auto found = trust.stamps.find(feature);
            // A request queued under order 4 is dropped when the index has since been stamped
            // again as 7: it was made for the earlier stamp. Index 0 needs no trust and skips this
            // test.
            if (found == trust.stamps.end() || (request.epoch && *request.epoch != found->second.order)) {
                ++purged;
                stale.push_back(std::move(queue_[i].done));
                queue_.erase(queue_.begin() + std::ptrdiff_t(i));
                continue;
            }
            double settled = found->second.at + DuziIndexTrust::settle;
            if (now < settled) {
                earliestSettle = std::min(earliestSettle.value_or(settled), settled);
                ++i;
                continue;
            }
        }
        if (!sendable) {
            sendable = i;
        }
        ++i;
    }

    // Only needed when nothing can go out, since a flight pumps again at its end. One timer at a
    // time is enough; 0.0002 s left is raised to minimumWait, 0.001 s.
    if (!sendable && earliestSettle && !pumpScheduled_) {
        pumpScheduled_ = true;
        later(std::max(*earliestSettle - now, minimumWait), [](DuziHIDPPLink& link) {
            link.pumpScheduled_ = false;
            link.pump();
        });
    }
    if (sendable) {
        Queued request = std::move(queue_[*sendable]);
        queue_.erase(queue_.begin() + std::ptrdiff_t(*sendable));
        const std::uint64_t token = ++flightToken_;
        InFlight flight{request.message[2], request.message[3], std::move(request.done), {}};
        later(hardTimeout, [token](DuziHIDPPLink& link) { link.hardTimedOut(token); }, &flight.timeout);
        inFlight_ = std::move(flight);
        inFlightRevoked_ = false;
        sentAt_ = now;
        // A fresh stamp per request: an older job still waiting on the writer keeps its own
        // cancelled stamp and cannot be revived.
        stamp_ = std::make_shared<WriteStamp>();

        std::weak_ptr<DuziHIDPPLink> weak = weak_from_this();
        // The job owns copies of the write function and the message and holds the link weakly, so
        // the link may go away during a write. The scheduler is held by reference and must outlive
        // the job.
        writer_([weak, stamp = stamp_, write = write_, message = std::move(request.message), token, &scheduler = scheduler_] {
            {
                double started = scheduler.now();
                std::lock_guard guard(stamp->lock);
                if (stamp->cancelled) {
                    return;
                }
                stamp->started = started;
            }
            bool ok = write(message);
            scheduler.post([weak, token, ok] {
                if (auto self = weak.lock(); self && self->registered_) {
                    self->writeFinished(token, ok);
                }
            });
        });
    }
    // Run last, as a completion may queue a request and enter pump again.
    for (auto& done : stale) {
        if (done) {
            done(std::nullopt);
        }
    }
}

// The soft time-out starts when the write has ended, so waiting on the writer is not held against
// the device. A failed write quarantines no id, and an answer that came before this result has
// already ended the flight.
void DuziHIDPPLink::writeFinished(std::uint64_t token, bool ok)
{
    if (!inFlight_ || flightToken_ != token) {
        return;
    }
    if (!ok) {
        return finish(std::nullopt, false);
    }
    softTimeout_.cancel();
    later(rtt.timeout(), [token](DuziHIDPPLink& link) { link.softTimedOut(token); }, &softTimeout_);
}

void DuziHIDPPLink::softTimedOut(std::uint64_t token)
{
    if (inFlight_ && flightToken_ == token) {
        finish(std::nullopt, true);
    }
}

// Covers a write that does not return or does not start. Under the lock, a started write has its
// id quarantined because an answer may still come; one not started is cancelled and its id is not
// quarantined.
void DuziHIDPPLink::hardTimedOut(std::uint64_t token)
{
    if (!inFlight_ || flightToken_ != token) {
        return;
    }
    bool quarantine = false;
    {
        std::lock_guard guard(stamp_->lock);
        quarantine = stamp_->started > 0 && !stamp_->cancelled;
        if (!quarantine) {
            stamp_->cancelled = true; // a write still waiting on the writer is skipped
        }
    }
    finish(std::nullopt, quarantine);
}

void DuziHIDPPLink::noteReply(double now)
{
    bool hadFailures = failures > 0;
    double start;
    {
        // Measured from the start of the write, or from sentAt_ if the writer has not stamped it.
        // A reply after 3.5 s is observed as sampleCap, 2 s.
        std::lock_guard guard(stamp_->lock);
        start = stamp_->started > 0 ? stamp_->started : sentAt_;
    }
    rtt.observe(std::min(now - start, sampleCap));
    failures = 0;
    lastReplyAt = now;
    if (ready && (hadFailures || needsReassertOnReply)) {
        needsReassertOnReply = false;
        if (hooks_.reassert) {
            hooks_.reassert();
        }
    }
}

// The flight is moved out and reset before its completion runs, so the completion can queue and
// send the next request. quarantine matters only without a reply.
void DuziHIDPPLink::finish(std::optional<Report> reply, bool quarantine)
{
    if (!inFlight_) {
        return;
    }
    InFlight flight = std::move(*inFlight_);
    inFlight_.reset();
    flight.timeout.cancel();
    {
        std::lock_guard guard(stamp_->lock);
        stamp_->cancelled = true;
    }
    softTimeout_.cancel();
    softTimeout_ = {};

    const double now = scheduler_.now();
    if (reply) {
        twins.record(*reply, now);
        noteReply(now);
    } else {
        rtt.timedOut();
        ++failures;
        if (quarantine && (flight.functionAndID & 0x0F) != 0) {
            pool_.timedOut(flight.functionAndID & 0x0F, now);
        }
    }
    // A revoked flight still counts for the round trip and the failure count, but its completion
    // gets nothing. The flag is cleared first because the completion may start a new flight.
    bool revoked = inFlightRevoked_;
    inFlightRevoked_ = false;
    if (flight.done) {
        flight.done(revoked ? std::nullopt : std::move(reply));
    }
    pump();
}

void DuziHIDPPLink::handleInputReport(std::span<const std::uint8_t> bytes, std::uint8_t reportID, std::uint64_t handle)
{
    if (bytes.empty() || bytes.size() > 64) {
        return;
    }
    Report report;
    report.reserve(bytes.size() + 1);
    // Reports arrive with or without their id in front: FF 05 under id 0x11 becomes 11 FF 05,
    // while 11 FF 05 stays as it is.
    if (bytes[0] != reportID) {
        report.push_back(reportID);
    }
    report.insert(report.end(), bytes.begin(), bytes.end());
    // The mask lets through ids 0x10 and 0x11 only. With ownIndex_ 2, device indexes 0xFF and 2
    // pass and 3 is ignored.
    if (report.size() < 7 || (report[0] & 0xFE) != 0x10
        || (report[1] != DuziHIDPPReply::deviceIndex && report[1] != ownIndex_)) {
        return;
    }
    const double now = scheduler_.now();
    // The same report through two handles of one device a moment apart is one report.
    if (lastReport_ && lastReport_->bytes == report && lastReport_->handle != handle && now - lastReport_->at < duplicateWindow) {
        lastReport_.reset();
        ++duplicates;
        return;
    }
    lastReport_ = LastReport{report, now, handle};

    if (inFlight_) {
        switch (DuziHIDPPReply::classify(report, inFlight_->feature, inFlight_->functionAndID, ownIndex_)) {
        case DuziHIDPPReply::Kind::answer:
            return finish(std::move(report), true);
        // Ends the flight much as finish does, but a refusal proves the device answered: no
        // failure is counted, and the report is not recorded in twins.
        case DuziHIDPPReply::Kind::refusal: {
            InFlight flight = std::move(*inFlight_);
            inFlight_.reset();
            flight.timeout.cancel();
            {
                std::lock_guard guard(stamp_->lock);
                stamp_->cancelled = true;
            }
            softTimeout_.cancel();
            softTimeout_ = {};
            noteReply(now); // the device is alive
            inFlightRevoked_ = false;
            if (flight.done) {
                flight.done(std::nullopt);
            }
            return pump();
        }
        case DuziHIDPPReply::Kind::other:
            break;
        }
    }
    if (auto conflict = twins.conflict(report, now)) {
        noteContradiction(*conflict);
        if (hooks_.contradiction) {
            hooks_.contradiction(*conflict);
        }
        // The hook may have torn the link down.
        if (!registered_) {
            return;
        }
    }
    if (ready && featureIndex != 0 && report[2] == featureIndex && report[3] == 0) {
        handleControlsEvent(report, handle);
    }
}

std::optional<std::uint8_t> DuziHIDPPLink::inFlightFeature() const
{
    return inFlight_ ? std::optional<std::uint8_t>(inFlight_->feature) : std::nullopt;
}

void DuziHIDPPLink::purgeStale()
{
    if (!inFlight_) {
        return pump(); // the pump drops stale requests on its walk
    }
    std::vector<Done> stale;
    std::erase_if(queue_, [&](Queued& request) {
        std::uint8_t feature = request.message[2];
        if (feature == 0) {
            return false;
        }
        auto found = trust.stamps.find(feature);
        if (found != trust.stamps.end() && (!request.epoch || *request.epoch == found->second.order)) {
            return false;
        }
        ++purged;
        stale.push_back(std::move(request.done));
        return true;
    });
    for (auto& done : stale) {
        if (done) {
            done(std::nullopt);
        }
    }
}

// Trust goes first, then queued requests, the flight and the indexes, and last the dropped
// completions, which thus see the link's new state. trust.revoke may name further indexes, and
// these are withdrawn too.
void DuziHIDPPLink::revoke(std::vector<std::uint8_t> indexes, bool collision, bool trustAlreadyRemoved)
{
    std::set<std::uint8_t> revoked(indexes.begin(), indexes.end());
    if (!trustAlreadyRemoved) {
        for (std::uint8_t index : indexes) {
            for (std::uint8_t also : trust.revoke(index)) {
                revoked.insert(also);
            }
        }
    }
    if (revoked.empty()) {
        return;
    }
    const double now = scheduler_.now();
    const char* reason = collision ? "collision-detected" : "revoked";
    lastContradictionAt = now;

    std::vector<Done> dropped;
    std::erase_if(queue_, [&](Queued& request) {
        if (!revoked.contains(request.message[2])) {
            return false;
        }
        ++purged;
        dropped.push_back(std::move(request.done));
        return true;
    });
    bool dropInFlight = false;
    if (inFlight_ && revoked.contains(inFlight_->feature)) {
        std::lock_guard guard(stamp_->lock);
        if (stamp_->started > 0 && !stamp_->cancelled) {
            inFlightRevoked_ = true; // it may reach the device: let it end, but hand its answer to nobody
        } else {
            stamp_->cancelled = true;
            dropInFlight = true;
        }
    }

    bool lostIdentity = false;
    for (std::uint8_t index : revoked) {
        if (featureSetIndex == index) {
            featureSetIndex.reset();
            lostIdentity = true;
        }
        if (featureIndex == index) {
            featureIndex = 0;
            lostIdentity = true;
        }
        if (wheelIndex == index) {
            wheelIndex = 0;
        }
        if (hiResIndex == index) {
            hiResIndex = 0;
        }
    }
    for (auto* pursuit : {&wheel, &hiRes}) {
        if ((*pursuit)->index() != 0 && revoked.contains((*pursuit)->index())) {
            (*pursuit)->forget(reason);
        }
    }
    if (lostIdentity) {
        ++handshakeToken;
        wheel->reset();
        hiRes->reset();
        wheelIndex = 0;
        hiResIndex = 0;
        if (ready) {
            loseHeldButtons();
            ready = false;
        }
        // own is kept: the device may still divert those controls, and they are still the link's
        // to give back.
        diverted.clear();
        checking.clear();
        candidates.clear();
        attempts = 0;
        if (collision) {
            collisionBackoff.record("collision-detected", now);
        }
        if (hooks_.scheduleHandshakeRetry) {
            hooks_.scheduleHandshakeRetry();
        }
    }
    // Tested again because the hooks above may have ended the flight. No failure is counted, as
    // its write had not started.
    if (dropInFlight && inFlight_) {
        InFlight flight = std::move(*inFlight_);
        inFlight_.reset();
        flight.timeout.cancel();
        softTimeout_.cancel();
        softTimeout_ = {};
        inFlightRevoked_ = false;
        if (flight.done) {
            flight.done(std::nullopt);
        }
        pump();
    }
    for (auto& done : dropped) {
        if (done) {
            done(std::nullopt);
        }
    }
}

void DuziHIDPPLink::noteContradiction(const DuziTwinWatch::Conflict& conflict)
{
    ++collisions;
    auto feature = trust.featureOf(conflict.feature);
    // Only conflicts on index 0 or feature 0x0001 move lastCollisionOrder, and only upwards: 7,
    // then 5, leaves 7.
    if (conflict.feature == 0 || (feature && *feature == 0x0001)) {
        lastCollisionOrder = std::max(lastCollisionOrder, conflict.order);
    }
    auto revoked = trust.revokeContradicted(conflict, featureSetIndex);
    if (!revoked.empty()) {
        revoke(std::move(revoked), true, true);
    }
}

void DuziHIDPPLink::teardown()
{
    if (!registered_) {
        return;
    }
    std::vector<Done> waiting;
    if (inFlight_) {
        inFlight_->timeout.cancel();
        std::lock_guard guard(stamp_->lock);
        if (stamp_->started > 0 && !stamp_->cancelled) {
            std::uint8_t id = inFlight_->functionAndID & 0x0F;
            pool_.timedOut(id, scheduler_.now());
        }
        stamp_->cancelled = true;
        waiting.push_back(std::move(inFlight_->done));
    } else {
        std::lock_guard guard(stamp_->lock);
        stamp_->cancelled = true;
    }
    softTimeout_.cancel();
    for (auto& request : queue_) {
        waiting.push_back(std::move(request.done));
    }
    inFlight_.reset();
    queue_.clear();
    // Cleared before the completions run, so a request they make is refused and a nested teardown
    // returns at once.
    registered_ = false;
    for (auto& done : waiting) {
        if (done) {
            done(std::nullopt);
        }
    }
}

} // namespace vorn
