#include "model/DuziIdentity.h"

#include "base/Graphemes.h"
#include "model/DuziBrand.h"
#include "model/DuziFanOwnership.h"
#include "model/DuziRoman.h"
#include "model/DuziText.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <unordered_set>
#include <utf8proc.h>

namespace vorn {

DuziThemeKind DuziIdentity::designForPosition(std::int64_t position)
{
    const auto clamped = std::clamp<std::int64_t>(position, 1, positionCount);
    return designs[static_cast<std::size_t>(clamped - 1)];
}

std::string_view DuziIdentity::symbolForPosition(std::int64_t position)
{
    if (position <= 1) return originalSymbol;
    return additionalSymbols[static_cast<std::size_t>(std::min<std::int64_t>(position, positionCount) - 2)];
}

std::string_view DuziIdentity::symbolForNumeral(std::int64_t numeral)
{
    constexpr auto count = static_cast<std::int64_t>(additionalSymbols.size());
    // Taken on the remainder first, so the smallest stored number cannot overflow in n − 2.
    auto index = (numeral % count - 2) % count;
    if (index < 0) index += count;
    return additionalSymbols[static_cast<std::size_t>(index)];
}

std::string cappedRingName(std::string_view name)
{
    return graphemePrefix(name, DuziIdentity::longestName);
}

std::string foldedRingName(std::string_view name)
{
    // graphemePrefix writes invalid bytes as U+FFFD, so utf8proc always gets valid text.
    const std::string valid = graphemePrefix(duzi_text::trimmed(name, true), std::numeric_limits<std::size_t>::max());
    utf8proc_uint8_t* folded = nullptr;
    const auto length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(valid.data()),
                                     static_cast<utf8proc_ssize_t>(valid.size()), &folded,
                                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE |
                                                                    UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK));
    if (length < 0) {
        std::free(folded);
        return valid;
    }
    std::string result(reinterpret_cast<const char*>(folded), static_cast<std::size_t>(length));
    std::free(folded);
    return result;
}

std::string defaultRingName(std::string_view baseName, int position)
{
    const auto numeral = DuziRoman::numeral(position);
    if (!numeral || position <= 1) return cappedRingName(baseName);
    // Cut the base, not the whole, so that the numeral that tells the rings apart survives.
    const std::string suffix = " " + *numeral;
    return graphemePrefix(baseName, DuziIdentity::longestName - suffix.size()) + suffix;
}

namespace {

struct OwnRingPositions {
    std::vector<const DuziGroup*> ownRings; // in configuration order
    std::unordered_map<Uuid, int> positions;
    std::string baseName;
};

std::string baseNameOf(const DuziGroup* holderOfOne)
{
    if (!holderOfOne) return DuziBrand::name;
    return baseDuziName(std::optional<std::string_view>{holderOfOne->name});
}

OwnRingPositions computePositions(const DuziConfiguration& configuration)
{
    OwnRingPositions out;
    const auto fanOwned = fanOwnedIDs(configuration);
    for (const auto& group : configuration.groups)
        if (!fanOwned.count(group.id)) out.ownRings.push_back(&group);

    std::array<bool, DuziIdentity::positionCount + 1> taken{};
    std::vector<int> positionOf(out.ownRings.size(), 0); // by ring of its own, 0 for none
    const DuziGroup* holderOfOne = nullptr;

    for (std::size_t i = 0; i < out.ownRings.size(); ++i) {
        const auto stored = out.ownRings[i]->identityPosition;
        if (!stored || *stored < 1 || *stored > DuziIdentity::positionCount || taken[static_cast<std::size_t>(*stored)])
            continue;
        positionOf[i] = static_cast<int>(*stored);
        taken[static_cast<std::size_t>(*stored)] = true;
        if (*stored == 1) holderOfOne = out.ownRings[i];
    }
    if (!taken[1] && !out.ownRings.empty() && positionOf[0] == 0) {
        positionOf[0] = 1;
        taken[1] = true;
        holderOfOne = out.ownRings[0];
    }

    out.baseName = baseNameOf(holderOfOne);
    std::array<std::string, DuziIdentity::positionCount + 1> foldedDefaults;
    for (int p = 2; p <= DuziIdentity::positionCount; ++p)
        foldedDefaults[static_cast<std::size_t>(p)] = foldedRingName(defaultRingName(out.baseName, p));

    for (std::size_t i = 0; i < out.ownRings.size(); ++i) {
        if (positionOf[i] != 0) continue;
        const std::string name = foldedRingName(out.ownRings[i]->name);
        for (int p = 2; p <= DuziIdentity::positionCount; ++p) {
            if (taken[static_cast<std::size_t>(p)] || foldedDefaults[static_cast<std::size_t>(p)] != name) continue;
            positionOf[i] = p;
            taken[static_cast<std::size_t>(p)] = true;
            break;
        }
    }

    for (std::size_t i = 0; i < out.ownRings.size(); ++i)
        if (positionOf[i] != 0) out.positions.emplace(out.ownRings[i]->id, positionOf[i]);
    return out;
}

} // namespace

