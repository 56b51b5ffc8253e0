/*
 * Copies a sentence with every exact, case-sensitive "Vorn" replaced by DuziBrand::name; the
 * search runs over the source text, so an inserted brand is never scanned again.
 */
#include "settings/opening/DuziOpeningText.h"

#include "model/DuziBrand.h"

namespace vorn {

std::string branded(std::string_view text)
{
    static constexpr std::string_view written = "Vorn";
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (true) {
        const std::size_t found = text.find(written, at);
        if (found == std::string_view::npos) break;
        out.append(text.substr(at, found - at));
        out.append(DuziBrand::name);
        at = found + written.size();
    }
    out.append(text.substr(at));
    return out;
}

} // namespace vorn
