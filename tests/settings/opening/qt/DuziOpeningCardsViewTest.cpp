// The Shortcut and Mouse sub-tabs drawn offscreen over the scripted host: what each row shows, a
// recording through the application's key filter, the chips' clear buttons, and screenshots of both
// cards in both schemes.

#include "OpeningTestHost.h"
#include "SettingsComponentStage.h"
#include "SettingsTestServices.h"

#include "model/DuziKeyNames.h"
#include "platform/fake/UsKeyboardLayout.h"
#include "kit/qt/DuziCard.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "kit/qt/VDButton.h"
#include "settings/opening/qt/DuziButtonChip.h"
#include "settings/opening/qt/DuziButtonRowView.h"
#include "settings/opening/qt/DuziKeyCaps.h"
#include "settings/opening/qt/DuziOpeningMouseCard.h"
#include "settings/opening/qt/DuziOpeningShortcutCard.h"
#include "settings/opening/qt/DuziShortcutRowView.h"
#include "settings/opening/qt/DuziGroupMenu.h"
#include "settings/search/qt/DuziFreeGlowView.h"
#include "kit/DuziSearchGlowState.h"
#include "settings/recording/qt/DuziQtKeyEventMonitors.h"
#include "settings/root/DuziNotificationCentre.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

// Lets the event loop run until `done` holds (the cards draw again one turn after a change), at most
// two seconds.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000) SettingsComponentStage::settle(5);
    SettingsComponentStage::settle(5);
    return done();
}

constexpr std::uint16_t keyQ = 12;
constexpr std::uint16_t keyW = 13;

class OpeningCardsView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureComponentApplication();
        DuziBrand::name = "Vorn";
        DuziKeyNames::setKeyboardLayout(std::make_shared<UsKeyboardLayout>());
        view = services.makeView();
        host.live = services.controller.live.value();
        host.live.groups[0].name = "Main";
        host.live.groups[1].name = "Work";
        view->selectGroup(host.live.groups[0].id);
    }
    void TearDown() override { DuziKeyNames::setKeyboardLayout(nullptr); }

    DuziGroup& main() { return host.live.groups[0]; }
    DuziGroup& work() { return host.live.groups[1]; }
    void publish()
    {
        services.controller.live.set(host.live);
        host.changes.set(host.changes.value() + 1);
        SettingsComponentStage::settle(30);
    }

    SettingsTestServices services;
    std::unique_ptr<DuziSettingsView> view;
    OpeningTestHost host;
    DuziQtKeyEventMonitors monitors;
    DuziNotificationCentre notifications;
};

