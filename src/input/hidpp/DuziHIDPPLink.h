#pragma once
// One HID++ 2.0 device as the driver talks to it: one request at a time, queued behind the link's
// trust in feature indexes, written on the link's own writer, waited for under a soft time-out (from
// the measured round trips) and a hard one (10 s), matched against incoming reports, and finished
// exactly once: by its answer, a refusal, a failed write, a time-out, a revoked index or teardown.
//
// Requests are 20-byte long reports: 0x11, device index 0xFF, feature index, function << 4 |
// software id, then up to 16 parameters. Reports that are not the answer to the request in flight
// go on to the second-responder check and, on a ready link, to the diverted-controls events.
//
// Everything here runs on the main thread except the write itself, which runs on the writer and
// shares only the request's `WriteStamp` with the main thread.

#include "base/Scheduler.h"
#include "input/DuziButtonMerge.h"
#include "input/hidpp/DuziFeatureConfirmation.h"
#include "input/hidpp/DuziHIDPPReply.h"
#include "input/hidpp/DuziIndexTrust.h"
#include "input/hidpp/DuziRoundTrip.h"
#include "input/hidpp/DuziSoftwareID.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace vorn {

struct DuziHIDPPLinkHooks {
    std::function<void()> reassert = nullptr;                                    // a reply on a link that needs re-asserting
    std::function<void(const DuziTwinWatch::Conflict&)> contradiction = nullptr; // a second responder answered
    std::function<void()> scheduleHandshakeRetry = nullptr;                     // the link lost its identity and starts over
    std::function<void(std::uint16_t control, bool down)> button = nullptr;     // a diverted control went down or up
    std::function<void(std::uint16_t control)> buttonLost = nullptr;            // a held control whose release will not come
};

class DuziHIDPPLink : public std::enable_shared_from_this<DuziHIDPPLink> {
public:
    using Report = std::vector<std::uint8_t>;
    using Done = std::function<void(std::optional<Report>)>;
    // Writes the 20 bytes to the device; false for an error or a short write. Runs on the writer.
    using ReportWrite = std::function<bool(std::span<const std::uint8_t>)>;
    // Runs a write job: a SerialQueue per link in the program, inline in tests.
    using Writer = std::function<void(std::function<void()>)>;

    static constexpr double hardTimeout = 10;
    static constexpr double sampleCap = 2;
    static constexpr double duplicateWindow = 0.05;
    static constexpr double minimumWait = 0.001;

    using Hooks = DuziHIDPPLinkHooks;

    // What the driver wants diverted: the bound controls, or every divertable one while learning.
    struct DiversionChoice {
        std::set<std::uint16_t> wanted;
        bool learning = false;
    };

    struct WriteStamp {
        std::mutex lock;
        double started = 0;
        bool cancelled = false;
    };

    // `pool` is the device's software-id pool; it outlives the link (the driver keeps it per device).
    DuziHIDPPLink(Scheduler& scheduler, DuziSoftwareIDPool& pool, std::string name, std::uint8_t ownIndex,
                  ReportWrite write, Writer writer, Hooks hooks = {},
                  std::shared_ptr<const DiversionChoice> choice = std::make_shared<DiversionChoice>());
    DuziHIDPPLink(const DuziHIDPPLink&) = delete;
    DuziHIDPPLink& operator=(const DuziHIDPPLink&) = delete;

    const std::string& name() const { return name_; }
    std::uint8_t ownIndex() const { return ownIndex_; }

    // Builds and queues one request; `done` gets the reply report or nothing. A request to an index
    // the link does not trust is not made: `done` gets nothing at once.
    void queueLongReport(std::uint8_t feature, std::uint8_t function, std::span<const std::uint8_t> parameters, Done done);
    void sendWithoutReply(std::uint8_t feature, std::uint8_t function, std::span<const std::uint8_t> parameters)
    {
        queueLongReport(feature, function, parameters, nullptr);
    }
    // An input report of one of the device's handles (`handle` tells them apart).
    void handleInputReport(std::span<const std::uint8_t> bytes, std::uint8_t reportID, std::uint64_t handle);
    // The request in flight's index was revoked while its write was under way: its completion gets nothing.
    void markInFlightRevoked() { inFlightRevoked_ = inFlight_.has_value(); }
    // The index of the request in flight, if any.
    std::optional<std::uint8_t> inFlightFeature() const;
    // Drops queued requests of revoked indexes now (their completions get nothing).
    void purgeStale();
    // Withdraws feature indexes and everything that rests on them: queued requests to them are
    // dropped, the one in flight ends with nothing, and a link that loses its feature set or its
    // controls feature starts its handshake over (after the collision back-off when `collision`).
    void revoke(std::vector<std::uint8_t> indexes, bool collision, bool trustAlreadyRemoved);
    // A report contradicted a remembered reply: a second responder is on the line.
    void noteContradiction(const DuziTwinWatch::Conflict& conflict);

