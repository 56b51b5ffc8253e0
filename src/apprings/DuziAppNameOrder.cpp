/*
 * Orders app names without regard to case by comparing their case-folded, composed UTF-8 forms
 * byte by byte.
 */
#include "apprings/DuziAppNameOrder.h"

#include <utf8proc.h>

#include <cstdlib>

namespace vorn {

std::string caseFoldedName(std::string_view name)
{
    utf8proc_uint8_t* folded = nullptr;
    const auto length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(name.data()),
                                     static_cast<utf8proc_ssize_t>(name.size()), &folded,
                                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD));
    // A negative length is an error, such as invalid UTF-8; the name is then compared unfolded.
    if (length < 0) {
        std::free(folded);
        return std::string(name);
    }
    std::string result(reinterpret_cast<const char*>(folded), static_cast<std::size_t>(length));
    std::free(folded);
    return result;
}

bool appNameLess(std::string_view a, std::string_view b)
{
    const std::string fa = caseFoldedName(a);
    const std::string fb = caseFoldedName(b);
    // "Mail" and "mail" fold alike, so the raw bytes decide and "Mail" comes first.
    if (fa != fb) return fa < fb;
    return a < b;
}

} // namespace vorn