TEST_F(OpeningCardsView, ShortcutCardShowsCapsNotesAndRecordsThroughTheKeyFilter)
{
    main().keystroke = keys(keyQ, DuziKeystroke::controlFlag | DuziKeystroke::optionFlag);
    work().keystroke = keys(keyQ, DuziKeystroke::commandFlag);
    main().globalKeystroke = keys(keyQ, DuziKeystroke::commandFlag);
    host.conflicts = {{keys(keyQ, DuziKeystroke::commandFlag), {work().id, DuziShortcutRowRole::automatic, {}},
                       {{main().id, DuziShortcutRowRole::global, {}}}}};
    for (bool dark : {true, false}) {
        SettingsComponentStage stage(dark, 620, 420);
        auto* card = new DuziOpeningShortcutCard({host, *view, monitors, &stage.prompts, nullptr}, stage.root.get());
        card->setGeometry(QRect(QPoint(static_cast<int>(toPixels(20)), static_cast<int>(toPixels(20))),
                                QSize(static_cast<int>(toPixels(580)), card->heightForWidth(static_cast<int>(toPixels(580))))));
        stage.addPromptLayer();
        stage.shoot("opening", dark ? "shortcut-card-dark" : "shortcut-card-light");

        EXPECT_EQ(card->rowView(DuziShortcutRowRole::automatic)->keyCaps(), (std::vector<std::string>{"Ctrl", "Alt", "Q"}));
        EXPECT_EQ(card->row(DuziShortcutRowRole::global).note(),
                  "Work's shortcut already uses Super+Q, so this one is not active. Record another.");
        EXPECT_EQ(card->rowView(DuziShortcutRowRole::app)->clearButton(), nullptr) << "nothing to clear";
        delete card;
    }

    SettingsComponentStage stage(true, 620, 420);
    auto* card = new DuziOpeningShortcutCard({host, *view, monitors, &stage.prompts, nullptr}, stage.root.get());
    card->setGeometry(QRect(0, 0, static_cast<int>(toPixels(600)), card->heightForWidth(static_cast<int>(toPixels(600)))));
    stage.root->show();
    click(card->rowView(DuziShortcutRowRole::app)->recordButton());
    ASSERT_TRUE(waitFor([&] { return card->rowView(DuziShortcutRowRole::app)->recordButton()->title() == "Press the keys…"; }));
    ASSERT_TRUE(card->row(DuziShortcutRowRole::app).isRecording());
    // A combination another role holds is refused and the recording goes on.
    // X key codes: Q is 24, W is 25.
    QKeyEvent taken(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, 24, 0, 0, "q");
    QApplication::sendEvent(card, &taken);
    waitFor([&] { return card->row(DuziShortcutRowRole::app).refusal().has_value(); });
    EXPECT_EQ(card->row(DuziShortcutRowRole::app).refusal(),
              std::optional<std::string>("Ctrl+Alt+Q is already used by Main's shortcut. Press other keys."));
    stage.shoot("opening", "shortcut-card-refused");
    QKeyEvent free(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier | Qt::AltModifier, 25, 0, 0, "w");
    QApplication::sendEvent(card, &free);
    waitFor([&] { return main().appKeystroke.has_value(); });
    EXPECT_EQ(main().appKeystroke, keys(keyW, DuziKeystroke::controlFlag | DuziKeystroke::optionFlag));
    EXPECT_FALSE(card->row(DuziShortcutRowRole::app).isRecording());

    // Click in the activation row writes the whole configuration's activation.
    card->activationPicker()->choose(1);
    EXPECT_EQ(host.live.activation, DuziActivation::clickToRun);
    delete card;
}

// A search for what opens the ring lands on the ring menu of the Shortcut card: it is registered while
// the card shows, carries the anchor the page scrolls to, and lights its own glow.
TEST_F(OpeningCardsView, OpensWithIsTheRingMenuWhichTheSearchFindsAndLights)
{
    SettingsComponentStage stage(true, 620, 420);
    auto* card = new DuziOpeningShortcutCard({host, *view, monitors, &stage.prompts, &view->jump()}, stage.root.get());
    card->setGeometry(QRect(0, 0, static_cast<int>(toPixels(600)), card->heightForWidth(static_cast<int>(toPixels(600)))));
    stage.root->show();
    SettingsComponentStage::settle(10);
    const std::string anchor = "row:Opens with";
    EXPECT_TRUE(view->jump().isOnScreen(anchor));
    std::vector<QWidget*> carriers;
    for (QWidget* child : card->findChildren<QWidget*>())
        if (child->isVisible() && child->property("vornAnchors").toStringList().contains(QString::fromStdString(anchor)))
            carriers.push_back(child);
    ASSERT_EQ(carriers.size(), 1u) << "one place to scroll to";
    auto* menu = dynamic_cast<DuziGroupMenu*>(carriers.front());
    ASSERT_NE(menu, nullptr) << "the ring menu, whose tooltip tells what opens the ring";
    DuziFreeGlowView* glow = nullptr;
    for (QWidget* child : card->findChildren<QWidget*>())
        if (auto* candidate = dynamic_cast<DuziFreeGlowView*>(child); candidate && candidate->glow().anchor == anchor) glow = candidate;
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->geometry().contains(QRect(menu->mapTo(glow->parentWidget(), QPoint(0, 0)), menu->size())));
    view->glow().flash(anchor);
    EXPECT_TRUE(glow->lit());
    stage.shoot("opening", "shortcut-card-opens-with-found");
    card->hide();
    EXPECT_FALSE(view->jump().isOnScreen(anchor)) << "gone with the card";
    delete card;
}

