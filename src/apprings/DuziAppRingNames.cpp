/*
 * Makes names for app rings that fit the length limit and differ from those already in the set.
 * uniqueName trims, caps, then compares lowered names, adding a number only on a clash.
 */
#include "apprings/DuziAppRingNames.h"

#include "base/Graphemes.h"

#include <unordered_set>

namespace vorn {

namespace {

bool blankCharacter(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string trimmed(std::string_view text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && blankCharacter(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && blankCharacter(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

// Only A to Z are folded, so "MAIL" clashes with "mail" but "É" does not clash with "é".
std::string lowered(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// suffix.size() counts bytes while the limit counts characters; they agree because the suffix is a
// space and digits.
std::string withSuffix(const std::string& base, const std::string& suffix)
{
    const std::size_t room = DuziAppProfile::maximumNameLength - suffix.size();
    return graphemePrefix(base, room) + suffix;
}

} // namespace

std::string cappedAppRingName(std::string_view name)
{
    return graphemePrefix(name, DuziAppProfile::maximumNameLength);
}

std::string uniqueName(const DuziAppProfileSet& set, std::string_view wish)
{
    std::string name = trimmed(wish);
    if (name.empty()) name = "App ring";
    // Capped before the comparison, since the cut name is the one that would be stored.
    name = cappedAppRingName(name);
    std::unordered_set<std::string> taken;
    for (const auto& profile : set.profiles) taken.insert(lowered(profile.name));
    if (!taken.contains(lowered(name))) return name;
    // At most one more number than there are profiles is ever needed.
    for (std::size_t n = 2;; ++n) {
        // Each try starts from name, giving "Mail 2" then "Mail 3", never "Mail 2 3".
        std::string candidate = withSuffix(name, " " + std::to_string(n));
        if (!taken.contains(lowered(candidate))) return candidate;
    }
}

} // namespace vorn
