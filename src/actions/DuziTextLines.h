#pragma once
// Small text helpers for what children print and what scripts hold: valid UTF-8 from any bytes, and
// lines split at every line-break character.

#include <string>
#include <string_view>
#include <vector>

namespace vorn::DuziActionEngine {

// The bytes as UTF-8, every ill-formed sequence (a lone byte, a cut or over-long sequence, a
// surrogate) replaced by U+FFFD.
std::string repairedUtf8(std::string_view bytes);

// Lines split at line feed, carriage return, vertical tab, form feed, next line, line separator and
// paragraph separator; empty lines dropped.
std::vector<std::string_view> splitLines(std::string_view text);

// Without spaces and tabs at both ends.
std::string_view trimmedBlanks(std::string_view text);

} // namespace vorn::DuziActionEngine
