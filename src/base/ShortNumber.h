#pragma once
// A number as a stream writes it by default and printf's "%g" does: six significant digits, no
// trailing zeros. Written by to_chars, without a stream's locale set-up or printf's format parse, as
// kept pictures' keys are built from such numbers on every frame.
#include <charconv>
#include <string>
#include <system_error>

namespace vorn {

inline std::string shortNumber(double value)
{
    char text[32]; // the longest six-digit form is "-1.23457e-308"
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return written.ec == std::errc() ? std::string(text, written.ptr) : std::to_string(value);
}

} // namespace vorn
