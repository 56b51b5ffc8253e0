#include "apprings/DuziFillAppRingsSheet.h"

#include "AppRingTestSupport.h"
#include "model/DuziBrand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

using testing::linkTo;
using testing::simpleRing;
using Kind = DuziFillState::Kind;

DuziAction linkSlot(const std::string& title)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::link;
    slot.title = title;
    slot.target = "https://example.org/" + title;
    return slot;
}

enum class Copy { empty, partial, complete };

// A main configuration of two rings and app rings whose copies of the second are as asked.
struct Stage {
    DuziConfiguration main;
    DuziAppProfileSet set;
    std::vector<std::string> log;
    std::vector<DuziFillQuestion> asked;
    int closes = 0;
    std::vector<Uuid> shown;
    std::unique_ptr<DuziFillAppRingsSheet> sheet;

    explicit Stage(const std::vector<std::pair<std::string, Copy>>& apps)
    {
        DuziGroup first = simpleRing("First", 8), second = simpleRing("Work", 8);
        second.hasShortcut = false;
        main.groups = {first, second};
        for (const auto& [name, copy] : apps) addApp(name, copy);
        DuziFillSheetHost host;
        host.mainConfiguration = [this] { return main; };
        host.appProfiles = [this] { return set; };
        host.editAppProfiles = [this](const std::function<void(DuziAppProfileSet&)>& change) { change(set); };
        host.logInfo = [this](std::string_view line) { log.emplace_back(line); };
        host.ask = [this](DuziFillQuestion question) { asked.push_back(std::move(question)); };
        sheet = std::make_unique<DuziFillAppRingsSheet>(ring(), host, [this] { ++closes; },
                                                        [this](const Uuid& id) { shown.push_back(id); });
    }
    const Uuid& ring() const { return main.groups[1].id; }
    void addApp(const std::string& name, Copy copy)
    {
        DuziAppProfile profile;
        profile.id = Uuid::random();
        profile.name = name;
        profile.configuration.groups = main.groups;
        auto& slots = profile.configuration.groups[1].layers[0].slots;
        if (copy == Copy::partial) slots[0] = linkSlot(name + "0");
        if (copy == Copy::complete)
            for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = linkSlot(name + std::to_string(i));
        set.profiles.push_back(profile);
        set.assignments.push_back(linkTo(profile, "org.example." + name, name));
    }
    void completeCopyOf(const std::string& name)
    {
        for (auto& profile : set.profiles)
            if (profile.name == name)
                for (auto& slot : profile.configuration.groups[1].layers[0].slots) slot = linkSlot(slot.id.toString());
    }
};

TEST(DuziFillAppRingsSheet, FooterFollowsTheNumberOfFillableRows)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Copy>> apps;
        std::string summary;
        std::string button;
        double opacity;
    };
    const std::vector<Case> cases{
        {"no rows", {}, "Nothing to fill.", "Fill", 0.35},
        {"only complete rows", {{"Alpha", Copy::complete}}, "Nothing to fill.", "Fill", 0.35},
        {"one fillable", {{"Alpha", Copy::empty}, {"Beta", Copy::complete}}, "1 of 2 can be filled.", "Fill", 1.0},
        {"three fillable", {{"Alpha", Copy::empty}, {"Beta", Copy::partial}, {"Gamma", Copy::complete}, {"Delta", Copy::empty}},
         "3 of 4 can be filled.", "Fill all 3", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(c.apps);
        EXPECT_EQ(stage.sheet->summary(), c.summary);
        EXPECT_EQ(stage.sheet->fillButtonTitle(), c.button);
        EXPECT_DOUBLE_EQ(stage.sheet->fillButtonOpacity(), c.opacity);
        EXPECT_EQ(stage.sheet->fillButtonEnabled(), c.opacity == 1.0);
        stage.sheet->askToFillAll();
        EXPECT_EQ(stage.asked.size(), c.opacity == 1.0 ? 1u : 0u);
    }
}

