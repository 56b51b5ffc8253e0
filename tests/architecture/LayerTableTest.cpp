// The table's own rules: reach is transitive, cycles and rows naming unknown folders are faults,
// and header families are told apart by their paths.

#include "LayerTable.h"

#include <gtest/gtest.h>

namespace vorn::architecture {
namespace {

TEST(LayerTable, ReachFollowsTheRowsDownAndNeverUpOrSideways)
{
    const LayerTable table({
        {"app", {"model", "platform"}, {}},
        {"model", {"base"}, {}},
        {"platform", {"base"}, {}},
        {"base", {}, {}},
    });
    EXPECT_TRUE(table.faults().empty());
    EXPECT_TRUE(table.mayInclude("app", "base"));
    EXPECT_TRUE(table.mayInclude("model", "model"));
    EXPECT_FALSE(table.mayInclude("model", "platform"));
    EXPECT_FALSE(table.mayInclude("base", "app"));
    EXPECT_FALSE(table.mayInclude("unknown", "base"));
    EXPECT_EQ(table.below("app"), (std::set<std::string>{"base", "model", "platform"}));
}

TEST(LayerTable, CyclesUnknownFoldersAndDoubleRowsAreFaults)
{
    const LayerTable table({
        {"app", {"model"}, {}},
        {"model", {"app", "settings"}, {}},
        {"base", {}, {}},
        {"base", {}, {}},
    });
    EXPECT_EQ(table.faults(), (std::vector<std::string>{
                                  "'app' reaches itself: the rows make a cycle",
                                  "'model' uses 'settings', which has no row",
                                  "'model' reaches itself: the rows make a cycle",
                                  "'base' has two rows",
                              }));
}

TEST(LayerTable, HeaderFamiliesAreToldApartByPath)
{
    using enum HeaderFamily;
    const std::vector<std::pair<std::string, std::optional<HeaderFamily>>> cases{
        {"QWidget", Qt},
        {"QtGui/qguiapplication_platform.h", Qt},
        {"QtDBus", Qt},
        {"X11/Xlib.h", X11},
        {"X11/extensions/XTest.h", X11},
        {"xcb/xcb.h", X11},
        {"xkbcommon/xkbcommon.h", X11},
        {"libudev.h", Udev},
        {"linux/hidraw.h", Hidraw},
        {"linux/input.h", Hidraw},
        {"pulse/pulseaudio.h", PulseAudio},
        {"dbus/dbus.h", DBus},
        {"atspi/atspi.h", AtSpi},
        {"vector", std::nullopt},
        {"queue", std::nullopt},
        {"Qt", std::nullopt},
        {"linux/limits.h", std::nullopt},
        {"nlohmann/json.hpp", std::nullopt},
        {"utf8proc.h", std::nullopt},
    };
    for (const auto& [header, family] : cases) EXPECT_EQ(headerFamily(header), family) << header;
}

} // namespace
} // namespace vorn::architecture
