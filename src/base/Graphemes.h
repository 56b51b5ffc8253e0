#pragma once
// Counting and cutting text by user-perceived characters (extended grapheme clusters): an emoji with
// skin tone or a family joined by zero-width joiners, a flag, a letter with combining marks and a
// Hangul syllable built from jamo each count as one.
//
// Invalid UTF-8 never stops these functions: every byte that does not start a well-formed sequence
// counts as one character of its own and is written out as U+FFFD, so the text they return is
// always valid UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

std::size_t graphemeCount(std::string_view utf8);

// The first n characters (all of the text when it has fewer).
std::string graphemePrefix(std::string_view utf8, std::size_t n);

// The text when it has at most `limit` characters, else its first limit − 1 characters followed by
// "…", so the result never has more than `limit` characters (none at all when limit is 0).
std::string limitedForDisplay(std::string_view utf8, std::size_t limit);

} // namespace vorn
