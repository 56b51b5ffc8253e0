#include "model/DuziSetupPreview.h"

#include "model/DuziFanOwnership.h"
#include "model/DuziTriggerSummary.h"

namespace vorn {

namespace {

std::string counted(std::size_t count, std::string_view word)
{
    return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

std::string joinedParagraphs(const std::vector<std::string>& paragraphs)
{
    std::string body;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) body += (i ? "\n\n" : "") + paragraphs[i];
    return body;
}

// The first six entries, then " and N more".
std::string shortList(const std::vector<std::string>& entries)
{
    std::string list;
    for (std::size_t i = 0; i < entries.size() && i < 6; ++i) list += (i ? ", " : "") + entries[i];
    if (entries.size() > 6) list += " and " + std::to_string(entries.size() - 6) + " more";
    return list;
}

} // namespace

DuziSetupCounts summaryCounts(const DuziConfiguration& configuration, const std::optional<DuziAppProfileSet>& appRings)
{
    DuziSetupCounts counts;
    counts.groupFans = fanOwnedIDs(configuration).size();
    counts.ownRings = configuration.groups.size() - std::min(counts.groupFans, configuration.groups.size());
    if (appRings) {
        counts.appRings = appRings->profiles.size();
        counts.linkedApps = appRings->assignments.size();
    }
    return counts;
}

std::size_t runSlotCount(const DuziSetupParsed& parsed)
{
    std::size_t count = runSlotCount(parsed.configuration);
    if (parsed.appRings)
        for (const auto& profile : parsed.appRings->profiles) count += runSlotCount(profile.configuration);
    return count;
}

std::string groupFanPhrase(std::size_t count)
{
    if (count == 0) return {};
    return " and " + counted(count, "group fan");
}

std::string appDuziCountPhrase(std::size_t appRings, std::size_t apps)
{
    return counted(appRings, "app ring") + " (" + counted(apps, "app") + ")";
}

DuziDialogText replacePreview(const DuziSetupCounts& now, const DuziSetupCounts& file, bool fileCarriesAppRings,
                              std::size_t runSlotsInFile)
{
    std::vector<std::string> paragraphs;
    paragraphs.push_back("Your rings: The " + counted(now.ownRings, "ring") + groupFanPhrase(now.groupFans) +
                         " you have now will be replaced by the " + counted(file.ownRings, "ring") +
                         groupFanPhrase(file.groupFans) +
                         " in this file. That includes their designs, symbols, shortcuts and slots, and how your "
                         "rings look and sound.");
    const bool haveAppRings = now.appRings > 0;
    const std::string nowPhrase = appDuziCountPhrase(now.appRings, now.linkedApps);
    const std::string filePhrase = appDuziCountPhrase(file.appRings, file.linkedApps);
    if (fileCarriesAppRings && haveAppRings)
        paragraphs.push_back("App rings: Your " + nowPhrase + " will be replaced by the " + filePhrase +
                             " in this file, along with the apps they belong to and any apps you turned off.");
    else if (fileCarriesAppRings)
        paragraphs.push_back("App rings: You don't have any right now. This file adds " + filePhrase + ".");
    else if (haveAppRings)
        paragraphs.push_back("App rings: This file doesn't include any, so your " + nowPhrase +
                             " will stay as they are.");
    else
        paragraphs.push_back("App rings: This file doesn't include any, and you don't have any either.");
    if (runSlotsInFile > 0)
        paragraphs.push_back("Actions: This file has " + counted(runSlotsInFile, "Action button") + " that run" +
                             (runSlotsInFile == 1 ? "s" : "") +
                             " a shortcut, a file manager action or a command. None runs on its own. The first time you "
                             "press one, Vorn shows you what it will run and asks.");
    paragraphs.push_back(
        "This can't be undone with Ctrl+Z. If you want to keep what you have now, cancel and export it first.");
    return {"Replace your setup?", joinedParagraphs(paragraphs)};
}

DuziDialogText importSummary(const DuziSetupParsed& parsed, std::size_t ownRings, std::size_t appRings,
                             bool appRingsLeftAsTheyWere, const std::vector<std::string>& appsNotInstalled,
                             const std::vector<std::string>& missingSlots)
{
    std::vector<std::string> paragraphs;
    if (appRingsLeftAsTheyWere)
        paragraphs.push_back("Your setup now has " + counted(ownRings, "ring") + ". Your " + counted(appRings, "app ring") +
                             " were not changed.");
    else
        paragraphs.push_back("Your setup now has " + counted(ownRings, "ring") + " and " + counted(appRings, "app ring") +
                             ".");
    if (!appsNotInstalled.empty())
        paragraphs.push_back("These apps aren't installed on this computer, but their app rings are still in your setup: " +
                             shortList(appsNotInstalled) + ".");
    if (!missingSlots.empty())
        paragraphs.push_back("Some buttons open an app or file that can't be found on this computer. They are still in "
                             "your setup: " +
                             shortList(missingSlots) + ".");
    if (!parsed.ignoredLiveReferences.empty()) {
        std::string keys;
        for (std::size_t i = 0; i < parsed.ignoredLiveReferences.size(); ++i)
            keys += (i ? ", " : "") + parsed.ignoredLiveReferences[i];
        paragraphs.push_back("This file contained technical items that Vorn never reads (" + keys +
                             "). They were skipped.");
    }
    for (const auto& repair : parsed.repairs) paragraphs.push_back(repair);
    return {"Setup imported", joinedParagraphs(paragraphs)};
}

} // namespace vorn
