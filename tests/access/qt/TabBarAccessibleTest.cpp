// The tabs of a sub-tab bar as a screen reader counts and names them.
#include "access/qt/ClickableViewAccessible.h"
#include "kit/ContentScale.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

// Tabs of the given widths in content units, side by side from the bar's left edge with a gap
// between, as the bar paints them; asking past the last tab is a fault the count must never commit.
struct PaintedTabs {
    std::vector<double> widths;
    double gap = 6;
    mutable bool askedPastTheEnd = false;

    QRectF rect(int index) const
    {
        if (index < 0 || index >= static_cast<int>(widths.size())) {
            askedPastTheEnd = true;
            return {};
        }
        double x = 4;
        for (int i = 0; i < index; ++i) x += widths[static_cast<std::size_t>(i)] + gap;
        return QRectF(x, 4, widths[static_cast<std::size_t>(index)], 28);
    }
    int count() const { return static_cast<int>(widths.size()); }
};

TEST(TabBarAccessible, CountsAndNamesEveryTabEvenPastTheBarsEdge)
{
    struct Case {
        std::string what;
        std::vector<double> widths;
        double barWidth; // content units
        std::vector<std::string> titles;
        int count;
        bool named;
    };
    const std::vector<std::string> nine = {"Vorn", "Design", "Material", "Layout", "Hover", "Animation", "Shortcut", "Mouse", "Apps"};
    const std::vector<double> nineWidths = {90, 70, 80, 66, 60, 90, 80, 62, 50};
    const std::vector<Case> cases = {
        {"all tabs inside the bar", nineWidths, 800, nine, 9, true},
        // The first tab grew (a symbol came into it) and the bar has not widened yet.
        {"the last tabs past the bar's edge for a moment", nineWidths, 600, nine, 9, true},
        {"one tab", {120}, 200, {"About"}, 1, true},
        {"no tabs", {}, 200, {}, 0, true},
        // A bar the settings window does not show: counted, but not named with the window's titles.
        {"titles of another bar", {60, 60}, 200, nine, 2, false},
    };
    for (const Case& c : cases) {
        QWidget bar;
        bar.resize(static_cast<int>(c.barWidth * kContentScale), static_cast<int>(36 * kContentScale));
        PaintedTabs tabs{c.widths};
        TabBarAccessible source(
            &bar, [&tabs] { return tabs.count(); }, [&tabs](int index) { return tabs.rect(index); },
            {[&c] { return c.titles; }, [] { return 1; }});
        ASSERT_EQ(source.accessibleItemCount(), c.count) << c.what;
        for (int i = 0; i < c.count; ++i) {
            const KitAccessibleFacts tab = source.accessibleItem(i);
            EXPECT_EQ(tab.role, QAccessible::PageTab) << c.what;
            EXPECT_EQ(tab.name.toStdString(), c.named ? c.titles[static_cast<std::size_t>(i)] : std::string()) << c.what << " tab " << i;
            EXPECT_EQ(tab.selected, c.named && i == 1) << c.what << " tab " << i;
        }
        EXPECT_FALSE(tabs.askedPastTheEnd) << c.what;
    }
}

TEST(TabBarAccessible, OnlyTheTabTheKeyboardIsOnReadsFocused)
{
    QWidget bar;
    bar.resize(static_cast<int>(400 * kContentScale), static_cast<int>(36 * kContentScale));
    PaintedTabs tabs{{80, 80, 80}};
    const std::vector<std::string> titles = {"Vorn", "Design", "Apps"};
    for (const int keyboard : {-1, 0, 2}) {
        TabBarAccessible source(
            &bar, [&tabs] { return tabs.count(); }, [&tabs](int index) { return tabs.rect(index); },
            {[&titles] { return titles; }, [] { return 0; }}, [keyboard] { return keyboard; });
        for (int i = 0; i < 3; ++i) EXPECT_EQ(source.accessibleItem(i).focused, i == keyboard) << "keyboard on " << keyboard << ", tab " << i;
    }
}

} // namespace
} // namespace vorn