TEST(DuziFillAppRingsSheet, StatusLinesAndNames)
{
    struct Case {
        DuziFillState state;
        std::string line;
        bool fillable;
    };
    const std::vector<Case> cases{
        {{Kind::missing, {}}, "No copy of this ring yet", true},
        {{Kind::empty, {}}, "Its copy has no buttons", true},
        {{Kind::partial, {}}, "Its copy has some empty seats", true},
        {{Kind::complete, {}}, "Complete", false},
        {DuziFillState::cannot("It is switched off"), "Cannot be filled: It is switched off", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DuziFillAppRingsSheet::statusLine(c.state), c.line);
        EXPECT_EQ(DuziFillAppRingsSheet::isFillable(c.state), c.fillable);
    }
    Stage stage({{"Alpha", Copy::empty}});
    EXPECT_EQ(stage.sheet->subtitle(), "\u201CWork\u201D in each app");
    DuziFillAppRingsSheet unknown(Uuid::random(), {[&] { return stage.main; }, [&] { return stage.set; }, {}, {}, {}, {}},
                                  {}, {});
    EXPECT_EQ(unknown.ringName(), "this ring");
    EXPECT_TRUE(unknown.rows().empty());
    EXPECT_EQ(unknown.summary(), "Nothing to fill.");
}

TEST(DuziFillAppRingsSheet, QuestionNamesTheOneAppOrCountsThem)
{
    const auto original = DuziBrand::name;
    DuziBrand::name = "Vorn";
    Stage stage({{"Alpha", Copy::empty}, {"Beta", Copy::partial}});
    stage.sheet->askToFillRow("org.example.Beta");
    stage.sheet->askToFillAll();
    ASSERT_EQ(stage.asked.size(), 2u);
    EXPECT_EQ(stage.asked[0].title, "Fill \u201CWork\u201D for Beta?");
    EXPECT_EQ(stage.asked[0].message,
              "Vorn puts the app\u2019s own commands on \u201CWork\u201D, chosen the way they were for its first ring. "
              "A missing copy is made with this ring\u2019s name, symbol and look. A button already on a seat is never "
              "replaced, and no other ring is touched.");
    EXPECT_EQ(stage.asked[1].title, "Fill \u201CWork\u201D for 2 apps?");
    EXPECT_NE(stage.asked[1].message.find("Vorn puts each app\u2019s own commands"), std::string::npos);
    EXPECT_EQ(stage.asked[1].confirmTitle, "Fill");
    EXPECT_EQ(stage.asked[1].cancelTitle, "Cancel");
    EXPECT_EQ(stage.asked[1].symbol, "wand.and.sparkles");
    EXPECT_TRUE(stage.log.empty()) << "asking fills nothing";
    DuziBrand::name = original;
}

TEST(DuziFillAppRingsSheet, ConfirmedFillClosesAndShowsTheFirstFilledApp)
{
    Stage stage({{"Alpha", Copy::complete}, {"Beta", Copy::empty}, {"Gamma", Copy::partial}});
    stage.sheet->askToFillAll();
    ASSERT_EQ(stage.asked.size(), 1u);
    stage.asked[0].onConfirm();
    EXPECT_EQ(stage.log, std::vector<std::string>{"fill: asked for 2 apps, filled 2"});
    EXPECT_EQ(stage.closes, 1);
    ASSERT_EQ(stage.shown.size(), 1u);
    EXPECT_EQ(stage.shown[0], stage.set.profiles[1].id) << "the first filled in row order";
    EXPECT_EQ(stage.sheet->summary(), "Nothing to fill.");
}

TEST(DuziFillAppRingsSheet, FillThatFillsNothingKeepsTheSheetAndStillLogs)
{
    Stage stage({{"Alpha", Copy::empty}});
    stage.sheet->askToFillRow("org.example.Alpha");
    ASSERT_EQ(stage.asked.size(), 1u);
    stage.completeCopyOf("Alpha"); // filled elsewhere before the confirmation
    stage.asked[0].onConfirm();
    EXPECT_EQ(stage.log, std::vector<std::string>{"fill: asked for 1 app, filled 0"});
    EXPECT_EQ(stage.closes, 0);
    EXPECT_TRUE(stage.shown.empty());
}

TEST(DuziFillAppRingsSheet, ConfirmationOutlivesTheSheet)
{
    Stage stage({{"Alpha", Copy::empty}});
    stage.sheet->askToFillAll();
    stage.sheet.reset(); // the page took the sheet away while the dialog was open
    stage.asked[0].onConfirm();
    EXPECT_EQ(stage.log, std::vector<std::string>{"fill: asked for 1 app, filled 1"});
}

TEST(DuziFillAppRingsSheet, DoneClosesWithoutFilling)
{
    Stage stage({{"Alpha", Copy::empty}});
    const DuziAppProfileSet before = stage.set;
    stage.sheet->close();
    EXPECT_EQ(stage.closes, 1);
    EXPECT_EQ(stage.set, before);
    EXPECT_TRUE(stage.log.empty());
    stage.sheet->askToFillRow("org.example.Nobody");
    EXPECT_TRUE(stage.asked.empty());
}

} // namespace
} // namespace vorn
