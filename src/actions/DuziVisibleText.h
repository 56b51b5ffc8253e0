#pragma once
// Text shown in a confirmation exactly as it will act: control characters as their control pictures
// (U+2400 …), and characters that reorder or hide text (bidirectional controls, zero-width
// characters, C1 controls) as "<U+XXXX>", so that nothing can make a command look like another.
// Line feeds and tabs stay, because they lay the text out as it runs; ill-formed UTF-8 becomes U+FFFD.

#include <string>
#include <string_view>

namespace vorn::DuziActionEngine {

std::string visibleText(std::string_view text);

} // namespace vorn::DuziActionEngine
