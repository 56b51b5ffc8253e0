// The App rings tab drawn offscreen in both schemes: the card, the tiles in their states, the
// disclosure rows, a tile menu and a dialog; pictures kept under test-artifacts/appringspage.

#include "settings/apprings/qt/DuziAppRingsTab.h"

#include "AppRingTestSupport.h"
#include "FakeAppRingsHost.h"
#include "SettingsComponentStage.h"
#include "settings/apprings/qt/DuziAppRingsCardView.h"
#include "settings/apprings/qt/DuziAppTileView.h"
#include "settings/apprings/qt/DuziDisclosureRowView.h"
#include "settings/kit/qt/DuziEditField.h"

#include "model/DuziBrand.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using testing::FakeAppRingsHost;
using testing::linkTo;
using testing::simpleAppRing;

template <class T>
T* findNamed(QWidget* root, const QString& name)
{
    // The page's widgets carry no meta-object of their own: found by their C++ type.
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (auto* typed = dynamic_cast<T*>(widget); typed && widget->accessibleName() == name && widget->isVisibleTo(root))
            return typed;
    return nullptr;
}

// Apps in every state the badge can show.
void fill(FakeAppRingsHost& host)
{
    DuziAppProfileSet set;
    DuziAppProfile writer = simpleAppRing("Writer");
    DuziAppProfile mail = simpleAppRing("Mail");
    mail.isCustomised = true;
    DuziAppProfile empty = simpleAppRing("Empty");
    empty.configuration.groups.clear();
    DuziAppProfile gone = simpleAppRing("Old tool");
    set.profiles = {writer, mail, empty, gone};
    set.assignments = {linkTo(writer, "writer", "Writer"), linkTo(mail, "mail", "Mailbox with a rather long name here"),
                       linkTo(empty, "sketch", "Sketch"), linkTo(gone, "old-tool", "Old tool")};
    set.disabledApps = {"chat"};
    host.set.set(set);
    host.installed = {{"writer", "/apps/writer.desktop"}, {"mail", "/apps/mail.desktop"}, {"sketch", "/apps/sketch.desktop"},
                      {"calc", "/apps/calc.desktop"}};
    host.apps.set({{"org.mozilla.firefox", "Firefox", "/apps/firefox.desktop"},
                   {"chat", "Chat", "/apps/chat.desktop"},
                   {"calc", "Calculator", "/apps/calc.desktop"},
                   {"notes", "Notes", "/apps/notes.desktop"},
                   {"terminal", "Terminal", "/apps/terminal.desktop"}});
}

struct TabStage {
    FakeAppRingsHost host;
    test::SettingsComponentStage stage;
    DuziAppRingsTab* tab = nullptr;
    explicit TabStage(bool dark) : stage(dark, 860, 1240)
    {
        DuziBrand::name = "Vorn";
        fill(host);
        host.promptsShown = &stage.prompts;
        tab = new DuziAppRingsTab(host, stage.root.get());
        tab->setGeometry(QRect(QPoint(static_cast<int>(toPixels(20)), static_cast<int>(toPixels(20))),
                               QSize(static_cast<int>(toPixels(820)), static_cast<int>(toPixels(1200)))));
        stage.addPromptLayer();
        test::SettingsComponentStage::settle(30);
    }
};

TEST(AppRingsTab, DrawsTheStatesInBothSchemes)
{
    for (bool dark : {true, false}) {
        TabStage t(dark);
        const std::string scheme = dark ? "dark" : "light";
        // In use: Writer, the customised Mailbox and the empty Sketch; Old tool is gone, so switched off.
        auto* writer = findNamed<DuziAppTileView>(t.tab, "Writer");
        ASSERT_TRUE(writer);
        EXPECT_EQ(writer->model().badge, "In use");
        EXPECT_EQ(findNamed<DuziAppTileView>(t.tab, "Sketch")->model().badge, "Can’t open · no rings");
        EXPECT_FALSE(findNamed<DuziAppTileView>(t.tab, "Old tool")); // inside the closed "Switched off"
        t.stage.shoot("appringspage", "apprings-page-" + scheme);

        test::click(findNamed<DuziDisclosureRowView>(t.tab, "Switched off"));
        test::SettingsComponentStage::settle(30);
        test::click(findNamed<DuziDisclosureRowView>(t.tab, "Add more apps"));
        test::SettingsComponentStage::settle(30);
        test::click(findNamed<DuziDisclosureRowView>(t.tab, "Other installed apps"));
        test::SettingsComponentStage::settle(30);
        ASSERT_TRUE(findNamed<DuziAppTileView>(t.tab, "Old tool"));
        EXPECT_EQ(findNamed<DuziAppTileView>(t.tab, "Old tool")->model().badge, "Not installed");
        EXPECT_EQ(findNamed<DuziAppTileView>(t.tab, "Chat")->model().badge, "Off");
        EXPECT_EQ(findNamed<DuziAppTileView>(t.tab, "Calculator")->model().badge, "Not set up");
        t.stage.shoot("appringspage", "apprings-tiles-" + scheme);

        // Set up on a tile gives the app its ring at once.
        test::click(findNamed<QWidget>(t.tab, "Set up Calculator"));
        test::SettingsComponentStage::settle(30);
        EXPECT_EQ(findNamed<DuziAppTileView>(t.tab, "Calculator")->model().badge, "In use");

        // The More menu and a dialog from it.
        auto* more = findNamed<QWidget>(findNamed<DuziAppTileView>(t.tab, "Writer"), "More");
        ASSERT_TRUE(more);
        test::click(more);
        test::SettingsComponentStage::settle(30);
        ASSERT_TRUE(t.stage.prompts.menu().value());
        t.stage.shoot("appringspage", "apprings-menu-" + scheme);
        ASSERT_TRUE(test::chooseMenuEntry(t.stage.prompts, "Delete ring…"));
        test::SettingsComponentStage::settle(30);
        ASSERT_TRUE(t.stage.prompts.dialog().value());
        t.stage.shoot("appringspage", "apprings-delete-" + scheme);
        t.stage.prompts.cancel();
    }
}

TEST(AppRingsTab, SearchAndSwitchFollowThePage)
{
    TabStage t(true);
    t.tab->card()->searchField()->lineEdit()->setText("calc");
    test::SettingsComponentStage::settle(30);
    EXPECT_TRUE(findNamed<DuziAppTileView>(t.tab, "Calculator"));
    EXPECT_FALSE(findNamed<DuziAppTileView>(t.tab, "Writer"));
    t.tab->card()->searchField()->lineEdit()->setText("no such thing");
    test::SettingsComponentStage::settle(30);
    t.stage.shoot("appringspage", "apprings-nomatch-dark");
    EXPECT_EQ(t.tab->page().statusText(), "No app matches that.");
    t.tab->card()->searchField()->lineEdit()->setText("");
    test::SettingsComponentStage::settle(30);

    // App rings off: the page dims, the switch's caption changes, every tile reads Off.
    test::click(findNamed<QWidget>(t.tab, "A ring for each app"));
    test::SettingsComponentStage::settle(30);
    EXPECT_FALSE(t.host.set.value().isEnabled);
    EXPECT_EQ(findNamed<DuziAppTileView>(t.tab, "Writer")->model().badge, "Off");
    t.stage.shoot("appringspage", "apprings-off-dark");

    // A tile's own switch takes its app out.
    test::click(findNamed<QWidget>(t.tab, "Automatic ring for Writer"));
    test::SettingsComponentStage::settle(30);
    EXPECT_EQ(t.host.set.value().disabledApps.back(), "writer");
}

} // namespace
} // namespace vorn
