/*
 * Checks how approved devices are read from and written to the defaults as "vendor:product"
 * strings in decimal, first through the parser alone and then through a store over in-memory
 * defaults.
 */
#include "input/vendor/DuziVendorDefaultsApprovals.h"

#include "base/Json.h"
#include "platform/fake/MemoryDefaults.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(DuziVendorDefaultsApprovals, ParsesWhatItCanAndSavesSorted)
{
    // Empty parts are dropped, so "4152::5898" still has two numbers, while "1:2:3" has three and
    // fails. A sign is accepted; the 20-digit number does not fit 64 bits and gives nothing.
    const std::pair<const char*, std::optional<DuziVendorDevice>> cases[] = {
        {"4152:5890", DuziVendorDevice{4152, 5890}}, {"1038:abc", std::nullopt}, {"x", std::nullopt},
        {"4152::5898", DuziVendorDevice{4152, 5898}}, {"1:2:3", std::nullopt},   {"abc1038:5", std::nullopt},
        {"-5:7", DuziVendorDevice{-5, 7}},           {"", std::nullopt},        {"99999999999999999999:1", std::nullopt},
    };
    for (const auto& [text, device] : cases) EXPECT_EQ(DuziVendorDefaultsApprovals::parse(text), device) << text;

    MemoryDefaults defaults;
    DuziVendorDefaultsApprovals store(defaults);
    (void)defaults.setRawValue(DuziVendorDefaultsApprovals::key,
                               Json::array({"4152:5890", "1038:abc", "x", "4152::5898", "1:2:3", 17}));
    // Bad entries, the number 17 among them, are skipped without losing the good ones.
    EXPECT_EQ(store.load(), (std::set<DuziVendorDevice>{{4152, 5890}, {4152, 5898}}));
    store.save({{4152, 5890}, {1133, 45109}});
    EXPECT_EQ(*defaults.rawValue(DuziVendorDefaultsApprovals::key), Json::array({"1133:45109", "4152:5890"}));
    (void)defaults.setRawValue(DuziVendorDefaultsApprovals::key, Json("4152:5890"));
    EXPECT_TRUE(store.load().empty()) << "not an array";
}

} // namespace
} // namespace vorn
