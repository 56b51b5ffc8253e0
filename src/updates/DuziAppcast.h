// The update feed: an XML list of offered builds. Untrusted input: at most 1 MiB, no document type
// declaration, every field checked; anything else is refused with a sentence.
//
//   <feed>
//     <item>
//       <version>57</version>                    the build
//       <shortVersion>1.2.0</shortVersion>       the display version
//       <date>2026-12-01T10:00:00Z</date>        optional, UTC
//       <notes format="html">...</notes>         optional inline notes, or <notes link="https://..."/>
//       <enclosure url="https://..." length="123" signature="Base64"/>
//       <info link="https://..."/>               instead of an enclosure: an information-only item
//     </item>
//   </feed>
#pragma once

#include "updates/DuziUpdateError.h"
#include "updates/DuziUpdateFramework.h"

#include <string_view>
#include <variant>
#include <vector>

namespace vorn {

class DuziAppcast {
public:
    static constexpr std::size_t maximumBytes = 1 << 20;
    static constexpr std::size_t maximumItems = 256;

    // The items in feed order, or the error that refuses the feed (codes 1000 and 1002).
    static std::variant<std::vector<DuziAppcastItem>, DuziUpdateError> parse(std::string_view xml);
    // The newest item by build; none for an empty list.
    static std::optional<DuziAppcastItem> newest(const std::vector<DuziAppcastItem>& items);
    // "2026-12-01T10:00:00Z" as seconds since 1970.
    static std::optional<double> parseDate(std::string_view text);
};

} // namespace vorn
