/*
 * Parses a HID report descriptor into a summary of its input fields, top-level collections, report
 * ids and report sizes. `read` walks the items once: global items change the `Globals` state,
 * local items collect in `Locals`, and each main item combines the two. Input and output items add
 * their bits to a running total per report id, and that total is also the next field's offset.
 * Sizes are worked out only at the end, when it is known whether reports carry an id byte. Any
 * malformed item ends the read with an error and no summary.
 */
#include "platform/HidReportDescriptor.h"

#include <algorithm>
#include <map>
#include <set>

namespace vorn {
namespace {

// These values stay in force from one main item to the next until changed, and a push or pop saves
// or restores them as a whole.
struct Globals {
    std::int64_t usagePage = 0;
    std::int64_t logicalMin = 0;
    std::int64_t logicalMax = 0;
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    std::uint8_t reportId = 0;
};

struct LocalUsage {
    // Without a page of its own, a usage takes the page in force at the main item, not the one in
    // force when the usage was read.
    std::optional<std::int64_t> page; // set for extended (4-byte) usages
    std::int64_t usage = 0;
};

// Describes the next main item only, so each main item that is accepted clears it.
struct Locals {
    std::vector<LocalUsage> usages;
    std::optional<LocalUsage> minimum;
    std::optional<LocalUsage> maximum;
    void clear() { *this = {}; }
};

// Sign-extends from the item's own data size: 0x81 in one byte is -127, but 0x0081 in two bytes is
// 129. An item without data counts as 0.
std::int64_t signedValue(std::uint32_t raw, std::size_t size)
{
    switch (size) {
    case 1: return static_cast<std::int8_t>(raw);
    case 2: return static_cast<std::int16_t>(raw);
    case 4: return static_cast<std::int32_t>(raw);
    default: return 0;
    }
}

LocalUsage localUsage(std::uint32_t raw, std::size_t size)
{
    // The upper half of a 4-byte usage is its page: 0x000C00CD is usage 0xCD on page 12.
    if (size == 4) return {static_cast<std::int64_t>(raw >> 16), static_cast<std::int64_t>(raw & 0xFFFF)};
    return {std::nullopt, static_cast<std::int64_t>(raw)};
}

bool isPointerAxis(std::int64_t page, std::int64_t usage)
{
    return page == 1 && usage >= 0x30 && usage <= 0x38;
}

// Counted in bits for each report id and direction: 65536 bits are 8 KiB.
constexpr std::uint32_t maxReportBits = 1u << 16; // far past any real report

} // namespace

HidDescriptorRead HidReportDescriptor::read(std::span<const std::uint8_t> bytes)
{
    HidDescriptorRead result;
    auto fail = [&](std::string why) {
        result.summary.reset();
        result.error = std::move(why);
        return result;
    };
    if (bytes.empty()) return fail("the descriptor is empty");
    if (bytes.size() > maxBytes) return fail("the descriptor is longer than 4096 bytes");

    HidDescriptorSummary summary;
    Globals globals;
    std::vector<Globals> stack;
    Locals locals;
    int depth = 0;
    bool usesIds = false;
    std::map<std::uint8_t, std::uint32_t> inputBits, outputBits;
    std::set<std::uint8_t> ids;

    // Lists the usages of the current main item, single ones first and then the range. A range
    // needs both ends, takes its page from the minimum, and is empty when the minimum lies above
    // the maximum.
    auto usagesOf = [&](const Globals& g) {
        std::vector<HidUsagePair> out;
        for (const auto& u : locals.usages) out.push_back({u.page.value_or(g.usagePage), u.usage});
        if (locals.minimum && locals.maximum) {
            const std::int64_t page = locals.minimum->page.value_or(g.usagePage);
            for (std::int64_t u = locals.minimum->usage; u <= locals.maximum->usage; ++u) {
                out.push_back({page, u});
                // Bounds the list, since a few bytes can declare a range of 65536 usages.
                if (out.size() >= maxElements) break;
            }
        }
        return out;
    };

    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::uint8_t prefix = bytes[at++];
        // This test must come before the prefix is split up: read as a short item, 0xFE would have
        // the reserved type 3 and end the read with an error.
        if (prefix == 0xFE) { // a long item: its data means nothing to us
            if (at + 2 > bytes.size()) return fail("a long item is cut short");
            const std::size_t size = bytes[at];
            // Skips the length byte and the long item's tag byte; the data follows.
            at += 2;
            if (at + size > bytes.size()) return fail("a long item is cut short");
            at += size;
            continue;
        }
        // The low two bits give the data size, where 3 means 4 bytes, then come two bits of type
        // and four of tag. Prefix 0x81 is thus a main item with tag 8 (input) and one data byte.
        const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;
        if (at + size > bytes.size()) return fail("an item is cut short at byte " + std::to_string(at - 1));
        std::uint32_t raw = 0;
        // Data bytes come lowest first: 01 02 gives 0x0201.
        for (std::size_t i = 0; i < size; ++i) raw |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
        at += size;

        if (type == 0) { // main
            if (tag == 0x8 || tag == 0x9 || tag == 0xB) {
                if (tag == 0xB) { // feature reports are not read
                    locals.clear();
                    continue;
                }
                // The product is made in 64 bits and checked against the limit before it is added,
                // so the 32-bit total cannot wrap.
                const std::uint64_t bits = std::uint64_t{globals.reportSize} * globals.reportCount;
                auto& total = tag == 0x8 ? inputBits[globals.reportId] : outputBits[globals.reportId];
                if (total + bits > maxReportBits) return fail("a report is larger than 8 KiB");
                // Padding moves the total as well, even though it yields no element. After three
                // 1-bit buttons and 5 bits of padding, the next field starts at bit 8.
                const std::uint32_t offset = total;
                total += static_cast<std::uint32_t>(bits);
                if (tag == 0x8) {
                    const bool constant = raw & 1;
                    const bool variable = raw & 2;
                    const auto usages = usagesOf(globals);
                    // An item of no bits (no Report Count or Report Size yet) declares no field: one
                    // would lie outside its report.
                    if (bits > 0 && !(constant && usages.empty())) {
                        // A variable field per count, each with its usage (the last one repeats); an
                        // array field can report any of its usages, so each is an element.
                        const std::size_t fields = variable ? globals.reportCount : usages.size();
                        for (std::size_t i = 0; i < fields && !usages.empty(); ++i) {
                            // With a count of 3 and usages 1 and 2, a variable item gives fields
                            // with usages 1, 2 and 2. For an array, `i` simply runs over the
                            // usages.
                            const HidUsagePair& u = usages[std::min(i, usages.size() - 1)];
                            // Axes are dropped from the result, but `i` still counts them, so
                            // later fields keep their true offsets and array indexes.
                            if (isPointerAxis(u.page, u.usage)) continue;
                            if (summary.inputs.size() >= maxElements) return fail("the descriptor declares too many fields");
                            HidInputElement e;
                            e.usagePage = u.page;
                            e.usage = u.usage;
                            e.logicalMin = globals.logicalMin;
                            e.logicalMax = globals.logicalMax;
                            e.reportId = globals.reportId;
                            // Variable fields lie one after another: from offset 8 with 1-bit
                            // fields, the third is at bit 10. All usages of an array share the
                            // array's offset, which is how the decoder groups them.
                            e.bitOffset = variable ? offset + static_cast<std::uint32_t>(i) * globals.reportSize : offset;
                            e.bitSize = globals.reportSize;
                            if (!variable) {
                                e.isArray = true;
                                e.arrayCount = globals.reportCount;
                                e.arrayIndex = static_cast<std::int64_t>(i);
                            }
                            summary.inputs.push_back(e);
                        }
                    }
                }
                locals.clear();
            } else if (tag == 0xA) { // collection
                // Only collections opened at depth 0 are recorded, each by its first usage; one
                // without a usage is counted in the nesting but not listed.
                if (depth == 0) {
                    const auto usages = usagesOf(globals);
                    if (!usages.empty()) {
                        summary.topLevelCollections.push_back(usages.front());
                        if (!summary.primaryUsage) summary.primaryUsage = usages.front();
                    }
                }
                if (++depth > 64) return fail("collections are nested too deeply");
                locals.clear();
            } else if (tag == 0xC) { // end collection
                // Checked before the decrement, so the depth never goes below 0.
                if (depth == 0) return fail("a collection ends that never began");
                --depth;
                locals.clear();
            } else {
                // By now `at` is past the item, so the data size and the prefix byte are taken off
                // to name where it began: 13 - 2 - 1 = 10.
                return fail("an unknown main item at byte " + std::to_string(at - size - 1));
            }
        } else if (type == 1) { // global
            switch (tag) {
            case 0x0: globals.usagePage = raw; break;
            case 0x1: globals.logicalMin = signedValue(raw, size); break;
            case 0x2: globals.logicalMax = signedValue(raw, size); break;
            case 0x7:
                if (raw == 0 || raw > 256) return fail("a report size outside 1 to 256 bits");
                globals.reportSize = raw;
                break;
            case 0x8:
                // Id 0 is refused because the totals use it for reports without an id.
                if (raw == 0 || raw > 255) return fail("a report id outside 1 to 255");
                globals.reportId = static_cast<std::uint8_t>(raw);
                usesIds = true;
                ids.insert(globals.reportId);
                break;
            case 0x9:
                if (raw > maxElements) return fail("a report count above 4096");
                globals.reportCount = raw;
                break;
            case 0xA:
                if (stack.size() >= maxStackDepth) return fail("the global stack is pushed too deep");
                // The copy includes the report id, so a pop also returns to the report that was
                // being filled at the push.
                stack.push_back(globals);
                break;
            case 0xB:
                if (stack.empty()) return fail("the global stack is popped while empty");
                globals = stack.back();
                stack.pop_back();
                break;
            default: break; // physical limits, units: not needed
            }
        } else if (type == 2) { // local
            switch (tag) {
            case 0x0:
                if (locals.usages.size() >= maxElements) return fail("the descriptor declares too many usages");
                locals.usages.push_back(localUsage(raw, size));
                break;
            case 0x1: locals.minimum = localUsage(raw, size); break;
            case 0x2: locals.maximum = localUsage(raw, size); break;
            default: break;
            }
        } else {
            return fail("a reserved item type at byte " + std::to_string(at - size - 1));
        }
    }
    if (depth != 0) return fail("a collection never ends");

    // One Report ID item anywhere puts an id byte in front of every report, so this can be settled
    // only after the whole descriptor is read.
    const std::size_t idByte = usesIds ? 1 : 0;
    for (const auto& [id, bits] : inputBits) {
        // Rounded up to whole bytes: 20 bits take 3 bytes, or 4 with the id byte.
        const std::size_t size = (bits + 7) / 8 + idByte;
        summary.maxInputReportSize = std::max(summary.maxInputReportSize, size);
        // A report without bits gets no entry, so the decoder treats its id as undeclared.
        if (bits > 0) summary.inputReportSizes[id] = size;
    }
    for (const auto& [id, bits] : outputBits)
        summary.maxOutputReportSize = std::max<std::size_t>(summary.maxOutputReportSize, (bits + 7) / 8 + idByte);
    // The set makes the ids unique and ascending. The decoder takes a non-empty list to mean that
    // reports start with an id byte, in step with `idByte` here.
    summary.reportIds.assign(ids.begin(), ids.end());
    result.summary = std::move(summary);
    return result;
}

} // namespace vorn
