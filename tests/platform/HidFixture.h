#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace vorn::test {

// The bytes of a recorded HID descriptor or report under tests/fixtures/hid; empty when missing.
inline std::vector<std::uint8_t> hidFixture(const char* name)
{
    std::ifstream in(std::filesystem::path(VORN_HID_FIXTURES) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace vorn::test
