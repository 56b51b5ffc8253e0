// The controller's button operations: who holds an input, setting and clearing a ring's buttons and
// the middle-button stand-in, and the assistants' wiring.
#include "AppCoreFakes.h"
#include "app/DuziMigrations.h"
#include "app/ports/DuziMouseButtonsService.h"
#include "apprings/DuziStoredAppRingSet.h"
#include "model/json/DuziAppProfileSetJson.h"
#include "model/json/DuziConfigurationJson.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

class RecordingMouseButtons final : public DuziMouseButtonsService {
public:
    std::optional<std::int64_t> standIn;
    // Works in both directions: a test may seed it as an earlier choice, and the controller reads
    // it through deviceStandIn and replaces it through setDeviceStandIn.
    std::optional<DuziHIDSignature> device;
    // Kept so that a test can play a button press by calling it. It is empty until a recorder is
    // installed and again after it is cleared.
    std::function<void(std::int64_t)> standardRecorder;
    // Counts the clears, because an empty recorder alone cannot be told from one that was not
    // installed.
    int standardClears = 0;
    bool mice = true;
    void setMiddleButtonStandIn(std::optional<std::int64_t> button) override { standIn = button; }
    void setStandardRecorder(std::function<void(std::int64_t)> h) override { standardRecorder = std::move(h); }
    void clearStandardRecorder() override
    {
        ++standardClears;
        standardRecorder = nullptr;
    }
    // Device recorders are dropped, so no device press can be played here; the tests hand device
    // signatures straight to the controller.
    void setDeviceRecorder(std::function<void(const DuziHIDSignature&)>) override {}
    void clearDeviceRecorder() override {}
    std::optional<DuziHIDSignature> deviceStandIn() const override { return device; }
    void setDeviceStandIn(std::optional<DuziHIDSignature> s) override { device = std::move(s); }
    bool mousePresent() const override { return mice; }
    bool logitechPresent() const override { return false; }
    void setOnTapReplaced(std::function<void()>) override {}
};

// Builds a ring with a random id and no triggers, so two rings of the same name are still
// different owners and a test adds just the claims it needs.
DuziGroup ring(std::string name)
{
    DuziGroup group;
    group.id = Uuid::random();
    group.name = std::move(name);
    group.layers = {DuziLayer::empty(2)}; // the fewest a stored layer may hold
    return group;
}

class ControllerButtons : public ::testing::Test {
protected:
    // Runs before a test and again inside the table tests, so it must rebuild everything:
    // documents, controller and the ids kept below.
    void SetUp() override
    {
        DuziConfiguration configuration;
        auto work = ring("Work");
        // Work holds two claims: standard button 3 in the global role, and a device button in
        // hidButton, the field of the automatic role.
        work.globalMouseButton = 3;
        work.hidButton = DuziHIDSignature{12, 0xE9, "Trail"};
        configuration.groups = {work, ring("Play")};
        ASSERT_TRUE(f.defaults.setDocument("configuration", toJson(configuration)));
        // The guard keys are set beforehand so that the stored rings reach the tests as written
        // here.
        for (const auto& migration : DuziMigrations::all()) ASSERT_TRUE(f.defaults.setBool(migration.guardKey, true));
        // Mail has a ring of its own on button 5, with a ring of its own on button 6; app rings are
        // off, and its button still counts as taken.
        DuziAppProfile mail;
        mail.id = Uuid::random();
        mail.name = "Mail ring";
        auto mailRing = ring("Mail inbox");
        mailRing.mouseButton = 6;
        mail.configuration.groups = {mailRing};
        DuziAppProfileSet set;
        set.isEnabled = false;
        set.profiles = {mail};
        // Button 5 belongs to the assignment, which ties the application to the profile, and not
        // to a ring inside the profile. It is therefore a claim apart from the 6 above.
        set.assignments = {{"org.mail", "Mail", std::nullopt, mail.id, 5, std::nullopt}};
        ASSERT_TRUE(f.defaults.setDocument("appProfiles", toJson(set)));
        ASSERT_TRUE(f.defaults.setBool(DuziStoredAppRingSet::decidedKey, true));
        mailProfile_ = mail.id;
        auto services = f.services();
        // The fake has to be in place before the controller is built from these services, or the
        // calls under test would go to another object.
        services.mouseButtons = &buttons;
        f.controller = std::make_unique<DuziController>(services);
        controller = f.controller.get();
        // The ids are random, so they are read back by position: Work was stored first and Play
        // second.
        work_ = live().groups[0].id;
        play_ = live().groups[1].id;
        // Drops what building the controller journaled, so the counts in a test start from zero.
        f.journal.calls.clear();
    }
    // Refers to the controller's current value. A test that compares before with after has to take
    // a copy.
    const DuziConfiguration& live() const { return controller->configuration.value(); }

