/*
 * Decodes raw input reports into changed values by comparing each report with the previous one of
 * the same id. The constructor turns the descriptor summary into a table of reports, each with its
 * variable fields, its arrays and a zeroed copy of the last payload. `decode` checks id and size
 * against that table, appends the differences and then stores the payload as the new baseline.
 * `feed` only cuts a byte stream into whole reports for its callback and does not decode them. Bit
 * offsets count from the start of the payload, after any id byte.
 */
#include "platform/HidReportDecoder.h"

#include <algorithm>
#include <cstring>

namespace vorn {
namespace {

bool passedOn(std::int64_t page)
{
    return page == 9 || page == 12 || (page >= 0xFF00 && page <= 0xFFFF);
}

// Reads `size` bits (at most 64) from `offset`; the caller has checked they lie inside `bytes`.
std::uint64_t bitsAt(std::span<const std::uint8_t> bytes, std::uint32_t offset, std::uint32_t size)
{
    size = std::min<std::uint32_t>(size, 64);
    // Single bits, such as buttons, take this short path; bit 10 is bit 2 of byte 1.
    if (size == 1) return (bytes[offset / 8] >> (offset % 8)) & 1u;
    std::uint64_t value = 0;
    for (std::uint32_t i = 0; i < size; ++i) {
        // Bits are gathered lowest first, so a field may start inside a byte and cross into the
        // next ones.
        const std::uint32_t bit = offset + i;
        value |= static_cast<std::uint64_t>((bytes[bit / 8] >> (bit % 8)) & 1u) << i;
    }
    return value;
}

std::int64_t valueOf(std::uint64_t raw, std::uint32_t size, std::int64_t logicalMin)
{
    // A negative logical minimum marks the field as signed. With 8 bits and a minimum of -127, raw
    // 0xFF becomes -1; with a minimum of 0 it stays 255. At 64 bits the cast alone gives the sign,
    // and shifting by 64 would be undefined.
    if (logicalMin < 0 && size > 0 && size < 64 && (raw >> (size - 1)) & 1u) // sign-extend
        return static_cast<std::int64_t>(raw | (~std::uint64_t{0} << size));
    return static_cast<std::int64_t>(raw);
}

} // namespace

HidReportDecoder::HidReportDecoder(const HidDescriptorSummary& summary) : usesIDs_(!summary.reportIds.empty())
{
    for (const auto& [id, size] : summary.inputReportSizes) {
        Report& report = reports_[id];
        report.size = size;
        // The declared size counts the id byte but `last` holds the payload only, so a 4-byte
        // numbered report keeps 3 bytes.
        report.last.assign(size - (usesIDs_ ? 1 : 0), 0);
    }
    for (const auto& e : summary.inputs) {
        const auto found = reports_.find(e.reportId);
        if (found == reports_.end()) continue;
        Report& report = found->second;
        // A field that does not lie wholly inside its report is never read: the bits it names are not
        // in the bytes the device sends.
        const std::uint64_t slots = e.isArray ? e.arrayCount : 1;
        // The sum is made in 64 bits so it cannot wrap. With a 3-byte payload (24 bits), an 8-bit
        // field at offset 20 would end at 28 and is left out.
        if (std::uint64_t{e.bitOffset} + slots * e.bitSize > std::uint64_t{report.last.size()} * 8) continue;
        const Field field{e.usagePage, e.usage, e.logicalMin, e.logicalMax, e.bitOffset, e.bitSize};
        if (!e.isArray) {
            if (passedOn(e.usagePage)) report.fields.push_back(field);
            continue;
        }
        // The summary lists an array once per usage it can report. Elements sharing a bit offset
        // within a report are the same array, so they are gathered back into one `ArrayField`.
        auto array = std::find_if(report.arrays.begin(), report.arrays.end(),
                                  [&](const ArrayField& a) { return a.bitOffset == e.bitOffset; });
        if (array == report.arrays.end()) {
            report.arrays.push_back({e.bitOffset, e.bitSize, e.arrayCount, e.logicalMin, {}});
            array = std::prev(report.arrays.end());
        }
        // Indexes may have gaps, since the descriptor reader leaves pointer axes out. The gaps are
        // filled with empty fields of page 0, which keeps every other usage at its own index.
        if (array->usages.size() <= static_cast<std::size_t>(e.arrayIndex))
            array->usages.resize(static_cast<std::size_t>(e.arrayIndex) + 1);
        // Usage 0 in an array is its empty slot, never a control.
        array->usages[static_cast<std::size_t>(e.arrayIndex)] = passedOn(e.usagePage) && e.usage != 0 ? field : Field{};
    }
    // Arrays with nothing to pass on cost nothing per report.
    for (auto& [id, report] : reports_)
        std::erase_if(report.arrays, [](const ArrayField& a) {
            return std::none_of(a.usages.begin(), a.usages.end(), [](const Field& f) { return f.usagePage != 0; });
        });
}

std::size_t HidReportDecoder::reportSize(std::uint8_t id) const
{
    const auto found = reports_.find(id);
    return found == reports_.end() ? 0 : found->second.size;
}

bool HidReportDecoder::decode(std::span<const std::uint8_t> bytes, std::vector<HidInputValue>& out, std::string* why)
{
    auto refuse = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    // This has to come before the id is read from `bytes[0]`.
    if (bytes.empty()) return refuse("an empty report");
    const std::uint8_t id = usesIDs_ ? bytes[0] : 0;
    const auto found = reports_.find(id);
    if (found == reports_.end()) return refuse("report id " + std::to_string(id) + " is not declared");
    Report& report = found->second;
    // The exact match makes the payload as long as `last`, which the comparison, the bit reads and
    // the final copy all rely on.
    if (bytes.size() != report.size)
        return refuse("report id " + std::to_string(id) + " has " + std::to_string(bytes.size()) + " bytes, not "
                      + std::to_string(report.size));
    const auto payload = bytes.subspan(usesIDs_ ? 1 : 0);
    // A repeated report is accepted but adds nothing to `out`.
    if (std::memcmp(payload.data(), report.last.data(), payload.size()) == 0) return true;
    const std::span<const std::uint8_t> last(report.last);

    for (const Field& f : report.fields) {
        const std::uint64_t now = bitsAt(payload, f.bitOffset, f.bitSize);
        if (now == bitsAt(last, f.bitOffset, f.bitSize)) continue;
        // The length is rounded up to whole bytes, so a 12-bit field gives 2.
        out.push_back({f.usagePage, f.usage, f.logicalMin, f.logicalMax, (f.bitSize + 7) / 8u,
                       valueOf(now, f.bitSize, f.logicalMin)});
    }
    for (const ArrayField& a : report.arrays) {
        auto indexOf = [&](std::span<const std::uint8_t> from, std::uint32_t slot) -> std::int64_t {
            const std::int64_t v = valueOf(bitsAt(from, a.bitOffset + slot * a.bitSize, a.bitSize), a.bitSize, a.logicalMin);
            // A slot holds a logical value, and usages are numbered from the logical minimum: with
            // a minimum of 1, slot value 3 means index 2. A value below the minimum gives a
            // negative index, which `changed` skips.
            return v - a.logicalMin;
        };
        auto holds = [&](std::span<const std::uint8_t> from, std::int64_t index) {
            for (std::uint32_t slot = 0; slot < a.count; ++slot)
                if (indexOf(from, slot) == index) return true;
            return false;
        };
        // Finds the usages present in `from` but absent from `against`. Slots are compared as a
        // set, so a usage that merely moves to another slot gives no event.
        auto changed = [&](std::span<const std::uint8_t> from, std::span<const std::uint8_t> against, bool press) {
            for (std::uint32_t slot = 0; slot < a.count; ++slot) {
                const std::int64_t index = indexOf(from, slot);
                if (index < 0 || static_cast<std::size_t>(index) >= a.usages.size()) continue;
                const Field& u = a.usages[static_cast<std::size_t>(index)];
                if (u.usagePage == 0 || holds(against, index)) continue;
                // A slot repeated within one report counts once.
                bool earlier = false;
                for (std::uint32_t s = 0; s < slot && !earlier; ++s) earlier = indexOf(from, s) == index;
                if (earlier) continue;
                out.push_back({u.usagePage, u.usage, 0, 1, (a.bitSize + 7) / 8u, press ? 1 : 0});
            }
        };
        // Releases are appended before presses: a slot going from usage A to usage B gives A with
        // 0, then B with 1.
        changed(last, payload, false);
        changed(payload, last, true);
    }
    // The baseline moves only after all comparisons, because `last` views the same storage. A
    // refused report never gets here and leaves the baseline as it was.
    std::copy(payload.begin(), payload.end(), report.last.begin());
    return true;
}

void HidReportDecoder::feed(std::span<const std::uint8_t> bytes,
                            const std::function<void(std::span<const std::uint8_t>)>& report)
{
    // A stream never holds more than one incomplete report between reads.
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    std::size_t at = 0;
    while (at < pending_.size()) {
        const std::uint8_t id = usesIDs_ ? pending_[at] : 0;
        const std::size_t size = reportSize(id);
        // Size 0 means no report with this id is declared. Skipping one byte at a time always
        // moves forward and looks for the next declared id.
        if (size == 0) {
            ++at; // not the start of a declared report
            continue;
        }
        // The rest waits for the next call. With id 1 declared as 3 bytes, the stream 01 AA BB 01
        // CC delivers the first three bytes and keeps 01 CC.
        if (pending_.size() - at < size) break;
        // The span points into `pending_`, so it is valid only during the call.
        report(std::span<const std::uint8_t>(pending_.data() + at, size));
        at += size;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace vorn
