#include "actions/DuziOutcomeStatus.h"

#include "actions/DuziTextLines.h"
#include "base/Graphemes.h"

namespace vorn {

std::string DuziOutcomeStatus::lastLine(std::string_view errorText)
{
    const std::string text = DuziActionEngine::repairedUtf8(errorText);
    std::string_view last;
    for (std::string_view line : DuziActionEngine::splitLines(text)) last = line;
    const std::string_view trimmed = DuziActionEngine::trimmedBlanks(last);
    if (graphemeCount(trimmed) <= longestDetail) return std::string(trimmed);
    return graphemePrefix(trimmed, longestDetail) + "\u2026";
}

DuziOutcomeStatus DuziOutcomeStatus::of(const DuziProcessJob::Outcome& outcome, std::string_view errorText,
                                        std::string_view executable)
{
    using Kind = DuziProcessJob::Outcome::Kind;
    switch (outcome.kind) {
    case Kind::exited:
        return {outcome.status, lastLine(errorText)};
    case Kind::timedOut:
        return {124, "It took too long and was stopped"};
    case Kind::cancelled:
        return {130, "It was stopped"};
    case Kind::failedToStart:
        break;
    }
    std::string_view name = executable;
    while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos && name.size() > 1)
        name.remove_prefix(slash + 1);
    return {127, "Could not start " + std::string(name)};
}

} // namespace vorn
