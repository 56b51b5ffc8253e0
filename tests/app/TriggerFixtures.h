// Small rings for the trigger routing tests: named rings with fixed identities and helpers for the
// keystrokes and device buttons they claim.
#pragma once

#include "base/Uuid.h"
#include "model/DuziGroup.h"
#include "model/DuziHIDSignature.h"
#include "model/DuziKeystroke.h"

#include <string>

namespace vorn::test::triggers {

inline Uuid fixedID(std::uint8_t n)
{
    std::array<std::uint8_t, 16> bytes{};
    bytes[0] = 0xA0;
    bytes[15] = n;
    bytes[6] = 0x40; // version 4, so the text form looks like any other identity
    bytes[8] = 0x80;
    return Uuid(bytes);
}

inline DuziGroup ring(std::uint8_t n, std::string name = {})
{
    DuziGroup group;
    group.id = fixedID(n);
    group.name = name.empty() ? "Ring " + std::to_string(n) : std::move(name);
    return group;
}

constexpr std::uint64_t ctrlOpt = DuziKeystroke::controlFlag | DuziKeystroke::optionFlag;
inline constexpr DuziKeystroke ctrlOptQ{12, ctrlOpt};
inline constexpr DuziKeystroke ctrlOptW{13, ctrlOpt};
inline constexpr DuziKeystroke ctrlOptE{14, ctrlOpt};

inline DuziHIDSignature hid(std::int64_t page, std::int64_t usage, std::string device = "Mouse")
{
    return DuziHIDSignature{page, usage, std::move(device)};
}

} // namespace vorn::test::triggers
