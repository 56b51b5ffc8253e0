#include "model/DuziHIDSignature.h"


#include <cstdio>

namespace vorn {

std::string DuziHIDSignature::displayName() const { return hidButtonName(usagePage, usage); }

std::string hidButtonName(std::int64_t usagePage, std::int64_t usage)
{
    constexpr std::int64_t logitechVendorPage = 0xFF43;
    constexpr std::int64_t consumerPage = 0x0C;
    constexpr std::int64_t buttonPage = 0x09;
    char text[96];
    const auto u = static_cast<long long>(usage);
    const auto page = static_cast<long long>(usagePage);
    // Negative numbers print as their two's-complement bits, as the hexadecimal formats always have.
    const auto hex = [](long long n) { return static_cast<unsigned long long>(n); };
    if (usagePage == logitechVendorPage) {
        if (usage == 0xC3) return "Gesture button";
        if (usage == 0xC4) return "Wheel mode button";
        std::snprintf(text, sizeof text, "Logitech button 0x%02llX", hex(u));
    } else if (usagePage == consumerPage) {
        std::snprintf(text, sizeof text, "Media button 0x%02llX", hex(u));
    } else if (usagePage == buttonPage) {
        std::snprintf(text, sizeof text, "Button %lld", u);
    } else {
        std::snprintf(text, sizeof text, "Button %lld on page 0x%02llX", u, hex(page));
    }
    return text;
}



} // namespace vorn