std::unordered_map<Uuid, int> identityPositions(const DuziConfiguration& configuration)
{
    return computePositions(configuration).positions;
}

std::string identityBaseName(const DuziConfiguration& configuration)
{
    return computePositions(configuration).baseName;
}

NewDuziIdentity freshDuziIdentity(const DuziConfiguration& configuration)
{
    const OwnRingPositions own = computePositions(configuration);
    std::array<bool, DuziIdentity::positionCount + 1> taken{};
    for (const auto& [id, position] : own.positions) taken[static_cast<std::size_t>(position)] = true;
    std::unordered_set<std::string> usedNames;
    for (const DuziGroup* ring : own.ownRings) usedNames.insert(foldedRingName(ring->name));

    const auto candidateFor = [&](int position) {
        return position == 1 ? cappedRingName(DuziBrand::name) : defaultRingName(own.baseName, position);
    };
    const auto isUnused = [&](const std::string& name) { return !usedNames.count(foldedRingName(name)); };
    const auto identity = [](int position, std::string name) {
        return NewDuziIdentity{position, std::move(name), std::string(DuziIdentity::symbolForPosition(position)),
                               DuziIdentity::designForPosition(position)};
    };

    for (int p = 1; p <= DuziIdentity::positionCount; ++p) {
        if (taken[static_cast<std::size_t>(p)]) continue;
        std::string candidate = candidateFor(p);
        if (isUnused(candidate)) return identity(p, std::move(candidate));
    }

    int position = DuziIdentity::positionCount;
    for (int p = 1; p <= DuziIdentity::positionCount; ++p)
        if (!taken[static_cast<std::size_t>(p)]) {
            position = p;
            break;
        }
    const std::string candidate = candidateFor(position);
    if (isUnused(candidate)) return identity(position, candidate);
    // At most as many numbers are needed as there are names in use, so this ends.
    for (std::size_t number = 2;; ++number) {
        const std::string suffix = " " + std::to_string(number);
        std::string numbered = graphemePrefix(candidate, DuziIdentity::longestName - suffix.size()) + suffix;
        if (isUnused(numbered)) return identity(position, std::move(numbered));
    }
}

std::vector<std::string> duziSymbolChoices(const std::vector<std::string>& lineIconNames)
{
    std::vector<std::string> choices;
    choices.reserve(lineIconNames.size() + 10);
    choices.emplace_back(DuziIdentity::originalSymbol);
    for (auto symbol : DuziIdentity::additionalSymbols) choices.emplace_back(symbol);
    choices.emplace_back("adobe.mark");
    choices.emplace_back("vorn.zarariruz");
    for (const auto& name : lineIconNames)
        if (std::find(DuziIdentity::additionalSymbols.begin(), DuziIdentity::additionalSymbols.end(), name) ==
            DuziIdentity::additionalSymbols.end())
            choices.push_back(name);
    return choices;
}

} // namespace vorn