    ControllerFixture f;
    RecordingMouseButtons buttons;
    DuziController* controller = nullptr;
    Uuid work_, play_, mailProfile_;
};

using R = DuziAssignApplyResult::Kind;

TEST_F(ControllerButtons, HoldersAndRefusalsByPhysicalButton)
{
    struct Case {
        const char* name;
        DuziMouseRole role;
        std::optional<std::int64_t> button;
        std::optional<DuziHIDSignature> device;
        bool onWork; // set on the ring that holds the claims
        R result;
    };
    // Standard buttons count from zero and usages on device page 9 from one, so usage 4 is button
    // 3. Other device buttons are told apart by device name too: page 12 usage 0xE9 is taken on
    // Trail but free on Other.
    const Case cases[] = {
        {"button 3 held as another ring's global button", DuziMouseRole::automatic, 3, std::nullopt, false, R::refused},
        {"device page 9 usage 4 is standard button 3", DuziMouseRole::automatic, std::nullopt,
         DuziHIDSignature{9, 4, "Mouse"}, false, R::refused},
        {"a held device button", DuziMouseRole::frontApp, std::nullopt, DuziHIDSignature{12, 0xE9, "Trail"}, false,
         R::refused},
        {"the same device on another device name is another button", DuziMouseRole::frontApp, std::nullopt,
         DuziHIDSignature{12, 0xE9, "Other"}, false, R::set},
        {"the owner's own claim is passed over", DuziMouseRole::global, 3, std::nullopt, true, R::set},
        {"another role of the same ring is another owner", DuziMouseRole::automatic, 3, std::nullopt, true, R::refused},
        {"a free button", DuziMouseRole::automatic, 4, std::nullopt, false, R::set},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted case stores a claim that could refuse a later case, so each one starts from
        // a new controller.
        SetUp();
        const DuziConfiguration before = live();
        const auto result = controller->setDuziMouseInput(c.onWork ? work_ : play_, c.role, c.button, c.device);
        EXPECT_EQ(result.kind, c.result);
        if (c.result == R::refused) {
            // The refused inputs are all held by Work, even where Work itself asks in another
            // role.
            EXPECT_NE(result.holder.find("Work"), std::string::npos) << result.holder;
            EXPECT_EQ(live(), before);
        } else {
            EXPECT_TRUE((f.journal.count("claims.rebuild 2") > 0));
        }
    }
}