    // Diversion: brings the device's diverted controls in line with the choice (reads each
    // control's reporting first; only what we diverted ourselves is ever given back).
    void syncDiversion();
    // Checks that the controls believed diverted still are, and diverts again those that are not.
    void verifyDiversion();
    void setControlDiversion(std::uint16_t control, bool divert);
    // Every held diverted control is reported lost, once.
    void loseHeldButtons();
    // Gives back at once, on the calling thread, every diversion this link made when its controls
    // index has settled; in every case the link forgets its diversions. For stop and termination.
    void restoreDiversions();
    void clearUnreadable() { unreadable.clear(); }
    bool offers(std::uint16_t control) const { return candidates.contains(control); }

    // The link is dropped: nothing more is sent, every waiting completion gets nothing, and the id of
    // a request whose write may have reached the device is quarantined.
    void teardown();

    bool hasWork() const { return inFlight_.has_value() || !queue_.empty(); }
    bool registered() const { return registered_; }

    // Link state read and written by the driver.
    DuziIndexTrust trust;
    DuziTwinWatch twins;
    DuziRoundTrip rtt;
    bool ready = false;
    bool needsReassertOnReply = false;
    int failures = 0;
    double lastReplyAt = 0;
    std::uint8_t featureIndex = 0; // index of the reprogrammable controls; 0 = not known
    std::uint8_t wheelIndex = 0;   // index of the wheel ratchet; 0 = not known
    std::uint8_t hiResIndex = 0;   // index of the hi-res wheel; 0 = not known
    std::optional<std::uint8_t> featureSetIndex;
    std::shared_ptr<DuziFeaturePursuit> wheel;
    std::shared_ptr<DuziFeaturePursuit> hiRes;
    int collisions = 0;
    int lastCollisionOrder = 0;
    double lastContradictionAt = 0;
    DuziCollisionBackoff collisionBackoff;
    int handshakeToken = 0;
    int attempts = 0;
    std::set<std::uint16_t> candidates;
    std::set<std::uint16_t> diverted;
    std::set<std::uint16_t> own;
    std::set<std::uint16_t> checking;
    std::set<std::uint16_t> unreadable;
    std::set<std::uint16_t> pressed;
    int readRetries = 0;
    int purged = 0;     // requests dropped for an untrusted or re-stamped index
    int duplicates = 0; // reports dropped as copies through another handle

    static constexpr int maxReadRetries = 10;
    static constexpr double readRetryWait = 2;

private:
    struct Queued {
        Report message;
        Done done;
        std::optional<int> epoch;
    };
    struct InFlight {
        std::uint8_t feature = 0;
        std::uint8_t functionAndID = 0;
        Done done;
        TimerHandle timeout;
    };

    void pump();
    void writeFinished(std::uint64_t token, bool ok);
    void softTimedOut(std::uint64_t token);
    void hardTimedOut(std::uint64_t token);
    void finish(std::optional<Report> reply, bool quarantine);
    void noteReply(double now);
    void handleControlsEvent(std::span<const std::uint8_t> report, std::uint64_t handle);
    void reportingRead(std::uint16_t control, const std::optional<Report>& reply);
    template <typename Work>
    void later(double seconds, Work work, TimerHandle* keep = nullptr);

    Scheduler& scheduler_;
    DuziSoftwareIDPool& pool_;
    std::string name_;
    std::uint8_t ownIndex_;
    ReportWrite write_;
    Writer writer_;
    Hooks hooks_;
    bool registered_ = true;

    std::deque<Queued> queue_;
    std::optional<InFlight> inFlight_;
    bool inFlightRevoked_ = false;
    bool pumpScheduled_ = false;
    std::uint64_t flightToken_ = 0;
    double sentAt_ = 0;
    std::shared_ptr<WriteStamp> stamp_ = std::make_shared<WriteStamp>();
    TimerHandle softTimeout_;
    struct LastReport {
        Report bytes;
        double at = 0;
        std::uint64_t handle = 0;
    };
    std::optional<LastReport> lastReport_;
    std::shared_ptr<const DiversionChoice> choice_;
    DuziMouseButtons<std::uint16_t, std::uint64_t> buttons_;
    std::map<std::uint64_t, std::set<std::uint16_t>> lastHeldBy_;
};

template <typename Work>
inline void DuziHIDPPLink::later(double seconds, Work work, TimerHandle* keep)
{
    std::weak_ptr<DuziHIDPPLink> weak = weak_from_this();
    auto handle = scheduler_.postAfter(seconds, [weak, work] {
        if (auto self = weak.lock(); self && self->registered_) {
            work(*self);
        }
    });
    if (keep) {
        *keep = handle;
    }
}

} // namespace vorn
