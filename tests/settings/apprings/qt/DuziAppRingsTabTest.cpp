// The App rings tab drawn offscreen in both schemes: the card, the tiles in their states, the
// disclosure rows, a tile menu and a dialog; pictures kept under test-artifacts/appringspage.

#include "settings/apprings/qt/DuziAppRingsTab.h"

#include "AppRingTestSupport.h"
#include "FakeAppRingsHost.h"
#include "SettingsComponentStage.h"
#include "settings/apprings/qt/DuziAppRingsCardView.h"
#include "settings/apprings/qt/DuziAppTileGrid.h"
#include "settings/apprings/qt/DuziAppTileView.h"
#include "settings/apprings/qt/DuziDisclosureRowView.h"
#include "kit/DuziSearchGlowState.h"
#include "kit/DuziSearchJump.h"
#include "kit/SearchAnchorId.h"
#include "kit/qt/DuziEditField.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/VDToggle.h"

#include "model/DuziBrand.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>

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

// Lets the page run until `done` holds (a slow build lays out later), at most three seconds.
bool settleUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 100 && !done(); ++i) test::SettingsComponentStage::settle(30);
    return done();
}

TEST(AppRingsTab, SearchAndSwitchFollowThePage)
{
    TabStage t(true);
    t.tab->card()->searchField()->lineEdit()->setText("calc");
    // Both halves: before the first layout there is no Writer tile either.
    settleUntil([&] {
        return findNamed<DuziAppTileView>(t.tab, "Calculator") && !findNamed<DuziAppTileView>(t.tab, "Writer");
    });
    EXPECT_TRUE(findNamed<DuziAppTileView>(t.tab, "Calculator"));
    EXPECT_FALSE(findNamed<DuziAppTileView>(t.tab, "Writer"));
    t.tab->card()->searchField()->lineEdit()->setText("no such thing");
    settleUntil([&] { return t.tab->page().statusText() == "No app matches that."; });
    t.stage.shoot("appringspage", "apprings-nomatch-dark");
    EXPECT_EQ(t.tab->page().statusText(), "No app matches that.");
    t.tab->card()->searchField()->lineEdit()->setText("");
    settleUntil([&] { return findNamed<DuziAppTileView>(t.tab, "Writer") != nullptr; });

    // App rings off: the page dims, the switch's caption changes, every tile reads Off.
    test::click(findNamed<QWidget>(t.tab, "A ring for each app"));
    settleUntil([&] {
        const auto* writer = findNamed<DuziAppTileView>(t.tab, "Writer");
        return writer && writer->model().badge == "Off";
    });
    EXPECT_FALSE(t.host.set.value().isEnabled);
    EXPECT_EQ(findNamed<DuziAppTileView>(t.tab, "Writer")->model().badge, "Off");
    t.stage.shoot("appringspage", "apprings-off-dark");

    // A tile's own switch takes its app out.
    settleUntil([&] { return findNamed<QWidget>(t.tab, "Automatic ring for Writer") != nullptr; });
    test::click(findNamed<QWidget>(t.tab, "Automatic ring for Writer"));
    settleUntil([&] { return !t.host.set.value().disabledApps.empty(); });
    ASSERT_FALSE(t.host.set.value().disabledApps.empty());
    EXPECT_EQ(t.host.set.value().disabledApps.back(), "writer");
}

// The test drives every animation from its own clock.
struct TestClock {
    double now = 100;
    TestClock() { KitAnimator::setClock([this] { return now; }); }
    ~TestClock() { KitAnimator::setClock({}); }
};

