#include "settings/root/DuziModalLayer.h"

#include "platform/fake/MemoryDefaults.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(DuziModalLayer, OneTapOnTheScrimClosesEverything)
{
    MemoryDefaults defaults;
    DuziModalLayer layer(defaults);
    EXPECT_FALSE(layer.isOpen());
    layer.openTroubleshooting();
    layer.presentPopout(DuziPopoutRequest{"icons", {}});
    EXPECT_TRUE(layer.isOpen());
    layer.presentPopout(DuziPopoutRequest{"symbols", {}}); // a new id replaces the view
    EXPECT_EQ(layer.popout()->id, "symbols");
    ASSERT_TRUE(defaults.setString(DuziModalLayer::kPendingVersionKey, "2.0"));
    layer.dismissAll();
    EXPECT_FALSE(layer.isOpen());
    EXPECT_TRUE(defaults.contains(DuziModalLayer::kPendingVersionKey)); // no what's-new was open
    layer.presentPopout(DuziPopoutRequest{"icons", {}});
    layer.presentPopout(std::nullopt);
    EXPECT_FALSE(layer.isOpen());
}

TEST(DuziModalLayer, APendingWhatsNewShowsOnceAndClosingItTakesTheKeys)
{
    struct Case {
        std::optional<std::string> version;
        std::optional<std::string> from;
        bool tourRuns;
        std::optional<std::string> title; // none: no sheet
        bool keysStay;
    };
    for (const Case& c : {Case{"2.3.1", "2.2", false, "Updated from 2.2", false},
                          Case{"2.3.1", std::nullopt, false, "Now installed", false},
                          Case{"", std::nullopt, false, std::nullopt, true},
                          Case{"2.3.1", "2.2", true, std::nullopt, true},
                          Case{std::nullopt, std::nullopt, false, std::nullopt, false}}) {
        MemoryDefaults defaults;
        if (c.version) ASSERT_TRUE(defaults.setString(DuziModalLayer::kPendingVersionKey, *c.version));
        if (c.from) ASSERT_TRUE(defaults.setString(DuziModalLayer::kPendingFromKey, *c.from));
        DuziModalLayer layer(defaults);
        layer.showPendingWhatsNew(c.tourRuns);
        EXPECT_EQ(layer.whatsNew() ? std::optional(layer.whatsNew()->context.title()) : std::nullopt, c.title);
        EXPECT_EQ(defaults.contains(DuziModalLayer::kPendingVersionKey), c.keysStay);
    }
    // A sheet the About page opened also takes pending keys when it closes.
    MemoryDefaults defaults;
    DuziModalLayer layer(defaults);
    layer.presentWhatsNew({"2.4", std::nullopt, {DuziWhatsNewContext::Kind::available, {}}, {}});
    EXPECT_EQ(layer.whatsNew()->identity(), "2.4|Available update");
    ASSERT_TRUE(defaults.setString(DuziModalLayer::kPendingVersionKey, "2.4"));
    ASSERT_TRUE(defaults.setString(DuziModalLayer::kPendingFromKey, "2.3"));
    layer.showPendingWhatsNew(false); // one is open already
    EXPECT_EQ(layer.whatsNew()->context.title(), "Available update");
    layer.dismissAll();
    EXPECT_FALSE(defaults.contains(DuziModalLayer::kPendingVersionKey));
    EXPECT_FALSE(defaults.contains(DuziModalLayer::kPendingFromKey));
}

// The same version in the same situation keeps the sheet that shows it; another replaces it.
TEST(DuziModalLayer, ARequestWithTheShownIdentityChangesNothing)
{
    MemoryDefaults defaults;
    DuziModalLayer layer(defaults);
    layer.presentWhatsNew({"2.4", std::nullopt, {DuziWhatsNewContext::Kind::available, {}}, {}});
    const unsigned shown = layer.revision().value();
    layer.presentWhatsNew({"2.4", std::nullopt, {DuziWhatsNewContext::Kind::available, {}}, [] {}});
    EXPECT_EQ(layer.revision().value(), shown);
    layer.presentWhatsNew({"2.4", std::nullopt, {DuziWhatsNewContext::Kind::installed, {}}, {}});
    EXPECT_NE(layer.revision().value(), shown);
    EXPECT_EQ(layer.whatsNew()->identity(), "2.4|Installed version");
}

} // namespace
} // namespace vorn