TEST_F(ControllerButtons, AnAppsOwnButtonIsHeldAndNamed)
{
    struct Case {
        const char* name;
        // The ring's id comes in as an argument because SetUp makes new ids for each case, after
        // this table is built.
        std::function<DuziAssignApplyResult(DuziController&, const Uuid& play)> set;
        R result;
        std::string holder;
    };
    // Usage 6 on page 9 is standard button 5, so the second case meets the same claim as the
    // first.
    const Case cases[] = {
        {"a ring is refused the app's button",
         [](DuziController& c, const Uuid& play) { return c.setDuziMouseInput(play, DuziMouseRole::global, 5, {}); },
         R::refused, "Mail's own ring button"},
        {"the stand-in is refused the app's button as a device on the button page",
         [](DuziController& c, const Uuid&) { return c.setRemapInput(std::nullopt, DuziHIDSignature{9, 6, "M"}); },
         R::refused, "Mail's own ring button"},
        {"the app is refused a ring's button",
         [](DuziController& c, const Uuid&) { return c.setAppMouseInput("org.mail", 3, {}); }, R::refused,
         "Work's global mouse button"},
        {"the app keeps its own button",
         [](DuziController& c, const Uuid&) { return c.setAppMouseInput("org.mail", 5, {}); }, R::set, ""},
        {"an app without a ring has no button to set",
         [](DuziController& c, const Uuid&) { return c.setAppMouseInput("org.other", 7, {}); }, R::unavailable, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const DuziConfiguration before = live();
        // Both documents are copied, because rings and applications keep their buttons in
        // different ones and a failed call may change neither.
        const DuziAppProfileSet appsBefore = controller->appProfiles.value();
        const auto result = c.set(*controller, play_);
        EXPECT_EQ(result.kind, c.result);
        // Refused and unavailable alike leave no trace. The holder is empty for unavailable, since
        // nobody holds the button and there is just no ring to set it on.
        if (c.result != R::set) {
            EXPECT_EQ(result.holder, c.holder);
            EXPECT_EQ(live(), before);
            EXPECT_EQ(controller->appProfiles.value(), appsBefore);
        }
    }
}

TEST_F(ControllerButtons, ClearingAnAppOwnerClearsItsButton)
{
    controller->clearMouseOwner(DuziMouseOwner::app("org.mail"));
    // Only the button goes; the assignment stays in the list, so position 0 still finds Mail.
    EXPECT_EQ(controller->appProfiles.value().assignments.at(0).mouseButton, std::nullopt);
    EXPECT_NE(f.logText().find("assign: cleared an application's own ring button"), std::string::npos);
    // The button is free for a ring now.
    EXPECT_EQ(controller->setDuziMouseInput(play_, DuziMouseRole::automatic, 5, {}).kind, R::set);
}

TEST_F(ControllerButtons, WhileAnAppRingIsEditedTheUsersOwnRingsHoldTheButtons)
{
    controller->editAppDuzi(mailProfile_);
    ASSERT_TRUE(controller->editingProfileID.value());
    // From here live() gives the app ring's rings instead of Work and Play. The copy supplies an
    // id and later proves that nothing was written.
    const DuziConfiguration editing = live();
    // A ring's trigger cannot be set on the app ring's rings.
    const auto ringsOwn = controller->setDuziMouseInput(editing.groups.at(0).id, DuziMouseRole::automatic, 8, {});
    EXPECT_EQ(ringsOwn.kind, R::unavailable);
    EXPECT_EQ(controller->setDuziMouseInput(play_, DuziMouseRole::automatic, 8, {}).kind, R::unavailable);
    EXPECT_EQ(live(), editing);
    // The holders are the user's own rings, not the edited app ring's.
    EXPECT_EQ(controller->mouseInputHolder(DuziMouseInput::standard(3), DuziMouseOwner::remap()), "Work's global mouse button");
    // Button 6 is claimed only inside Mail's app ring, so it counts as free even while that ring
    // is being edited.
    EXPECT_EQ(controller->mouseInputHolder(DuziMouseInput::standard(6), DuziMouseOwner::remap()), std::nullopt);
}

TEST_F(ControllerButtons, ADeviceClaimOfTheButtonPageHoldsTheStandardButton)
{
    ASSERT_EQ(controller->setDuziMouseInput(play_, DuziMouseRole::automatic, std::nullopt, DuziHIDSignature{9, 5, "M"})
                  .kind,
              R::set);
    // The signature is stored as given and not turned into a standard button. The lookup below
    // does the matching: usage 5 on page 9 answers for button 4.
    EXPECT_EQ(live().groups[1].hidButton, (DuziHIDSignature{9, 5, "M"}));
    const auto holder = controller->mouseInputHolder(DuziMouseInput::standard(4), DuziMouseOwner::duzi(work_));
    ASSERT_TRUE(holder);
    EXPECT_NE(holder->find("Play"), std::string::npos);
}

TEST_F(ControllerButtons, ClearingARoleLogsAndRebuilds)
{
    // No button and no device together mean clear, which is reported as set.
    EXPECT_EQ(controller->setDuziMouseInput(work_, DuziMouseRole::global, {}, {}).kind, R::set);
    EXPECT_EQ(live().groups[0].globalMouseButton, std::nullopt);
    EXPECT_NE(f.logText().find("assign: cleared global button of a ring"), std::string::npos);
    EXPECT_TRUE((f.journal.count("claims.rebuild 2") > 0));
    // An owner named without a role stands for the automatic one, so this clears hidButton.
    controller->clearMouseOwner(DuziMouseOwner::duzi(work_));
    EXPECT_EQ(live().groups[0].hidButton, std::nullopt);
}

TEST_F(ControllerButtons, MiddleButtonStandIns)
{
    buttons.device = DuziHIDSignature{12, 1, "Trail"};
    EXPECT_EQ(controller->setRemapInput(3, std::nullopt).kind, R::refused); // Work's global button
    EXPECT_EQ(controller->setRemapInput(7, std::nullopt).kind, R::set);
    EXPECT_EQ(f.defaults.integer("vorn.remapButton"), 7);
    EXPECT_EQ(buttons.device, std::nullopt); // a standard stand-in replaces the device one
    EXPECT_EQ(buttons.standIn, 7);
    // Titles count from one, so button 7 reads as 8.
    EXPECT_EQ(controller->remapInputTitle(), "Button 8");

    // The stand-in is itself a claim that others are refused.
    EXPECT_EQ(controller->setDuziMouseInput(play_, DuziMouseRole::automatic, 7, std::nullopt).kind, R::refused);

    EXPECT_EQ(controller->setRemapInput(std::nullopt, DuziHIDSignature{12, 2, "Trail"}).kind, R::set);
    EXPECT_FALSE(f.defaults.contains("vorn.remapButton"));
    EXPECT_EQ(buttons.standIn, std::nullopt);
    EXPECT_EQ(controller->remapInputTitle(), "Media button 0x02 · Trail");

    EXPECT_EQ(controller->setRemapInput(std::nullopt, std::nullopt).kind, R::set);
    EXPECT_EQ(controller->storedRemapInput(), std::nullopt);
    EXPECT_NE(f.logText().find("assign: cleared the Middle button stand-in"), std::string::npos);

    // A stored value that is not a number counts as absent.
    ASSERT_TRUE(f.defaults.setString("vorn.remapButton", "three"));
    // The value was written behind the controller's back, so it has to be told to read the
    // defaults again.
    controller->applyRemapToMouseMonitor();
    EXPECT_EQ(buttons.standIn, std::nullopt);
}

TEST_F(ControllerButtons, SearchesMarkASilentButtonOnlyWhenAsked)
{
    std::vector<DuziRatchetOutcome> outcomes;
    controller->findRatchetButton([&](const DuziRatchetOutcome& o) { outcomes.push_back(o); });
    EXPECT_TRUE(controller->isCapturingButton());
    // No button arrives, so the fake clock runs the search to its end in one step.
    f.scheduler.advance(DuziController::ratchetSearchSeconds);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, DuziRatchetOutcome::Kind::notExposed);
    EXPECT_TRUE(controller->silentButtonObserved.value());
    EXPECT_FALSE(controller->isCapturingButton());

    // Takes the first mark away, so that the next timeouts are judged on their own.
    controller->silentButtonObserved.set(false);
    std::vector<DuziAssignEvent> events;
    controller->buttonAssigner().start(DuziAssignTarget::remap(), [&](const DuziAssignEvent& e) { events.push_back(e); },
                                       DuziController::assignSeconds);
    EXPECT_TRUE(controller->isCapturingButton());
    f.scheduler.advance(DuziController::assignSeconds);
    EXPECT_EQ(events.back().kind, DuziAssignEvent::Kind::timedOut);
    // An ordinary assignment that times out says nothing about a silent button unless
    // markSilentOnTimeout is set, as it is for the next run.
    EXPECT_FALSE(controller->silentButtonObserved.value());

    controller->markSilentOnTimeout = true;
    controller->buttonAssigner().start(DuziAssignTarget::remap(), [&](const DuziAssignEvent& e) { events.push_back(e); },
                                       DuziController::assignSeconds);
    f.scheduler.advance(DuziController::assignSeconds);
    EXPECT_TRUE(controller->silentButtonObserved.value());
}

TEST_F(ControllerButtons, AnAssignedPressIsStoredAndTheClaimsRebuilt)
{
    std::vector<DuziAssignEvent> events;
    controller->buttonAssigner().start(DuziAssignTarget::duzi(play_, DuziMouseRole::automatic),
                                       [&](const DuziAssignEvent& e) { events.push_back(e); },
                                       DuziController::assignSeconds);
    ASSERT_TRUE(buttons.standardRecorder);
    // The copy is needed: taking the press clears the member, which would destroy the function
    // while it is still running.
    auto recorder = buttons.standardRecorder;
    recorder(4);
    EXPECT_EQ(events.back(), (DuziAssignEvent{DuziAssignEvent::Kind::assigned, "Forward button", {}, {}}));
    EXPECT_EQ(live().groups[1].mouseButton, 4);
    EXPECT_GE(buttons.standardClears, 1); // the tap's recorder was given back
    EXPECT_FALSE(controller->isCapturingButton());
}

} // namespace
} // namespace vorn::test
