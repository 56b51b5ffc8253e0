// The desktop's answers for the button planner: an app's kind from its desktop entry's Categories,
// the first applications folder that holds the entry deciding.
#include "TempFolder.h"
#include "apprings/presets/DuziButtonPlanner.h"
#include "program/PresetsWiring.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::TempFolder;
using test::writeWhole;

// Writes desktop entries into two temporary folders, builds the category lookup over them and
// passes it to categoryOf and planPresetButtons. The lookup turns an app's identifier into its
// list of categories, from which the planner settles the app's kind and its starting buttons.
TEST(PresetsWiring, AnUnknownAppsKindComesFromItsDesktopEntry)
{
    TempFolder home;
    const auto user = home.path() / "user";
    const auto system = home.path() / "system";
    std::filesystem::create_directories(user);
    std::filesystem::create_directories(system);
    // The doubled semicolon leaves an empty item, which must be dropped from the list.
    writeWhole(user / "org.example.Mixer.desktop",
               "[Desktop Entry]\nType=Application\nName=Mixer\nCategories=AudioVideo;;Audio;AudioVideoEditing;\n");
    // Same file name with another category: if the system folder won, Mixer would come out as a
    // game.
    writeWhole(system / "org.example.Mixer.desktop", "[Desktop Entry]\nType=Application\nName=Mixer\nCategories=Game;\n");
    writeWhole(system / "org.example.Chat.desktop", "[Desktop Entry]\nName=Chat\nCategories=Network;InstantMessaging\n");
    writeWhole(system / "org.example.Plain.desktop", "[Desktop Entry]\nName=Plain\n");
    // The order matters: user is searched before system.
    const auto categories = desktopCategoriesIn({user, system});

    EXPECT_EQ(categories("org.example.Mixer"), (std::vector<std::string>{"AudioVideo", "Audio", "AudioVideoEditing"}));
    // The identifier with "../system/" would reach the existing Chat entry if it were simply
    // joined to a folder, so nullopt shows that it is not followed as a path. Plain has an entry
    // without Categories, and Missing has no entry at all; both give no kind.
    const std::vector<std::pair<std::string, std::optional<DuziAppCategory>>> cases{
        {"org.example.Mixer", DuziAppCategory::production},
        {"org.example.Chat", DuziAppCategory::communication},
        {"org.example.Plain", std::nullopt},
        {"org.example.Missing", std::nullopt},
        {"../system/org.example.Chat", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [bundleID, category] : cases) EXPECT_EQ(categoryOf(bundleID, categories), category) << bundleID;

    // A producer's ring starts with its kind's defaults.
    const auto plan = planPresetButtons("org.example.Mixer", {8}, categories);
    // The two counts add up to the 8 passed to the planner.
    EXPECT_EQ(plannedSummary(plan.buttons), "4 category, 4 standard");
}

} // namespace
} // namespace vorn
