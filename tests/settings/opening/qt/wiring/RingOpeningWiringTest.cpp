// The opening sub-tabs' host over the real controller, in the whole program on the in-memory
// platform: the chips come from the controller's own mouse plan, and follow the middle-click input
// as soon as it is set.

#include "TempFolder.h"

#include "app/DuziController.h"
#include "model/DuziBrand.h"
#include "program/InMemoryPlatform.h"
#include "program/VornProgram.h"
#include "program/RingOpeningWiring.h"
#include "settings/opening/DuziButtonsInUseChips.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace vorn {
namespace {

struct Program {
    Program()
    {
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QApplication(argc, argv);
        DuziBrand::name = "Vorn";
        program.launch(DuziLaunchKind::loginItem);
        controller = program.controller();
    }
    ~Program() { program.delegate().applicationWillTerminate(); }

    RingOpeningWiring& host() { return program.services().ringOpening; }

    test::TempFolder folder;
    DuziLogFile logFile{folder.path(), "/home/test"};
    InMemoryPlatform platform;
    VornProgram program{platform, logFile, DuziCrashBookkeeping{{}, false}, [] {}};
    DuziController* controller = nullptr;
};

TEST(RingOpeningWiring, ChipsComeFromTheControllersMousePlan)
{
    Program p;
    ASSERT_NE(p.controller, nullptr);
    p.controller->editConfiguration([](DuziConfiguration& configuration) {
        while (configuration.groups.size() < 3) {
            DuziGroup ring;
            ring.id = Uuid::random();
            ring.name = "Extra";
            ring.layers = {DuziLayer::empty(4)};
            configuration.groups.push_back(ring);
        }
        configuration.groups[0].name = "Main";
        configuration.groups[1].name = "Work";
        configuration.groups[2].name = "Home";
        // Back button, three times: a plain button, a global one and a ring's app-ring button.
        configuration.groups[0].mouseButton = 3;
        configuration.groups[1].globalMouseButton = 3;
        configuration.groups[2].appMouseButton = 3;
    });
    const auto chips = DuziButtonsInUseChips::chipsOf(p.host().mousePlan(), p.host().appProfiles());
    std::size_t warnings = 0, back = 0;
    for (const auto& chip : chips) {
        if (chip.warning) ++warnings;
        else if (chip.title == "Back button") ++back;
    }
    EXPECT_EQ(warnings, 2u);
    EXPECT_EQ(back, 1u);
    EXPECT_EQ(chips.front().id, "c0");
}

TEST(RingOpeningWiring, TheMiddleClickChipFollowsTheInputAtOnce)
{
    Program p;
    ASSERT_NE(p.controller, nullptr);
    const auto before = p.host().revision().value();
    ASSERT_EQ(p.host().setRemapInput(7, std::nullopt).kind, DuziAssignApplyResult::Kind::set);
    EXPECT_GT(p.host().revision().value(), before) << "the chips are told without any other edit";
    bool found = false;
    for (const auto& chip : DuziButtonsInUseChips::chipsOf(p.host().mousePlan(), p.host().appProfiles()))
        if (chip.owner.kind == DuziChipOwner::Kind::remap && chip.title == "Button 8") found = true;
    EXPECT_TRUE(found);
    EXPECT_EQ(p.host().remapInputTitle(), std::optional<std::string>("Button 8"));

    // Cleared from its chip: the stand-in goes.
    p.host().clearMouseOwner({DuziChipOwner::Kind::remap, {}, {}});
    EXPECT_FALSE(p.host().remapInputTitle());
}

} // namespace
} // namespace vorn
