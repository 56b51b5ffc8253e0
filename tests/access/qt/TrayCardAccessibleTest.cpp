// The tray card's look segments as a screen reader reads them: radio buttons, the one each control
// has chosen checked, following the look as it changes, and none checked while a look is mixed.
#include "access/qt/TrayCardAccessible.h"

#include "base/FakeScheduler.h"
#include "kit/VornInterface.h"
#include "menubar/qt/DuziStatusMenuView.h"
#include "model/DuziBrand.h"
#include "platform/fake/MemoryDefaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {
namespace {

struct NoPanelHost : DuziStatusMenuHost {
    void openPanel() override {}
    void closePanel() override {}
};

struct TrayCard {
    FakeScheduler clock;
    NoPanelHost host;
    DuziStatusMenu menu{clock, host};
    MemoryDefaults defaults;
    VornInterface interface{defaults};
    DuziStatusMenuView view{{menu, interface, [](std::function<void(DuziAppearance&)>) {}, QStringLiteral("Version 1.4")}};
    TrayCardAccessible source{&view};

    TrayCard() { view.resize(view.sizeHint()); }

    // Each look control ("App scheme", …) and the names of its segments that read checked.
    std::map<std::string, std::vector<std::string>> checked() const
    {
        std::map<std::string, std::vector<std::string>> found;
        for (int i = 0; i < source.accessibleItemCount(); ++i) {
            const KitAccessibleFacts part = source.accessibleItem(i);
            if (part.description.isEmpty()) {
                EXPECT_EQ(part.role, QAccessible::Button) << part.name.toStdString();
                EXPECT_FALSE(part.checkable) << part.name.toStdString();
                continue;
            }
            EXPECT_EQ(part.role, QAccessible::RadioButton) << part.name.toStdString();
            EXPECT_TRUE(part.checkable);
            EXPECT_EQ(part.selected, part.checked);
            auto& names = found[part.description.toStdString()];
            if (part.checked) names.push_back(part.name.toStdString());
        }
        return found;
    }
};

TEST(TrayCardAccessible, EachLookControlReadsTheSegmentItHasChosen)
{
    struct Case {
        std::string what;
        VornScheme scheme;
        VornMaterial material;
        std::optional<DuziPalette> palette;
        std::optional<DuziMenuMaterial> ringMaterial;
        std::vector<std::string> app;   // scheme, material
        std::vector<std::string> rings; // scheme, material; empty: nothing checked
    };
    const std::vector<Case> cases = {
        {"dark plain, rings light frost", VornScheme::dark, VornMaterial::plain, DuziPalette::light, DuziMenuMaterial::frost,
         {"Dark", "Plain"}, {"Light", "Frost"}},
        {"changed elsewhere", VornScheme::automatic, VornMaterial::liquid, DuziPalette::dark, DuziMenuMaterial::liquid,
         {"Auto", "Liquid"}, {"Dark", "Liquid"}},
        // Rings that differ have no one look: no segment may claim it.
        {"rings mixed", VornScheme::light, VornMaterial::frost, std::nullopt, std::nullopt, {"Light", "Frost"}, {}},
    };
    TrayCard card;
    const std::string rings = DuziBrand::name;
    for (const Case& c : cases) {
        card.interface.scheme().set(c.scheme);
        card.interface.material().set(c.material);
        card.menu.model.look.duziScheme.set(c.palette);
        card.menu.model.look.duziMaterial.set(c.ringMaterial);
        auto checked = card.checked();
        ASSERT_EQ(checked.size(), 4u) << c.what;
        EXPECT_EQ(checked["App scheme"], std::vector<std::string>{c.app[0]}) << c.what;
        EXPECT_EQ(checked["App material"], std::vector<std::string>{c.app[1]}) << c.what;
        EXPECT_EQ(checked[rings + " scheme"], c.rings.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.rings[0]}) << c.what;
        EXPECT_EQ(checked[rings + " material"], c.rings.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.rings[1]}) << c.what;
    }
}

// The row or tile the keyboard highlights is the part that reads focused (the part a screen reader is
// told the focus moved to); a highlight the pointer made is no focus.
TEST(TrayCardAccessible, TheKeyboardsHighlightIsTheFocusedPart)
{
    TrayCard card;
    using Row = DuziStatusMenuModel::Row;
    DuziStatusMenuModel& model = card.menu.model;
    const auto focusedNames = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < card.source.accessibleItemCount(); ++i)
            if (card.source.accessibleItem(i).focused) names.push_back(card.source.accessibleItem(i).name.toStdString());
        return names;
    };
    EXPECT_TRUE(focusedNames().empty());
    EXPECT_EQ(card.source.keyboardPart(), -1);

    struct Step {
        std::string what;
        std::function<void()> act;
        std::vector<std::string> focused;
    };
    const std::vector<Step> steps = {
        {"Down from nothing", [&] { model.moveHighlight(1); }, {"Show the ring"}},
        {"Down onto the tiles", [&] { model.moveHighlight(1); }, {"Search settings"}},
        {"Right to the second tile", [&] { model.moveTileFocus(1); }, {"Zarar Iruz"}},
        {"the pointer on Settings", [&] { model.setHighlight(Row::settings, false); }, {}},
        {"the keyboard on Settings", [&] { model.setHighlight(Row::settings, true); }, {"Settings"}},
        {"the card closes", [&] { model.resetInteraction(); }, {}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(focusedNames(), step.focused) << step.what;
        const int part = card.source.keyboardPart();
        EXPECT_EQ(part >= 0, !step.focused.empty()) << step.what;
    }
}

} // namespace
} // namespace vorn
