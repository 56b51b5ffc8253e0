/*
 * Incoming reports are matched to a request, compared with recent replies, and turned into growing
 * pauses when replies contradict each other. DuziTwinWatch keeps one entry per device, feature and
 * function byte, and record() replaces that entry. A caller must therefore ask conflict() before
 * recording the same report, or the earlier contents are gone. The order number in each entry
 * comes from the counter that also numbers trust stamps, so the two can be compared.
 */
#include "input/hidpp/DuziHIDPPReply.h"

#include "input/hidpp/DuziSoftwareID.h"

#include <algorithm>

namespace vorn {

namespace DuziHIDPPReply {
Kind classify(std::span<const std::uint8_t> report, std::uint8_t feature, std::uint8_t functionAndID,
              std::uint8_t ownIndex)
{
    if (report.size() <= 6) {
        return Kind::other;
    }
    // Clearing the lowest bit lets report ids 0x10 and 0x11 through.
    if ((report[0] & 0xFE) != 0x10) {
        return Kind::other;
    }
    if (report[1] != deviceIndex && report[1] != ownIndex) {
        return Kind::other;
    }
    // Only our own ids can be answers: 0 is unsolicited, 1 is the kernel driver's.
    if (!DuziSoftwareID::isOurs(functionAndID & 0x0F)) {
        return Kind::other;
    }
    if (report[2] == feature && report[3] == functionAndID) {
        return Kind::answer;
    }
    // A refusal echoes the request header one byte later: for feature 5 and function byte 0x1A it
    // carries 0xFF, 0x05, 0x1A.
    if (report[2] == 0xFF && report[3] == feature && report[4] == functionAndID) {
        return Kind::refusal;
    }
    return Kind::other;
}
} // namespace DuziHIDPPReply

namespace {
std::array<std::uint8_t, 16> payloadOf(std::span<const std::uint8_t> report)
{
    // Zero filling makes a short report equal to a longer one whose extra bytes are zero. The
    // report must hold at least 4 bytes, which both callers check first.
    std::array<std::uint8_t, 16> payload{};
    auto body = report.subspan(4);
    std::copy_n(body.begin(), std::min<std::size_t>(body.size(), payload.size()), payload.begin());
    return payload;
}
} // namespace

void DuziTwinWatch::record(std::span<const std::uint8_t> report, double now)
{
    if (report.size() < 7) {
        return;
    }
    // Dropping the old entry for this key before appending keeps keys unique and the vector
    // ordered by age, so the capacity trim below can cut from the front.
    std::erase_if(recent, [&](const Entry& entry) {
        return now - entry.at > memory
               || (entry.device == report[1] && entry.feature == report[2] && entry.third == report[3]);
    });
    recent.push_back({report[1], report[2], report[3], payloadOf(report), now, DuziOrder::next()});
    if (recent.size() > capacity) {
        recent.erase(recent.begin(), recent.begin() + std::ptrdiff_t(recent.size() - capacity));
    }
}

std::optional<DuziTwinWatch::Conflict> DuziTwinWatch::conflict(std::span<const std::uint8_t> report, double now) const
{
    if (report.size() <= 6) {
        return std::nullopt;
    }
    auto payload = payloadOf(report);
    for (const Entry& entry : recent) {
        if (now - entry.at > memory || entry.device != report[1] || entry.feature != report[2] || entry.third != report[3]) {
            continue;
        }
        if (entry.payload == payload) {
            continue;
        }
        Conflict found{entry.order, entry.feature, entry.third, std::nullopt, std::nullopt};
        // A function byte up to 0x0F means function 0 of the root, whose first payload byte is the
        // index it claims.
        if (entry.feature == 0 && entry.third <= 0x0F) {
            found.claimedIndex = entry.payload[0];
        }
        // Function 1 of any other feature is read as a big-endian id, so bytes 0x00, 0x01 give
        // 0x0001. Whether that feature is the feature set is decided later, in
        // revokeContradicted().
        if (entry.feature != 0 && (entry.third >> 4) == 1) {
            found.claimedFeatureID = std::uint16_t(entry.payload[0] << 8 | entry.payload[1]);
        }
        return found;
    }
    return std::nullopt;
}

bool DuziCollisionBackoff::isContradiction(std::string_view reason)
{
    // Matching is by exact text: a reason not listed here causes no pause.
    return reason == "collision-detected" || reason == "answers-disagree" || reason == "id-mismatch"
           || reason == "feature-set-mismatch" || reason == "index-is-feature-set" || reason == "identity-conflict";
}

void DuziCollisionBackoff::record(std::optional<std::string_view> reason, double now)
{
    if (!reason || !isContradiction(*reason)) {
        return;
    }
    ++failures;
    // The first failure waits 2 s, the second 5 s, and the fifth and later ones 300 s, until
    // clear() starts the series again.
    notBefore = now + waits[std::size_t(std::min(failures - 1, 4))];
}

} // namespace vorn