TEST_F(OpeningCardsView, MouseCardShowsChipsRowsAndTheMouseFeel)
{
    using Kind = DuziChipOwner::Kind;
    main().mouseButton = 3;
    main().globalHidButton = DuziHIDSignature{9, 12, "Trackball"};
    const DuziButtonsInUsePlan::Claim mainButton{{Kind::duzi, main().id, {}}, "Main's mouse button"};
    const DuziButtonsInUsePlan::Claim workButton{{Kind::global, work().id, {}}, "Work's global mouse button"};
    host.plan.conflicts = {{"Back button", mainButton, {workButton}}};
    host.plan.bindings = {{"Back button", mainButton},
                          {"Button 12 · Trackball", {{Kind::global, main().id, {}}, "Main's global mouse button"}},
                          {"Forward button", {{Kind::remap, {}, {}}, "the Middle button stand-in"}}};
    host.remapTitle = "Forward button";
    host.feel = {true, false, true};
    host.mice = {{"1", "Desk Mouse", 5}};
    host.trusted = false;
    for (bool dark : {true, false}) {
        SettingsComponentStage stage(dark, 640, 900);
        DuziOpeningMouseCard::Services services{host, *view, notifications, stage.prompts, this->services.defaults,
                                               this->services.log, nullptr, {}};
        auto* card = new DuziOpeningMouseCard(services, stage.root.get());
        const int width = static_cast<int>(toPixels(600));
        card->setGeometry(QRect(static_cast<int>(toPixels(20)), static_cast<int>(toPixels(20)), width, card->heightForWidth(width)));
        stage.addPromptLayer();
        stage.shoot("opening", dark ? "mouse-card-dark" : "mouse-card-light");

        ASSERT_EQ(card->chips().size(), 4u);
        EXPECT_TRUE(card->chips()[0]->chip().warning);
        EXPECT_EQ(card->chips()[1]->toolTip(), "Main's mouse button");
        DuziButtonRowView* rows = card->rows();
        ASSERT_NE(rows->row("Wheel feel"), nullptr);
        ASSERT_NE(rows->row("Smooth scrolling"), nullptr);
        ASSERT_NE(rows->row("Permissions"), nullptr);
        EXPECT_EQ(rows->recordButton("Mouse button")->title(), "Change…");
        delete card;
    }

    // The × of the stand-in's chip clears it and the Middle button row follows.
    SettingsComponentStage stage(true, 640, 900);
    DuziOpeningMouseCard::Services services{host, *view, notifications, stage.prompts, this->services.defaults,
                                           this->services.log, nullptr, {}};
    auto* card = new DuziOpeningMouseCard(services, stage.root.get());
    card->setGeometry(QRect(0, 0, static_cast<int>(toPixels(600)), card->heightForWidth(static_cast<int>(toPixels(600)))));
    stage.root->show();
    SettingsComponentStage::settle(30);
    host.remapTitle.reset();
    click(card->chips()[3]->clearButton());
    waitFor([&] { return !host.cleared.empty() && !card->rows()->model().remapName(); });
    ASSERT_EQ(host.cleared.size(), 1u);
    EXPECT_EQ(host.cleared[0].kind, Kind::remap);
    EXPECT_FALSE(card->rows()->model().remapName());
    delete card;
}

TEST_F(OpeningCardsView, MouseCardWhileCapturing)
{
    host.feel = {true, std::nullopt, std::nullopt};
    SettingsComponentStage stage(true, 640, 700);
    DuziOpeningMouseCard::Services services{host, *view, notifications, stage.prompts, this->services.defaults,
                                           this->services.log, nullptr, {}};
    auto* card = new DuziOpeningMouseCard(services, stage.root.get());
    card->setGeometry(QRect(static_cast<int>(toPixels(20)), static_cast<int>(toPixels(20)), static_cast<int>(toPixels(600)),
                            card->heightForWidth(static_cast<int>(toPixels(600)))));
    stage.root->show();
    SettingsComponentStage::settle(30);
    click(card->rows()->recordButton("Global mouse button"));
    ASSERT_TRUE(waitFor([&] { return static_cast<bool>(host.progress); }));
    host.report(ev(DuziAssignEvent::Kind::refused, "Right button", "kept for right-click"));
    waitFor([&] { return card->rows()->recordButton("Global mouse button")->title() == "Press a button…"; });
    stage.shoot("opening", "mouse-card-capturing");
    EXPECT_EQ(card->rows()->recordButton("Global mouse button")->title(), "Press a button…");
    // Leaving the tab ends the capture.
    card->hide();
    waitFor([&] { return !card->rows()->model().isRecording(); });
    EXPECT_FALSE(card->rows()->model().isRecording());
    delete card;
}

} // namespace
} // namespace vorn::test
