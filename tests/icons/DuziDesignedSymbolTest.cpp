#include "icons/DuziDesignedSymbol.h"

#include "../support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace vorn {
namespace {

using namespace designed_symbol;

TEST(DuziDesignedSymbol, WeighsIdentifierNameWordsAndCategory)
{
    // app-chrome: 10 (identifier) + 8 (name) + 2 ("chrome" is a part of its name) + 1 ("google" a
    // keyword) = 21; globe 8.5 + 6.5 = 15. Both pass half of the best.
    const auto chrome = designedSymbolSuggestions(DuziAppBundleInfo{"com.google.Chrome", std::nullopt}, "Google Chrome",
                                                  std::nullopt, nullptr);
    ASSERT_GE(chrome.size(), 2u);
    EXPECT_EQ(chrome[0], "app-chrome");
    EXPECT_EQ(chrome[1], "globe");

    // An unknown app whose name holds a library name: the word counts 4 for that icon.
    const auto calendar = designedSymbolSuggestions(std::nullopt, "Calendar Pro", std::nullopt, nullptr);
    ASSERT_FALSE(calendar.empty());
    EXPECT_EQ(calendar[0], "calendar");
    for (const std::string& name : calendar) EXPECT_NE(name, "pro");

    // Two-letter words are not matched, but the whole name "tv" is a row of the name table.
    EXPECT_TRUE(designedSymbolSuggestions(std::nullopt, "Apple TV", std::nullopt, nullptr).empty());
    EXPECT_EQ(designedSymbolSuggestions(std::nullopt, "TV", std::nullopt, nullptr),
              (std::vector<std::string>{"tv-minimal-play", "tv"}));

    // A category alone: gamepad 2, dice 1.5; "action-games" counts as games. Equal scores go by name.
    const auto games = designedSymbolSuggestions(DuziAppBundleInfo{std::nullopt, "public.app-category.action-games"},
                                                 "Qq", std::nullopt, nullptr);
    EXPECT_EQ(games, (std::vector<std::string>{"gamepad-directional", "dice-6"}));
    const auto jetbrains = designedSymbolSuggestions(DuziAppBundleInfo{"com.jetbrains.goland", std::nullopt}, "Qq",
                                                     std::nullopt, nullptr);
    EXPECT_EQ(jetbrains, (std::vector<std::string>{"code-xml", "square-terminal"}));
    EXPECT_EQ(designedSymbolSuggestions(std::nullopt, "Qq", std::nullopt, nullptr), std::vector<std::string>{});
}

TEST(DuziDesignedSymbol, LinuxPackagesOfAnAppGetItsSymbolInAnyCase)
{
    // A name that tells nothing ("Qq"), so that only the identifier speaks.
    const std::vector<std::pair<std::string, std::string>> ids{
        {"com.spotify.Client", "app-spotify"}, {"spotify", "app-spotify"},          {"firefox-esr", "globe"},
        {"org.chromium.Chromium", "globe"},    {"code", "code-xml"},                {"com.visualstudio.code", "code-xml"},
        {"org.gnome.Terminal", "square-terminal"}, {"org.kde.konsole", "square-terminal"}, {"org.gnome.Nautilus", "folder"},
        {"ORG.XFCE.MOUSEPAD", "file-text"},    {"libreoffice-calc", "grid-3x2"},     {"libreoffice-impress", "presentation"},
        {"org.mozilla.Thunderbird", "mail"},   {"org.gnome.Evince", "file-text"},    {"us.zoom.Zoom", "video"},
    };
    for (const auto& [id, first] : ids) {
        const auto names = designedSymbolSuggestions(DuziAppBundleInfo{id, std::nullopt}, "Qq", std::nullopt, nullptr);
        ASSERT_FALSE(names.empty()) << id;
        EXPECT_EQ(names.front(), first) << id;
    }
    EXPECT_TRUE(designedSymbolSuggestions(DuziAppBundleInfo{"org.example.Unknown", std::nullopt}, "Qq", std::nullopt, nullptr).empty());
}

TEST(DuziDesignedSymbol, TiesGoByNameAndScoresSkipUnknownIcons)
{
    Scores scores;
    addSuggestionScores({"zap", "no-such-icon", "star", "mail"}, {"zap", "star", "mail"}, scores, 1, 0.5);
    EXPECT_EQ(scores.at("zap"), 1);
    EXPECT_FALSE(scores.contains("no-such-icon"));
    EXPECT_EQ(scores.at("star"), 0.5); // 1 − 2·0.5 = 0, raised to the floor of 0.5
    EXPECT_EQ(scores.at("mail"), 0.5);
    EXPECT_EQ(letterWords("zoom.us 2go-Now!"), (std::vector<std::string>{"zoom", "us", "go", "Now"}));
    EXPECT_EQ(categoryKey("public.app-category.developer-tools"), "developer-tools");
    EXPECT_EQ(categoryKey("kids-games"), "games");
    EXPECT_EQ(categoryKey("unknown"), std::nullopt);
    EXPECT_EQ(categoryFromDesktopCategories({"GTK", "Graphics", "Photography"}), "graphics-design");
    EXPECT_EQ(categoryFromDesktopCategories({"Network", "InstantMessaging"}), "social-networking");
    EXPECT_EQ(categoryFromDesktopCategories({"Network"}), std::nullopt);
    EXPECT_EQ(featureCorrelation({1, 2, 3}, {2, 4, 6}), 1);
    EXPECT_EQ(featureCorrelation({1, 1, 1}, {2, 4, 6}), 0);
    EXPECT_EQ(featureCorrelation({1, 2}, {1, 2, 3}), 0);
}

TEST(DuziDesignedSymbol, ReadsTheDesktopEntryAndMatchesShapes)
{
    const test::TempFolder folder;
    const std::string path = (folder.path() / "org.mozilla.firefox.desktop").string();
    std::ofstream(path) << "[Desktop Entry]\nType=Application\nName=Firefox\nExec=firefox\nCategories=Network;WebBrowser;\n";
    const auto info = appBundleInfo(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->identifier, "org.mozilla.firefox");
    EXPECT_EQ(info->categoryType, std::nullopt);
    EXPECT_FALSE(appBundleInfo((folder.path() / "missing.desktop").string()));

    // Shape evidence alone: an icon whose features correlate strongly gets 3r − 0.2.
    const std::vector<float> mark = {0, 1, 0, 1};
    const auto features = [&](const std::string& name) -> std::optional<std::vector<float>> {
        if (name == "star") return mark;
        return std::vector<float>{1, 0, 1, 0};
    };
    EXPECT_EQ(designedSymbolSuggestions(std::nullopt, "Qq", mark, features), std::vector<std::string>{"star"});
    EXPECT_EQ(designedSymbolSuggestions(std::nullopt, "Qq", std::nullopt, features), std::vector<std::string>{});
}

} // namespace
} // namespace vorn
