#pragma once
// Turns the input reports of one device into the values that changed, with the fields its
// descriptor declares. Reports come from the device, so each is checked against its declared size
// before a bit is read; only button-like values come out (pages 9 and 12 and the vendor pages from
// 0xFF00), so typed keys of a keyboard sharing the node never leave here.
//
// A variable field goes on when its value differs from the same field in the device's previous
// report with that id (all fields start at 0). An array field becomes a press of each usage that
// appears in its slots and a release of each that leaves them.

#include "platform/HidDeviceManager.h"
#include "platform/HidReportDescriptor.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace vorn {

class HidReportDecoder {
public:
    explicit HidReportDecoder(const HidDescriptorSummary& summary);

    bool usesReportIDs() const { return usesIDs_; }
    // The size of a whole report with this id (with the id byte), 0 when the device declares none.
    std::size_t reportSize(std::uint8_t id) const;

    // Decodes one whole report (with its id byte when the device uses ids) and appends the changed
    // values to `out`; false (and nothing appended) when the report is not one the device declares
    // or has the wrong size; `why` then says what was wrong.
    bool decode(std::span<const std::uint8_t> report, std::vector<HidInputValue>& out, std::string* why = nullptr);

    // Splits a byte stream into whole reports by their declared sizes, keeping an incomplete tail
    // for the next call; a byte that starts no declared report is skipped. For nodes that hand
    // over one report per read, pass each read to `decode` instead.
    void feed(std::span<const std::uint8_t> bytes, const std::function<void(std::span<const std::uint8_t>)>& report);

private:
    struct Field {
        std::int64_t usagePage = 0;
        std::int64_t usage = 0;
        std::int64_t logicalMin = 0;
        std::int64_t logicalMax = 0;
        std::uint32_t bitOffset = 0;
        std::uint32_t bitSize = 0;
    };
    struct ArrayField {
        std::uint32_t bitOffset = 0;
        std::uint32_t bitSize = 0;
        std::uint32_t count = 0;
        std::int64_t logicalMin = 0;
        std::vector<Field> usages; // by index; page 0 for a usage that is not passed on
    };
    struct Report {
        std::size_t size = 0; // with the id byte
        std::vector<Field> fields;
        std::vector<ArrayField> arrays;
        std::vector<std::uint8_t> last; // the previous report's payload, zeros at first
    };

    bool usesIDs_ = false;
    std::map<std::uint8_t, Report> reports_;
    std::vector<std::uint8_t> pending_;
};

} // namespace vorn
