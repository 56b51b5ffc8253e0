#pragma once
// Small Unicode text helpers the display texts need: trimming white space, splitting lines and
// upper-casing, on UTF-8 text. Invalid UTF-8 is never an error: a byte that does not start a
// well-formed sequence is treated as a character that is neither space nor line break.

#include <string>
#include <string_view>
#include <vector>

namespace vorn::duzi_text {

// Space separators (Unicode Zs) and tab.
bool isWhitespace(char32_t c);
// Line feed, vertical tab, form feed, carriage return, next line, line and paragraph separators.
bool isLineBreak(char32_t c);

// Trims white space at both ends; with `lineBreaks` also line breaks.
std::string_view trimmed(std::string_view text, bool lineBreaks);

// The non-empty lines of the text, split at every line break (a CR LF pair gives one empty line
// between, which is dropped with the others).
std::vector<std::string_view> nonEmptyLines(std::string_view text);

// Every letter in its upper-case form.
std::string upperCased(std::string_view text);
// Every letter in its lower-case form.
std::string lowerCased(std::string_view text);

} // namespace vorn::duzi_text