TEST(AppRingsTab, TilesLightUpAndKeepTheirStateAcrossChanges)
{
    TestClock clock;
    TabStage t(true);
    auto* writer = findNamed<DuziAppTileView>(t.tab, "Writer");
    ASSERT_TRUE(writer);
    EXPECT_DOUBLE_EQ(writer->hotAmount(), 0);

    // The pointer over the tile: the light eases in over 0.14 s and out again.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(writer, &enter);
    clock.now += DuziAppTileView::hotSeconds / 2;
    EXPECT_GT(writer->hotAmount(), 0.2);
    EXPECT_LT(writer->hotAmount(), 1);
    clock.now += DuziAppTileView::hotSeconds;
    EXPECT_DOUBLE_EQ(writer->hotAmount(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(writer, &leave);
    clock.now += DuziAppTileView::hotSeconds + 0.01;
    EXPECT_DOUBLE_EQ(writer->hotAmount(), 0);

    // Another part of the program asks to show Writer: the same tile lights with its outline fading
    // in over 0.25 s, and 3.2 s later both go.
    t.host.focused.set(std::string("writer"));
    test::SettingsComponentStage::settle(30);
    ASSERT_EQ(findNamed<DuziAppTileView>(t.tab, "Writer"), writer) << "the tile was made again";
    EXPECT_TRUE(writer->hot());
    EXPECT_LT(writer->outlineAmount(), 0.5);
    clock.now += DuziAppTileView::outlineSeconds + 0.01;
    EXPECT_DOUBLE_EQ(writer->outlineAmount(), 1);
    EXPECT_DOUBLE_EQ(writer->hotAmount(), 1);
    t.stage.shoot("appringspage", "apprings-focused-dark");
    const int stills = writer->stillPaints();
    EXPECT_GE(stills, 1);
    t.host.clock.advance(DuziAppRingsPage::focusSeconds);
    test::SettingsComponentStage::settle(30);
    // The light goes out over the tile's picture: its surface, icon and texts are drawn once for the
    // motion and once at rest, not at every frame.
    for (int frame = 0; frame < 5; ++frame) {
        clock.now += DuziAppTileView::hotSeconds / 10;
        writer->repaint();
    }
    clock.now += DuziAppTileView::outlineSeconds + 0.01;
    writer->repaint();
    EXPECT_FALSE(writer->hot());
    EXPECT_DOUBLE_EQ(writer->outlineAmount(), 0);
    EXPECT_LE(writer->stillPaints(), stills + 2);

    // Its switch flips the app off: the knob slides to off at once, not back to the value the page
    // shows until the change is published; then Writer moves under "Switched off".
    VDToggle* toggle = writer->toggle();
    test::click(toggle);
    EXPECT_TRUE(toggle->animating());
    clock.now += 2;
    EXPECT_NEAR(toggle->knobPosition(), 0, 1e-6);
    EXPECT_EQ(t.host.set.value().disabledApps.back(), "writer");
    test::SettingsComponentStage::settle(30);
    EXPECT_FALSE(findNamed<DuziAppTileView>(t.tab, "Writer"));
}

TEST(AppRingsTab, AGridInAScrollingPageMakesOnlyTheTilesInView)
{
    test::ensureComponentApplication();
    FakeAppRingsHost host;
    std::vector<DuziInstalledApp> apps;
    for (int i = 0; i < 600; ++i)
        apps.push_back({"org.example.app" + std::to_string(i), "App " + std::to_string(i), "/apps/app" + std::to_string(i) + ".desktop"});
    host.apps.set(apps);
    QScrollArea area;
    area.resize(static_cast<int>(toPixels(820)), static_cast<int>(toPixels(700)));
    area.setWidgetResizable(true);
    auto* tab = new DuziAppRingsTab(host);
    area.setWidget(tab);
    area.show();
    test::SettingsComponentStage::settle(30);
    tab->page().toggleExpanded("more");
    test::SettingsComponentStage::settle(30);
    tab->page().toggleExpanded("others");
    test::SettingsComponentStage::settle(60);

    const auto grids = tab->grids();
    ASSERT_TRUE(grids.contains("others"));
    DuziAppTileGrid* grid = grids.at("others");
    ASSERT_EQ(grid->entries().size(), 600u);
    // The grid is as tall as all 100 rows, yet holds a screenful of tiles and a few rows more.
    ASSERT_TRUE(settleUntil([&] {
        return grid->height() >= static_cast<int>(toPixels(100 * DuziAppTileView::minimumHeight)) && !grid->tiles().empty();
    })) << grid->height();
    const auto madeAtTop = grid->tiles().size();
    EXPECT_GT(madeAtTop, 0u);
    EXPECT_LE(madeAtTop, 60u);
    EXPECT_EQ(grid->builtRange().first, 0u);
    // No other tile exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::size_t children = 0;
    for (QObject* child : grid->children()) children += dynamic_cast<DuziAppTileView*>(child) ? 1 : 0;
    EXPECT_EQ(children, madeAtTop);

    // Scrolled to the end: the last apps are made, the first are gone.
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    EXPECT_TRUE(settleUntil([&] { return grid->builtRange().last == 600u; })) << grid->builtRange().last;
    EXPECT_LE(grid->tiles().size(), 60u);
    ASSERT_FALSE(grid->tiles().empty());
    EXPECT_EQ(grid->tiles().back()->entry().app.bundleID, "org.example.app599");
    EXPECT_EQ(grid->tiles().back()->model().badge, "Not set up");
    // The tiles sit where the grid puts the last app.
    const QRect last = grid->tiles().back()->geometry();
    EXPECT_NEAR(last.bottom(), grid->height(), toPixels(2));
}

TEST(AppRingsTab, TheCardAnnouncesItsSearchAnchorsAndGlowsTheOneFound)
{
    TabStage t(true);
    DuziSearchJump jump(t.host.clock);
    DuziSearchGlowState glow(t.host.clock);
    t.tab->card()->setSearch(&jump, &glow);
    t.stage.root->show();
    test::SettingsComponentStage::settle(30);
    const std::vector<std::string> anchors{sectionAnchorId("App rings"), rowAnchorId("A ring for each app"),
                                           rowAnchorId("Which app picks the ring"), rowAnchorId("Choose an app"),
                                           rowAnchorId("Import app ring")};
    for (const std::string& anchor : anchors) {
        SCOPED_TRACE(anchor);
        EXPECT_TRUE(jump.isOnScreen(anchor));
        // The page's scroller finds the widget by the anchor it carries.
        QWidget* target = t.tab->card()->anchorTarget(anchor);
        ASSERT_TRUE(target);
        EXPECT_TRUE(target->isVisible());
    }
    EXPECT_EQ(t.tab->card()->anchorTarget(rowAnchorId("Import app ring"))->accessibleName(), "Import");
    EXPECT_EQ(t.tab->card()->anchorTarget(rowAnchorId("Choose an app"))->property("vornAnchors").toStringList(),
              QStringList{"row:Choose an app"});
    glow.flash(rowAnchorId("Import app ring"));
    t.stage.shoot("appringspage", "apprings-search-glow-dark");

    // Gone with the page.
    t.tab->hide();
    for (const std::string& anchor : anchors) EXPECT_FALSE(jump.isOnScreen(anchor)) << anchor;
    t.tab->show();
    EXPECT_TRUE(jump.isOnScreen(anchors.front()));
    delete t.tab;
    EXPECT_FALSE(jump.isOnScreen(anchors.front()));
}

} // namespace
} // namespace vorn
