/*
 * Plays the device's side of the exchange for tests. A request enters through write, which logs it
 * and has answer build a reply from a feature table; send then posts that reply on the scheduler,
 * and it reaches the handles when the test advances the clock. Set requests change the control and
 * wheel state, which later requests and held-control events read back. Events and connection
 * notices leave through the same send, so they follow the same delivery rules as replies.
 */
#include "SimulatedHidppDevice.h"

#include <algorithm>

namespace vorn::testing {

namespace {
constexpr std::uint8_t errInvalidArgument = 0x02;
constexpr std::uint8_t errInvalidFeatureIndex = 0x05;
constexpr std::uint8_t errInvalidFunction = 0x07;

// Reads two bytes, high byte first: 0x1B, 0x04 gives 0x1B04. The caller must make sure that at + 1
// is inside the span.
std::uint16_t word(std::span<const std::uint8_t> request, std::size_t at)
{
    return std::uint16_t(request[at] << 8 | request[at + 1]);
}
} // namespace

SimulatedHidppDevice::SimulatedHidppDevice(Scheduler& scheduler, std::uint8_t deviceIndex)
    : scheduler_(scheduler), index_(deviceIndex)
{}

bool SimulatedHidppDevice::write(std::span<const std::uint8_t> report)
{
    // Failed and malformed writes return before the log, so written holds accepted reports only.
    if (failWrites > 0) {
        --failWrites;
        return false;
    }
    if (report.size() != 20 || report[0] != 0x11) {
        return false;
    }
    written.emplace_back(report.begin(), report.end());
    writtenAt.push_back(scheduler_.now());
    // A dropped request counts as written, but answer never runs for it: a set request lost this
    // way leaves the device's state unchanged.
    if (dropReplies > 0) {
        --dropReplies;
        return true;
    }
    if (auto reply = answer(features, report, true)) {
        send(*reply, latency);
    }
    // The twin's reply comes at twice the latency, 10 ms against 5 ms by default, so it lands
    // after the real one. Passing false for primary keeps it from changing the shared state a
    // second time.
    if (secondResponder) {
        if (auto twin = answer(*secondResponder, report, false)) {
            send(*twin, latency * 2);
        }
    }
    return true;
}

std::optional<SimulatedHidppDevice::Report> SimulatedHidppDevice::answer(const std::vector<std::uint16_t>& table,
                                                                        std::span<const std::uint8_t> request, bool primary)
{
    const std::uint8_t featureIndex = request[2];
    // The high half of byte 3 is the function and the low half the software id: 0x32 is function 3
    // with id 2. The reply repeats the whole byte, which is how the sender recognises it.
    const std::uint8_t function = request[3] >> 4;
    auto params = request.subspan(4);
    Report reply{0x11, index_, featureIndex, request[3]};
    reply.resize(20, 0);
    // Parameters start at byte 4 of a 20-byte reply, so a list may hold at most 16 values.
    auto out = [&reply](std::initializer_list<int> bytes) {
        std::size_t at = 4;
        for (int b : bytes) {
            reply[at++] = std::uint8_t(b);
        }
    };

    if (featureIndex >= table.size()) {
        return error(request, errInvalidFeatureIndex);
    }
    switch (table[featureIndex]) {
    case 0x0000:
        if (function == 0) {
            // An unknown feature is reported as index 0, the root's own place, and not as an
            // error.
            auto found = std::find(table.begin(), table.end(), word(params, 0));
            out({found == table.end() ? 0 : int(found - table.begin()), 0, 0});
        } else if (function == 1) {
            out({4, 2, params[2]}); // protocol 4.2, the ping byte echoed
        } else {
            return error(request, errInvalidFunction);
        }
        break;
    case featureSet:
        if (function == 0) {
            // The root is left out of the count: the default table of six entries answers 5.
            out({int(table.size() - 1)});
        } else if (function == 1 && params[0] < table.size()) {
            out({table[params[0]] >> 8, table[params[0]] & 0xFF, 0});
        } else {
            return error(request, errInvalidArgument);
        }
        break;
    case controlsFeature: {
        if (function == 0) {
            out({int(controls.size())});
            break;
        }
        if (function == 1) {
            if (params[0] >= controls.size()) {
                return error(request, errInvalidArgument);
            }
            const Control& c = controls[params[0]];
            // The id goes out twice, which puts the flags at byte 8 of the report.
            out({c.id >> 8, c.id & 0xFF, c.id >> 8, c.id & 0xFF, c.flags, 0, 0, 0, 0});
            break;
        }
        // From here on a control is named by its id in the first two parameters, no longer by its
        // position in the list.
        auto found = std::find_if(controls.begin(), controls.end(), [&](const Control& c) { return c.id == word(params, 0); });
        if (found == controls.end() || (function != 2 && function != 3)) {
            return error(request, found == controls.end() ? errInvalidArgument : errInvalidFunction);
        }
        // Bit 0x02 says that the divert bit is meant to be applied: 0x03 diverts, 0x02 gives the
        // control back, and 0x01 changes nothing.
        if (function == 3 && primary && (params[2] & 0x02)) {
            found->diverted = (params[2] & 0x01) != 0;
        }
        out({found->id >> 8, found->id & 0xFF, found->diverted ? 0x01 : 0x00, 0, 0});
        break;
    }
    case ratchetFeature:
        if (function == 0) {
            out({ratchetMode});
        } else if (function == 1) {
            if (primary) {
                ratchetMode = params[0];
            }
            out({params[0], params[1], params[2]});
        } else {
            return error(request, errInvalidFunction);
        }
        break;
    case hiResFeature:
        if (function == 0) {
            out({0x08, 0x08}); // capabilities: multiplier 8
        } else if (function == 1) {
            out({wheelMode});
        } else if (function == 2) {
            if (primary) {
                wheelMode = params[0];
            }
            out({params[0]});
        } else {
            return error(request, errInvalidFunction);
        }
        break;
    default:
        return error(request, errInvalidFunction);
    }
    // Only three parameter bytes survive the cut to 7. Errors have returned earlier and keep their
    // own length.
    if (shortReplies) {
        reply[0] = 0x10;
        reply.resize(7);
    }
    return reply;
}

SimulatedHidppDevice::Report SimulatedHidppDevice::error(std::span<const std::uint8_t> request, std::uint8_t code) const
{
    // In both styles a marker takes the feature index's place, and the request's index and
    // function byte move one byte along, before the code.
    if (oldStyleErrors) {
        return Report{0x10, index_, 0x8F, request[2], request[3], code, 0};
    }
    Report reply{0x11, index_, 0xFF, request[2], request[3], code};
    reply.resize(20, 0);
    return reply;
}

void SimulatedHidppDevice::send(Report report, double delay)
{
    // The report is captured by value because it outlives this call. The handles are looked up at
    // delivery, so one added in the meantime still gets it. The device itself must live until the
    // scheduler has run what was posted.
    scheduler_.postAfter(delay, [this, report] {
        if (handles.empty()) {
            return;
        }
        if (duplicateThroughAllHandles) {
            for (const auto& handle : handles) {
                handle(report);
            }
        } else {
            handles.front()(report);
        }
    });
}

// The fault switches, the log of writes and replies already on their way are left as they are.
void SimulatedHidppDevice::reset(std::optional<std::vector<std::uint16_t>> reshuffled)
{
    for (auto& c : controls) {
        c.diverted = false;
    }
    ratchetMode = 2;
    wheelMode = 0x02;
    if (reshuffled) {
        features = *reshuffled;
    }
}

void SimulatedHidppDevice::kernelRequest(std::uint8_t featureIndex, std::uint8_t function, std::vector<std::uint8_t> parameters)
{
    Report request{0x11, index_, featureIndex, std::uint8_t(function << 4 | 0x01)};
    request.insert(request.end(), parameters.begin(), parameters.end());
    request.resize(20, 0);
    // Going through write means this request is logged too, and uses up a pending failWrites or
    // dropReplies like any other.
    write(request);
}

bool SimulatedHidppDevice::hold(const std::vector<std::uint16_t>& held)
{
    auto at = indexOf(controlsFeature);
    if (!at) {
        return false;
    }
    Report event{0x11, index_, *at, 0x00};
    bool any = false;
    for (std::uint16_t id : held) {
        const Control* c = control(id);
        // Each id takes two bytes from byte 4 on, so the limit allows seven ids, ending at byte
        // 17.
        if (c && c->diverted && event.size() < 18) {
            event.push_back(std::uint8_t(id >> 8));
            event.push_back(std::uint8_t(id & 0xFF));
            any = true;
        }
    }
    // A release of every diverted control is an event with no ids: send it when nothing is held.
    if (!any && !held.empty()) {
        return false;
    }
    event.resize(20, 0);
    send(event, 0);
    return true;
}

void SimulatedHidppDevice::connectionNotice(bool up)
{
    // The two states differ in bit 0x40, which is set when the link is down.
    send(Report{0x10, index_, 0x41, 0x04, std::uint8_t(up ? 0x02 : 0x42), 0x8A, 0x40}, 0);
}

std::optional<std::uint8_t> SimulatedHidppDevice::indexOf(std::uint16_t feature) const
{
    auto found = std::find(features.begin(), features.end(), feature);
    return found == features.end() ? std::nullopt : std::optional<std::uint8_t>(std::uint8_t(found - features.begin()));
}

const SimulatedHidppDevice::Control* SimulatedHidppDevice::control(std::uint16_t id) const
{
    auto found = std::find_if(controls.begin(), controls.end(), [id](const Control& c) { return c.id == id; });
    return found == controls.end() ? nullptr : &*found;
}

std::vector<SimulatedHidppDevice::Report> SimulatedHidppDevice::writesTo(std::uint16_t feature, std::uint8_t function) const
{
    std::vector<Report> matching;
    // The index comes from the present table, so after a reshuffle older writes are compared with
    // the feature's new place.
    auto at = indexOf(feature);
    for (const auto& report : written) {
        if (at && report[2] == *at && (report[3] >> 4) == function && (report[3] & 0x0F) > 1) {
            matching.push_back(report);
        }
    }
    return matching;
}

} // namespace vorn::testing
