#include "model/DuziPathNames.h"

#include <cctype>

namespace vorn {

std::string pathNameWithoutExtension(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    if (path == "/") return "";
    const auto slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

std::string linkHost(std::string_view link)
{
    // scheme ":" "//" authority, where the scheme is a letter followed by letters, digits, + - .
    const auto colon = link.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(link[0])))
        return "";
    for (std::size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(link[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
    }
    for (const char c : link) // a link with blanks or control characters is no link
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return "";
    std::string_view rest = link.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return "";
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') { // an IPv6 address keeps its colons
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return "";
        return std::string(authority.substr(1, close - 1));
    }
    return std::string(authority.substr(0, authority.find(':')));
}

} // namespace vorn
