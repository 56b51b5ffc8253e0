#include "apprings/menus/DuziMenuTitles.h"

#include "base/Utf8.h"

#include <utf8proc.h>

#include <algorithm>
#include <vector>

namespace vorn {

namespace {

void removeAll(std::string& text, std::string_view what)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

bool isSpace(utf8proc_int32_t c)
{
    if (c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x85) return true;
    const auto category = utf8proc_category(c);
    return category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL || category == UTF8PROC_CATEGORY_ZP;
}

} // namespace

std::string normalisedMenuTitle(std::string_view title)
{
    std::string text(title);
    removeAll(text, "\u2026");
    removeAll(text, "...");

    // Most titles are plain ASCII: trimmed and lower-cased without decoding (the planners normalise
    // every title of a large menu bar).
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        const auto first = std::find_if_not(text.begin(), text.end(), space);
        const auto last = std::find_if_not(text.rbegin(), text.rend(), space).base();
        std::string out = first < last ? std::string(first, last) : std::string();
        for (auto& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }

    // Decode once; trim spaces at both ends and lower-case what is left. Bytes that are not UTF-8 are
    // kept as they are: a title from another app may hold anything.
    std::vector<std::pair<utf8proc_int32_t, std::string_view>> points;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    std::size_t at = 0;
    while (at < text.size()) {
        utf8proc_int32_t c = -1;
        auto length = utf8proc_iterate(bytes + at, static_cast<utf8proc_ssize_t>(text.size() - at), &c);
        if (length <= 0) {
            length = 1;
            c = -1;
        }
        points.emplace_back(c, std::string_view(text).substr(at, static_cast<std::size_t>(length)));
        at += static_cast<std::size_t>(length);
    }
    std::size_t first = 0, last = points.size();
    while (first < last && points[first].first >= 0 && isSpace(points[first].first)) ++first;
    while (last > first && points[last - 1].first >= 0 && isSpace(points[last - 1].first)) --last;

    std::string out;
    out.reserve(text.size());
    for (std::size_t i = first; i < last; ++i) {
        if (points[i].first < 0) out += points[i].second;
        else appendUtf8(out, static_cast<char32_t>(utf8proc_tolower(points[i].first)));
    }
    return out;
}

bool isSkippedMenuTitle(std::string_view title)
{
    const std::string normalised = normalisedMenuTitle(title);
    return std::find(skippedMenuTitles.begin(), skippedMenuTitles.end(), normalised) != skippedMenuTitles.end()
        || normalised.find("recent") != std::string::npos;
}

} // namespace vorn
