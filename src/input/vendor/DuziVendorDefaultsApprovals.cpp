/*
 * Converts the set of approved devices to and from an array of strings in the defaults. `save`
 * writes the form that `parse` reads, so the two must change together.
 */
#include "input/vendor/DuziVendorDefaultsApprovals.h"

#include "base/Json.h"
#include "platform/Defaults.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace vorn {

std::optional<DuziVendorDevice> DuziVendorDefaultsApprovals::parse(const std::string& text)
{
    // Bounds the work on a stored string that could hold anything.
    if (text.size() > 64) return std::nullopt;
    std::vector<std::int64_t> numbers;
    std::size_t at = 0;
    // The `<=` lets the piece after the last colon be read. For "4152:5890" the pieces start at 0
    // and 5, then `at` becomes 10 and the loop ends.
    while (at <= text.size()) {
        const std::size_t colon = std::min(text.find(':', at), text.size());
        const std::string_view piece(text.data() + at, colon - at);
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The number must fill the whole piece, so "5890x" is dropped.
        if (!piece.empty() && error == std::errc() && end == piece.data() + piece.size()) numbers.push_back(value);
        at = colon + 1;
    }
    if (numbers.size() != 2) return std::nullopt;
    return DuziVendorDevice{numbers[0], numbers[1]};
}

std::set<DuziVendorDevice> DuziVendorDefaultsApprovals::load() const
{
    std::set<DuziVendorDevice> devices;
    const auto stored = defaults_.rawValue(key);
    if (!stored || !stored->is_array()) return devices;
    std::size_t seen = 0;
    for (const auto& entry : *stored) {
        // Malformed entries count towards the limit too.
        if (++seen > maxEntries) break;
        if (!entry.is_string()) continue;
        if (const auto device = parse(entry.get<std::string>())) devices.insert(*device);
    }
    return devices;
}

void DuziVendorDefaultsApprovals::save(const std::set<DuziVendorDevice>& devices)
{
    std::vector<std::string> texts;
    for (const auto& d : devices) texts.push_back(std::to_string(d.vendorID) + ":" + std::to_string(d.productID));
    // Sorts as text and not by number: "10:1" comes before "9:1".
    std::sort(texts.begin(), texts.end());
    Json array = Json::array();
    for (const auto& t : texts) array.push_back(t);
    (void)defaults_.setRawValue(key, array);
}

} // namespace vorn
