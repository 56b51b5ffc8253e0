#pragma once
// What a HID report descriptor declares, read without opening the device: the usages of its input
// fields, its report ids and sizes, and its top-level collections. The bytes come from outside
// (any device can declare anything), so the reader checks every item and bounds everything.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

struct HidInputElement {
    std::int64_t usagePage = 0;
    std::int64_t usage = 0;
    std::int64_t logicalMin = 0;
    std::int64_t logicalMax = 0;
    std::uint8_t reportId = 0;   // 0 when the descriptor uses no report ids
    std::uint32_t bitOffset = 0; // within the report, after the id byte
    std::uint32_t bitSize = 0;
    // An array field holds `arrayCount` slots of `bitSize` bits from `bitOffset`; each slot names a
    // pressed usage by its index, so this usage is down while a slot holds logicalMin + arrayIndex.
    bool isArray = false;
    std::uint32_t arrayCount = 0;
    std::int64_t arrayIndex = 0;
    friend bool operator==(const HidInputElement&, const HidInputElement&) = default;
};

struct HidUsagePair {
    std::int64_t page = 0;
    std::int64_t usage = 0;
    friend bool operator==(const HidUsagePair&, const HidUsagePair&) = default;
};

struct HidDescriptorSummary {
    // One element per usage of each input field, ranges expanded; padding and the pointer axes
    // (Generic Desktop X to Wheel) left out.
    std::vector<HidInputElement> inputs;
    std::vector<std::uint8_t> reportIds; // ascending
    std::size_t maxInputReportSize = 0;  // bytes, with the id byte when there are ids
    std::size_t maxOutputReportSize = 0;
    std::map<std::uint8_t, std::size_t> inputReportSizes; // by id (0 without ids), bytes with the id byte
    std::optional<HidUsagePair> primaryUsage; // the first top-level collection
    std::vector<HidUsagePair> topLevelCollections;
};

struct HidDescriptorRead {
    std::optional<HidDescriptorSummary> summary;
    std::string error; // why it was refused, when it was
};

class HidReportDescriptor {
public:
    static constexpr std::size_t maxBytes = 4096;
    static constexpr std::size_t maxElements = 4096;
    static constexpr std::size_t maxStackDepth = 16;

    static HidDescriptorRead read(std::span<const std::uint8_t> bytes);
};

} // namespace vorn
