#pragma once
// Lengths of names and captions, in user-perceived characters (not bytes).

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

struct DuziNameLimit {
    static constexpr std::size_t maximum = 28;               // longest ring name
    static constexpr std::size_t captionMaximum = 40;        // longest slot caption on the ring
    static constexpr std::size_t previewCaptionMaximum = 24; // longest slot caption in the settings preview

    // The first `maximum` characters of a name, or the name itself when it is not longer.
    static std::string clamped(std::string_view name);

    // The text cut for display with "…" when it has more than `limit` characters: its first
    // limit − 1 characters (at least one), blanks trimmed from both ends, then the ellipsis.
    static std::string shown(std::string_view text, std::size_t limit);
};

} // namespace vorn
