// The settings window offscreen over the fake controller: its size and title, each page and the
// search as the user sees them (screenshots kept and judged by eye), the search panel's keys, the
// General page's controls, the About page's update check, and a close that takes everything apart.

#include "SettingsWindowFixture.h"

#include "model/DuziBrand.h"
#include "platform/KeyChord.h"
#include "platform/fake/FakePointerQuery.h"
#include "settings/general/qt/DuziGeneralPageView.h"
#include "settings/general/qt/DuziNavPillView.h"
#include "settings/general/qt/VDTabBarView.h"
#include "settings/general/qt/VDTabInfoBubble.h"
#include "kit/ContentScale.h"
#include "kit/qt/VornEdgeFade.h"
#include "kit/qt/VornScrollIndicatorView.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "kit/qt/VDToggle.h"
#include "settings/colour/qt/DuziColourPopover.h"
#include "settings/qt/DuziAboutPageView.h"
#include "settings/root/qt/DuziPageBarView.h"
#include "settings/root/qt/DuziPageColumnView.h"
#include "settings/search/qt/DuziInlineSearchField.h"
#include "settings/search/qt/DuziPanelMotionEffect.h"
#include "settings/search/qt/DuziSearchOverlay.h"
#include "settings/search/qt/DuziSidebarSearchField.h"
#include "settings/search/qt/DuziFreeGlowView.h"
#include "kit/DuziSearchGlowState.h"
#include "ShownBrand.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QScreen>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::SettingsWindowFixture;

using vorn::test::brandSet;

// Sends both events straight to the widget, so Qt does no hit testing: a widget covered by another
// one would still get the click. A negative x in `at` stands for the centre; y is not looked at
// for that choice. The null check uses ASSERT, which leaves this helper and not the calling test,
// so a test whose next lines depend on the widget has to assert it itself.
void clickInWindow(QWidget* widget, QPoint at = QPoint(-1, -1))
{
    ASSERT_NE(widget, nullptr);
    if (at.x() < 0) at = widget->rect().center();
    // `buttons` holds the state after the event, as Qt reports it: the left button is down in the
    // press and no button is down in the release. The global position is mapped from `at`, so
    // handlers that read either position agree.
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The kit's widgets carry no meta-object of their own, so they are told apart by their C++ type.
template <class T>
std::vector<T*> widgetsOf(QWidget* root)
{
    // `findChildren` walks down through every level but leaves out `root` itself, and it returns
    // hidden widgets too, so a caller that cares about what is shown has to filter by visibility.
    // The pointers are borrowed: a page that is built anew makes them stale, so collect them again
    // after such a change.
    std::vector<T*> found;
    for (QWidget* child : root->findChildren<QWidget*>())
        if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    return found;
}

// Sends a press with no release after it, straight to the widget whether or not it has the focus.
// `text` stays empty for keys such as Escape and Return, which are told apart by their code.
void key(QWidget* widget, int code, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

// The share of pixels in a band of the image that differ from the background at its corner.
bool hasInk(const QImage& image, QRect band)
{
    // The reference colour is taken 2 pixels in from the left and 3 up from the bottom, so that
    // corner has to be free of content. The band must lie inside the image, because reading a
    // pixel outside it is invalid.
    const QRgb background = image.pixel(2, image.height() - 3);
    int differing = 0;
    for (int y = band.top(); y < band.bottom(); y += 2)
        for (int x = band.left(); x < band.right(); x += 2)
            if (image.pixel(x, y) != background) ++differing;
    // Looking at every second pixel in both directions, a band of 900 by 400 gives 450 × 200 =
    // 90,000 samples. More than 20 of them must differ, so a few stray pixels do not count as a
    // drawn page, while a short line of text is enough.
    return differing > 20;
}

// Walks through the pages in both schemes within one open window, so each switch of scheme also
// exercises restyling live widgets. The General tabs are checked for content; the About and rings
// pictures are saved without a check on their pixels.
TEST(DuziSettingsWindow, OpensAtItsSizeTitledWithTheBrandAndShowsEveryPage)
{
    // The title and the first pill are compared with the literal "Vorn" below, so without the
    // brand in place the later failures would mislead; the test stops here instead.
    ASSERT_TRUE(brandSet);
    SettingsWindowFixture f;
    f.services.interface.setScheme(VornScheme::dark);
    f.open();
    // The opening size lies above the minimum in both directions, 986 over 896 and 730 over 628,
    // so the window can still be made smaller by the user.
    EXPECT_EQ(f.top().size(), QSize(986, 730));
    EXPECT_EQ(f.top().minimumSize(), QSize(896, 628));
    EXPECT_EQ(f.top().windowTitle(), "Vorn");
    // The bar offers four pages.
    std::vector<QString> pills;
    for (auto* pill : f.root().pageBar()->pills()) pills.push_back(pill->accessibleName());
    EXPECT_EQ(pills, (std::vector<QString>{"Vorn", "Effects", "General", "About"}));

    // Dark comes first and light last on purpose: the light scheme is still in force after the
    // loop, and the grey measured at the end depends on that.
    for (bool dark : {true, false}) {
        f.services.interface.setScheme(dark ? VornScheme::dark : VornScheme::light);
        const std::string scheme = dark ? "dark" : "light";
        for (int tab = 0; tab < 4; ++tab) {
            // The page is set before its sub-tab, and the sub-tab call names the page again, so
            // the index is applied to the page meant. `sync` has to come before the picture, or
            // the shot could show the page before it.
            f.view().setPage(DuziSettingsPage::general);
            f.view().selectSubTab(tab, DuziSettingsPage::general);
            f.sync();
            const QImage image = test::shoot(f.top(), "general-" + std::to_string(tab) + "-" + scheme);
            EXPECT_TRUE(hasInk(image, QRect(40, 120, 900, 400))) << tab;
        }
        for (int tab = 0; tab < 2; ++tab) {
            f.view().setPage(DuziSettingsPage::about);
            f.view().selectSubTab(tab, DuziSettingsPage::about);
            f.sync();
            test::shoot(f.top(), "about-" + std::to_string(tab) + "-" + scheme);
        }
        f.view().setPage(DuziSettingsPage::rings);
        f.sync();
        test::shoot(f.top(), "rings-placeholder-" + scheme);
    }
    // The light window's plain background is grey 245.
    f.services.interface.setMaterial(VornMaterial::plain);
    f.sync();
    // Grabbed again after the material change, as the pictures from the loop were taken before it.
    // The pixel lies 4 in from the left and 4 up from the bottom, clear of the page's content.
    const QImage light = f.top().grab().toImage();
    EXPECT_EQ(qGray(light.pixel(4, light.height() - 4)), 245);
}

// Follows one path through the window: a pill changes the page, the search opens over it, a click
// beside the panel closes the search, and the page beneath is still the one chosen before.
TEST(DuziSettingsWindow, PillsChangeThePageAndCloseTheSearch)
{
    SettingsWindowFixture f;
    f.open();
    EXPECT_EQ(f.view().page(), DuziSettingsPage::rings);
    clickInWindow(test::findByName(&f.top(), "General"));
    f.sync();
    EXPECT_EQ(f.view().page(), DuziSettingsPage::general);
    // Exactly one General view in the body shows that the new page was built once, and not stacked
    // on a second copy.
    EXPECT_EQ(widgetsOf<DuziGeneralPageView>(f.root().column()->body()).size(), 1u);
    clickInWindow(test::findByName(&f.top(), "Search settings"));
    f.sync();
    // The overlay must exist before the next click, which is aimed at the overlay widget itself
    // and would have no target otherwise.
    ASSERT_NE(f.root().searchOverlay(), nullptr);
    // A click on the scrim only closes the search.
    clickInWindow(f.root().searchOverlay(), QPoint(10, 700));
    f.sync();
    EXPECT_EQ(f.root().searchOverlay(), nullptr);
    EXPECT_EQ(f.view().page(), DuziSettingsPage::general);
    // "Show the ring" opens the edited ring from any page.
    clickInWindow(test::findByName(&f.top(), "Show the ring"));
    // Comparing the whole list, and not its last entry, proves that one click opened one ring, and
    // that the clicks before it opened none.
    EXPECT_EQ(f.services.controller.opened, std::vector<Uuid>{f.services.controller.live.value().groups.front().id});
}

// From the keyboard alone: Tab from the search field reaches every page pill and the sub-tab bar and
// never stops on the page's scrolling frame (a stop with no control of its own, which a screen reader
// reads as a nameless filler); Return on a pill opens its page.
TEST(DuziSettingsWindow, TabReachesThePillsAndSubTabsButNotThePagesFrameAndReturnOpensAPage)
{
    SettingsWindowFixture f;
    f.open();
    QWidget& window = f.top();
    // Keyboard focus belongs to the active window, and `QApplication::focusWidget()` gives null
    // while none is active. The offscreen platform has no user to activate the window, so the test
    // does it before setting the focus.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    f.sync();
    QWidget* search = test::findByName(&window, "Search settings");
    ASSERT_NE(search, nullptr);
    search->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> stops;
    // Each Tab goes to whichever widget has the focus now, as a real key would. The loop ends when
    // the focus is back on the search field, having gone full circle; the limit of 60 keeps a
    // focus chain that never returns there from running for ever.
    for (int i = 0; i < 60; ++i) {
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr) << "the focus left the window after " << i << " Tabs";
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(at, &tab);
        // Tested after the Tab and before storing the stop, so the search field is not listed
        // among the stops. If the focus were lost here, a null would be stored and the assertion
        // at the top of the next round would report it.
        if (QApplication::focusWidget() == search) break;
        stops.push_back(QApplication::focusWidget());
    }
    std::size_t pills = 0;
    bool tabBar = false;
    for (QWidget* stop : stops) {
        EXPECT_EQ(dynamic_cast<DuziPageColumnView*>(stop), nullptr) << "the page's frame is a Tab stop";
        if (dynamic_cast<DuziNavPillView*>(stop)) ++pills;
        if (dynamic_cast<VDTabBarView*>(stop)) tabBar = true;
    }
    // The expected number is counted in the window and not written out, so a fifth pill would have
    // to be reachable as well. Equality also fails if the circle visits a pill twice.
    EXPECT_EQ(pills, widgetsOf<DuziNavPillView>(&window).size());
    EXPECT_TRUE(tabBar);

    // The cast checks that the widget named "General" really is the pill, as the name alone could
    // belong to another control. The Return below is then sent to that pill and opens its page
    // with no mouse event involved.
    auto* general = dynamic_cast<DuziNavPillView*>(test::findByName(&window, "General"));
    ASSERT_NE(general, nullptr);
    general->setFocus(Qt::TabFocusReason);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(general, &enter);
    f.sync();
    EXPECT_EQ(f.view().page(), DuziSettingsPage::general);
}

// One panel is taken through its states in order: suggestions, matches, no match, emptied, and a
// jump. Each step starts from what the step before left in the field, so the order of the blocks
// matters.
TEST(DuziSettingsWindow, SearchPanelFindsOpensAndClosesByKey)
{
    SettingsWindowFixture f;
    f.services.interface.setScheme(VornScheme::dark);
    f.open();
    f.view().toggleSearch();
    f.sync();
    DuziSearchOverlay* overlay = f.root().searchOverlay();
    ASSERT_NE(overlay, nullptr);
    DuziSidebarSearchField* panel = overlay->panel();
    EXPECT_TRUE(panel->state().wantsFocus()); // the overlay asked for the focus once on screen
    // With nothing typed, the shown items are the five suggestions and not search results.
    EXPECT_EQ(panel->state().shownItems().size(), 5u);
    test::shoot(f.top(), "search-suggestions-dark");
    // The panel keeps 14 from the sides and never grows past 540.
    EXPECT_LE(overlay->cardRect().width(), 540.0);

    auto* field = panel->field();
    // `setText` does not emit `textEdited`, which Qt keeps for the user's own typing, so the
    // signal is emitted by hand after it. Without that second line the field would show the word
    // while the panel's query stayed as it was.
    field->setText("light");
    Q_EMIT field->textEdited("light");
    f.sync();
    EXPECT_EQ(panel->state().results().size(), 12u);
    // The count line has to agree with the number of results checked just above. An absent line
    // turns into an empty string, so it fails the comparison instead of throwing.
    EXPECT_EQ(panel->state().resultCount().value_or(""), "12 results");
    test::shoot(f.top(), "search-results-dark");
    f.services.interface.setScheme(VornScheme::light);
    f.sync();
    test::shoot(f.top(), "search-results-light");

    field->setText("zzzz");
    Q_EMIT field->textEdited("zzzz");
    f.sync();
    EXPECT_TRUE(panel->state().noMatchLine());
    test::shoot(f.top(), "search-none-light");
    f.services.interface.setScheme(VornScheme::dark);
    f.sync();
    test::shoot(f.top(), "search-none-dark");

    // Escape has two stages. With text in the field, as here, it clears the query and the overlay
    // remains, which the two checks below confirm.
    key(field, Qt::Key_Escape); // empties the field, stays open
    f.sync();
    ASSERT_NE(f.root().searchOverlay(), nullptr);
    EXPECT_TRUE(panel->state().query().empty());

    field->setText("app icons");
    Q_EMIT field->textEdited("app icons");
    // No `sync` stands between the edit and Return, so the results must already match the new
    // query when the key arrives; a search put off to a later pass would open the wrong item or
    // none.
    key(field, Qt::Key_Return);
    f.sync();
    EXPECT_EQ(f.root().searchOverlay(), nullptr);
    EXPECT_EQ(f.view().page(), DuziSettingsPage::general);
    // Sub-tab 1 of the General page holds the "App icons" row, so the jump has to set both the
    // page and the tab, not just the page.
    EXPECT_EQ(f.view().selectedSubTab(), 1);
    // The jump finds the row on the Behaviour tab and makes it glow.
    f.services.scheduler.advance(0.05);
    f.sync();
    // The clock is moved by hand in two steps with a `sync` after each: the first lets the newly
    // chosen tab be built and the row be found, the second lets the glow get going. At 0.65 s in
    // total the pulse still names the row, well inside the glow's two seconds.
    f.services.scheduler.advance(0.6);
    f.sync();
    std::optional<std::string> glowing = f.view().glow().pulse().value();
    EXPECT_EQ(glowing.value_or(""), "row:App icons");
    test::shoot(f.top(), "search-jump-app-icons-dark");
}

// Counts the key presses that reach a widget, after the window's own filter has had them.
struct KeysReaching : QObject {
    // Qt runs filters set on the application before those set on the widget, so a press swallowed
    // there never gets here. The filter is taken off by QObject's own destructor when this counter
    // goes out of scope.
    explicit KeysReaching(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        presses += event->type() == QEvent::KeyPress ? 1 : 0;
        // Returning false lets the press go on to the field; returning true would swallow it, and
        // the counter would change the behaviour it measures.
        return false;
    }
    int presses = 0;
};

// Control and a letter in a text field is the window's edit command; with Caps Lock on, as the display
// reports it, the window turns it away and the field gets the key as typed.
TEST(DuziSettingsWindow, ControlAndALetterIsAnEditCommandUnlessTheDisplayHoldsCapsLock)
{
    SettingsWindowFixture f;
    FakePointerQuery display;
    // Put in place before the window opens. The window gets a pointer to the fake, so a new
    // `display.state` in the loop below is seen at the next key press without opening the window
    // again.
    f.window->services().heldKeys = &display;
    f.open();
    f.view().toggleSearch();
    f.sync();
    ASSERT_NE(f.root().searchOverlay(), nullptr);
    QLineEdit* field = f.root().searchOverlay()->panel()->field();
    f.top().activateWindow();
    field->setFocus();
    f.sync();
    // The command depends on the focus being in the text field, so the cases would prove nothing
    // if the offscreen window had failed to give it.
    ASSERT_EQ(QApplication::focusWidget(), field);
    KeysReaching reaching(field);
    // `held` tells two situations apart: a value of 0 means that the display answered and nothing
    // is held, while no value means that it gave no answer at all.
    struct Case {
        const char* name;
        std::optional<std::uint64_t> held; // none: the display cannot be asked
        bool takenByTheWindow;
    };
    // Caps Lock is the one case in which the field gets the press: its count is 1, against 0 for
    // nothing held, for Shift and for a display that does not answer. An unanswered question
    // therefore counts as Caps Lock being off, and the edit commands go on working.
    for (const Case& c : {Case{"nothing held", 0, true}, Case{"Caps Lock", MacModifier::capsLock, false},
                          Case{"Shift", MacModifier::shift, true}, Case{"no display to ask", std::nullopt, true}}) {
        display.state = c.held ? std::optional(PointerState{.macModifiers = *c.held}) : std::nullopt;
        field->setText("light");
        // Each case starts with nothing selected, so a selection found afterwards must come from
        // this case's own press and not from the one before.
        field->deselect();
        reaching.presses = 0;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, "a");
        QApplication::sendEvent(field, &press);
        EXPECT_EQ(reaching.presses, c.takenByTheWindow ? 0 : 1) << c.name;
        // The count alone would also be right if the window just dropped the key. The selection
        // shows that it carried out the command on the field's text.
        if (c.takenByTheWindow) EXPECT_EQ(field->selectedText(), "light") << c.name << ": the window selected all";
    }
}

TEST(DuziSettingsWindow, ControlQQuitsForRealAndControlCommaKeepsTheWindowWhereverTheFocusIs)
{
    SettingsWindowFixture f;
    int quits = 0;
    // Quitting is replaced by a counter, so the test process stays alive and can see how many
    // times a key asked for it.
    f.window->services().quit = [&quits] { ++quits; };
    f.open();
    f.view().toggleSearch();
    f.sync();
    ASSERT_NE(f.root().searchOverlay(), nullptr);
    QLineEdit* field = f.root().searchOverlay()->panel()->field();
    // `quits` is the number of calls one press must cause, so a shortcut handled twice, once by
    // the field's path and once by the window's, would fail with 2.
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool inTheField;
        int quits;
    };
    // Ctrl+Q gives 1 whether it goes to the page or to the field. Adding Shift makes it a
    // different chord and gives 0. Ctrl+, also gives 0, and there the text and open-window checks
    // carry the weight.
    for (const Case& c : {Case{"Ctrl+Q on the page", Qt::Key_Q, Qt::ControlModifier, false, 1},
                          Case{"Ctrl+Q in a text field", Qt::Key_Q, Qt::ControlModifier, true, 1},
                          Case{"Ctrl+Shift+Q", Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, false, 0},
                          Case{"Ctrl+,", Qt::Key_Comma, Qt::ControlModifier, true, 0}}) {
        quits = 0;
        field->setText("typed");
        // Both branches are cast to QWidget* because the conditional operator needs one common
        // type. The search stays open throughout, so the page cases are sent to the root view
        // while the field still exists.
        QWidget* target = c.inTheField ? static_cast<QWidget*>(field) : static_cast<QWidget*>(&f.root());
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(target, &press);
        f.sync();
        EXPECT_EQ(quits, c.quits) << c.name;
        EXPECT_EQ(field->text(), "typed") << c.name;
        // Holds for the Ctrl+Q cases too: the shortcut calls the quit service and does not close
        // the window by itself.
        EXPECT_TRUE(f.window->isOpen()) << c.name;
    }
}

TEST(DuziSettingsWindow, TheWindowLookRowsFollowTheMaterial)
{
    SettingsWindowFixture f;
    f.open();
    f.view().setPage(DuziSettingsPage::general);
    f.view().selectSubTab(2, DuziSettingsPage::general);
    f.sync();
    // Gathers the titles afresh at each call, since a change of material can alter the rows. Rows
    // that exist but are hidden are left out, because the expected lists describe what the user
    // sees.
    const auto rowTitles = [&] {
        std::vector<QString> titles;
        for (auto* row : widgetsOf<DuziRow>(f.root().column()->body()))
            if (row->isVisible()) titles.push_back(row->title());
        return titles;
    };
    EXPECT_EQ(rowTitles(), (std::vector<QString>{"Appearance", "Material"}));
    // The frost value is stored before frost is chosen, and it is read again at the end, after the
    // change to liquid. That it is still 0.7 shows that each material keeps its own transparency
    // and that switching does not reset the other one.
    f.services.interface.setFrostTransparency(0.7);
    f.services.interface.setMaterial(VornMaterial::frost);
    f.sync();
    EXPECT_EQ(rowTitles(), (std::vector<QString>{"Appearance", "Material", "Frost Transparency"}));
    f.services.interface.setMaterial(VornMaterial::liquid);
    f.sync();
    EXPECT_EQ(rowTitles(), (std::vector<QString>{"Appearance", "Material", "Liquid Transparency"}));
    EXPECT_DOUBLE_EQ(f.services.interface.frostTransparency().value(), 0.7);
    test::shoot(f.top(), "general-2-liquid-dark");
    // Choosing "Light" goes to the window look.
    auto* picker = dynamic_cast<DuziSegmentedPicker*>(test::findByName(&f.top(), "Appearance"));
    ASSERT_NE(picker, nullptr);
    // The segment is chosen by index, counted from 0, so 2 is the third one. The picker is called
    // directly and the result read from the interface settings, which proves the way from control
    // to stored value.
    picker->choose(2);
    EXPECT_EQ(f.services.interface.scheme().value(), VornScheme::light);
}

TEST(DuziSettingsWindow, ADesktopLightOrDarkSwitchRedrawsThePreviewUntilTheWindowCloses)
{
    SettingsWindowFixture f;
    f.open();
    // The counter is compared with its value after opening, not with 0, so any change made while
    // the window was being built does not disturb the test.
    const int before = f.view().systemTick();
    const unsigned revision = f.view().revision().value();
    f.system.switchTo(false);
    EXPECT_EQ(f.view().systemTick(), before + 1);
    // The tick must rise by exactly one per switch, but the revision just has to grow: it is
    // enough that whatever watches it is told to redraw.
    EXPECT_GT(f.view().revision().value(), revision);
    f.system.switchTo(true);
    EXPECT_EQ(f.view().systemTick(), before + 2);
    f.top().close();
    // Lets the events posted by the close run, so that the taking apart has had its turn before
    // the next switch arrives.
    QApplication::processEvents();
    EXPECT_FALSE(f.window->isOpen());
    f.system.switchTo(false); // a closed window hears nothing more
}

TEST(DuziSettingsWindow, TheFirstRingsTabShowsTheEditedAppsIconInPlaceOfTheRingsSymbol)
{
    SettingsWindowFixture f;
    // A solid colour makes the icon easy to find in a picture of the bar: no exact drawing has to
    // be compared, just pixels that are strongly red.
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    std::vector<std::string> asked;
    // Stands in for the icon lookup and notes each path asked for, so the test can check which
    // path was passed on as well as what was drawn.
    f.window->services().appIcon = [&](const std::string& path) {
        asked.push_back(path);
        return red;
    };
    const Uuid profile = Uuid::random();
    // An app's ring is spread over three maps with the same key: its groups, its name and its
    // file. The icon is looked up by the path, so without the third entry there would be nothing
    // to ask for.
    f.services.controller.appRings[profile].groups = {test::ringNamed("Editor")};
    f.services.controller.appRingNames[profile] = "Editor";
    f.services.controller.appRingPaths[profile] = "/usr/share/applications/editor.desktop";
    f.open();
    const auto redInFirstTab = [&] {
        f.sync();
        const auto bars = widgetsOf<VDTabBarView>(&f.top());
        // No bar gives -1 and not 0, so a missing bar cannot pass for "no red pixels" in the first
        // check, and it fails the second one as well.
        if (bars.empty()) return -1;
        VDTabBarView* bar = bars.front();
        const QImage picture = bar->grab().toImage();
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width() / 3; ++x) {
                const QColor c = picture.pixelColor(x, y);
                // The margins (red above 200, green and blue below 60) let in pixels slightly
                // changed by scaling but keep out the blended edge. The loop covers the left third
                // of the bar, where the first tab lies.
                count += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        return count;
    };
    EXPECT_EQ(redInFirstTab(), 0) << "the user's own ring: its symbol";
    // No `sync` is needed here, as the lambda below syncs before it takes its picture.
    f.view().editAppDuzi(profile);
    EXPECT_GT(redInFirstTab(), 40) << "the edited app's icon";
    EXPECT_EQ(asked.back(), "/usr/share/applications/editor.desktop");
}

TEST(DuziSettingsWindow, TheFirstRingsTabTakesTheRingsNewSymbolAtOnce)
{
    // A symbol chosen for the ring (its chip's "Change icon…") changes no title: the tab must follow it
    // anyway, and without rebuilding the page under the user.
    SettingsWindowFixture f;
    f.open();
    f.sync();
    auto* bar = dynamic_cast<VDTabBarView*>(test::findByName(&f.top(), "Sub-tabs"));
    ASSERT_NE(bar, nullptr);
    const Uuid ring = f.view().selectedDuzi().id;
    // Guards the premise: if the ring already had the heart, the edit below would change nothing
    // and the last check would pass without any update.
    ASSERT_NE(f.view().selectedDuzi().symbol, "heart");
    // Reads through the bar found at the start, so both readings come from the same widget. A tab
    // with no symbol gives an empty string.
    const auto shown = [bar] { return bar->leadingSymbol().value_or(QString()).toStdString(); };
    EXPECT_EQ(shown(), f.view().selectedDuzi().symbol);
    // The ring is looked up by its id and edited in the configuration, not through the view, so
    // the change reaches the tab by way of the controller as any other edit would.
    f.services.controller.editConfiguration([&](DuziConfiguration& configuration) {
        for (DuziGroup& group : configuration.groups)
            if (group.id == ring) group.symbol = "heart";
    });
    f.sync();
    // Comparing the pointers is what shows that the page was kept: a rebuilt page would have a new
    // bar under the same name.
    EXPECT_EQ(dynamic_cast<VDTabBarView*>(test::findByName(&f.top(), "Sub-tabs")), bar) << "the page was built anew";
    EXPECT_EQ(shown(), "heart");
}

// Builds the popover without the settings window, over a bare parent whose environment carries the
// look under test. The expected greys follow from the blend: frost at transparency 0 keeps the
// window colour 50, at 1 it gives way to the glass at 28, and plain stays at 50 although its
// transparency is 0.5.
TEST(DuziColourPopover, TheBackdropIsTheWindowsMaterialNotAFixedGrey)
{
    test::ensureSettingsApplication();
    struct Case {
        const char* name;
        VornMaterial material;
        double transparency;
        int grey; // the backdrop at the popover's left margin, half way down
    };
    // Dark window colour 50; the flat glass 28 shows where the window colour gives way to it.
    for (const Case& c : {Case{"plain", VornMaterial::plain, 0.5, 50}, Case{"frost, fully clear", VornMaterial::frost, 1, 28},
                          Case{"frost, not clear at all", VornMaterial::frost, 0, 50}}) {
        KitWidget window;
        // The environment is filled in before the popover is made, so the popover finds the look
        // as soon as it is constructed.
        window.environmentValues().dark = true;
        window.environmentValues().material = c.material;
        window.environmentValues().transparency = c.transparency;
        window.resize(400, 300);
        Rgba colour{0.2, 0.4, 0.8, 1};
        // The binding refers to the local `colour` by reference, so the popover must not outlive
        // this round of the loop.
        auto* popover = new DuziColourPopover(Binding<Rgba>{[&colour] { return colour; }, [&colour](Rgba v) { colour = v; }},
                                              true, nullptr, &window);
        EXPECT_EQ(popover->windowLook().material, c.material) << c.name;
        QImage picture(popover->size(), QImage::Format_ARGB32);
        // Black is neither of the expected greys, so a popover that painted no backdrop would be
        // measured as 0 and fail.
        picture.fill(Qt::black);
        // `DrawWindowBackground` is passed without `DrawChildren`, so the controls on the popover
        // are not painted and cannot cover the sampled point.
        popover->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        const QRgb middle = picture.pixel(6, popover->height() / 2);
        // Red and blue are both held to the same grey within 2 steps, which allows for rounding in
        // the blend and still catches a tint.
        EXPECT_NEAR(qRed(middle), c.grey, 2) << c.name;
        EXPECT_NEAR(qBlue(middle), c.grey, 2) << c.name;
        // Deleted by hand while its parent and the bound colour are still alive; the parent then
        // no longer lists it as a child and does not delete it a second time.
        delete popover;
    }
}

TEST(DuziSettingsWindow, GeneralControlsWriteThroughTheController)
{
    SettingsWindowFixture f;
    f.open();
    f.view().setPage(DuziSettingsPage::general);
    f.view().selectSubTab(1, DuziSettingsPage::general);
    f.sync();
    // No pointer device on this desktop takes a tap from a program: no Haptics switch is offered.
    EXPECT_EQ(test::findByName(&f.top(), "Haptics"), nullptr);
    auto* icons = dynamic_cast<VDToggle*>(test::findByName(&f.top(), "App icons"));
    ASSERT_NE(icons, nullptr);
    // The starting value is read and then negated below, so the test does not depend on the
    // default of this setting.
    const bool before = f.services.controller.live.value().usesAppIcons;
    clickInWindow(icons);
    EXPECT_EQ(f.services.controller.live.value().usesAppIcons, !before);
    auto* choosing = dynamic_cast<DuziSegmentedPicker*>(test::findByName(&f.top(), "Choosing a slot"));
    ASSERT_NE(choosing, nullptr);
    choosing->choose(1);
    EXPECT_EQ(f.services.controller.live.value().activation, DuziActivation::clickToRun);

    // Permissions: the page holds one watcher while shown; the login switch shows the real status.
    f.view().selectSubTab(0, DuziSettingsPage::general);
    f.sync();
    EXPECT_EQ(f.services.controller.watchers, 1);
    // Set before the click, so the fake turns the request down. The switch must then fall back to
    // off, and the reason must reach the user word for word in a dialog.
    f.services.controller.loginRefusal = "The autostart folder cannot be written.";
    auto* login = dynamic_cast<VDToggle*>(test::findByName(&f.top(), "Open at login"));
    ASSERT_NE(login, nullptr);
    clickInWindow(login);
    f.sync();
    EXPECT_FALSE(f.view().opensAtLogin());
    // `open()` on a window that is already open serves here to reach its controller; the dialog
    // raised by the click is still there afterwards.
    ASSERT_TRUE(f.open().prompts().dialog().value());
    EXPECT_EQ(f.open().prompts().dialog().value()->message, "The autostart folder cannot be written.");
    test::shoot(f.top(), "general-login-refused-dark");

    // Your setup: the buttons start the setup flows.
    f.view().selectSubTab(3, DuziSettingsPage::general);
    f.sync();
    EXPECT_EQ(f.services.controller.watchers, 1); // the old tab gave its watcher back, the new one took one
    clickInWindow(test::findByName(&f.top(), "Export"));
    clickInWindow(test::findByName(&f.top(), "Import"));
    clickInWindow(test::findByName(&f.top(), "Hard Reset"));
    // The list is compared whole and in order, so each button must start its own flow exactly
    // once.
    EXPECT_EQ(f.setup.calls, (std::vector<std::string>{"export", "import", "reset"}));
    test::shoot(f.top(), "general-3-dark");
    f.view().setPage(DuziSettingsPage::about);
    f.sync();
    // The About page takes no watcher, so the count falls to 0. A page that forgot to give its
    // watcher back would leave 1 here.
    EXPECT_EQ(f.services.controller.watchers, 0);
}

TEST(DuziSettingsWindow, TheAboutPageChecksForUpdatesOncePerAppearance)
{
    SettingsWindowFixture f;
    f.open();
    f.view().setPage(DuziSettingsPage::about);
    f.sync();
    // A list with a single entry shows both that the check ran once for this appearance and which
    // value was passed with it.
    EXPECT_EQ(f.updateChecks, std::vector<double>{120});
    f.view().selectSubTab(1, DuziSettingsPage::about); // a new tab is a new page view, shown once more
    f.sync();
    const auto abouts = widgetsOf<DuziAboutPageView>(f.root().column()->body());
    // One view and not two: the page for the first tab is gone by now, and the one left is on the
    // Help & tour tab.
    ASSERT_EQ(abouts.size(), 1u);
    EXPECT_EQ(abouts.front()->tab(), DuziAboutTab::helpAndTour);
    ASSERT_NE(test::findByName(&f.top(), "Changelog"), nullptr);
    clickInWindow(test::findByName(&f.top(), "Open Support"));
    EXPECT_EQ(f.supportOpened, 1);
}

// These settings have no card row to light up, so each has a glow view of its own, found by its
// anchor. Every case goes through the same cycle: registered, dark, lit by a flash, dark again.
TEST(DuziSettingsWindow, SettingsOutsideACardGlowOnTheirOwnWhenFound)
{
    SettingsWindowFixture f;
    f.open();
    struct Case {
        const char* name;
        DuziSettingsPage page;
        int tab;
        std::string anchor;
    };
    for (const Case& c : {Case{"the update section", DuziSettingsPage::about, 0, "row:Software update"},
                          Case{"a help card", DuziSettingsPage::about, 1, "row:Changelog"},
                          Case{"the export button", DuziSettingsPage::general, 3, "row:Export"},
                          Case{"the import button", DuziSettingsPage::general, 3, "row:Import"}}) {
        f.view().setPage(c.page);
        f.view().selectSubTab(c.tab, c.page);
        f.sync();
        // A search jump depends on this registration: an anchor that is not known to be on screen
        // has no place to scroll to.
        EXPECT_TRUE(f.view().jump().isOnScreen(c.anchor)) << c.name << ": registered for the jump";
        DuziFreeGlowView* glow = nullptr;
        // Looks through the whole window and picks by anchor, as several glow views can be on one
        // page and their order says nothing about which is which.
        for (DuziFreeGlowView* candidate : widgetsOf<DuziFreeGlowView>(&f.top()))
            if (candidate->glow().anchor == c.anchor) glow = candidate;
        ASSERT_NE(glow, nullptr) << c.name;
        EXPECT_FALSE(glow->lit()) << c.name;
        // The flash is started directly, without a search, so a failure here points to the glow
        // and not to the jump.
        f.view().glow().flash(c.anchor);
        EXPECT_TRUE(glow->lit()) << c.name;
        // The scheduler moves by exactly the glow's length, so the light has to be off at the
        // limit itself and not some time after it. No real time passes.
        f.services.scheduler.advance(DuziSearchGlowState::kGlowSeconds);
        EXPECT_FALSE(glow->lit()) << c.name << ": gone after its two seconds";
    }
}

TEST(DuziSettingsWindow, ClosingTakesItApartAndReopeningStartsAfresh)
{
    SettingsWindowFixture f;
    f.open();
    f.view().setPage(DuziSettingsPage::about);
    // Both the page and the size are moved away from their defaults first; otherwise a reopened
    // window that kept its old state would look the same as a fresh one.
    f.top().resize(1200, 900);
    f.sync();
    f.window->close();
    // The window counts as closed at once, before anything has settled. The controller's object
    // goes later, so `current()` is compared with null only after `settle`.
    EXPECT_FALSE(f.window->isOpen());
    EXPECT_EQ(f.closes, 1);
    // One entry shows that a close asks for this exactly once, with 1.5.
    EXPECT_EQ(f.reliefs, std::vector<double>{1.5});
    test::settle(f.services.scheduler);
    EXPECT_EQ(f.window->current(), nullptr);
    f.open();
    EXPECT_EQ(f.view().page(), DuziSettingsPage::rings);
    EXPECT_EQ(f.top().size(), QSize(986, 730));
    // Two calls in a row raise the count by one, from 1 to 2, since the second one finds no open
    // window.
    f.window->close();
    f.window->close(); // a second close is harmless
    EXPECT_EQ(f.closes, 2);
}

TEST(DuziSettingsWindow, ARequestedPageOpensTheWindowOnIt)
{
    SettingsWindowFixture f;
    // The request is stored before there is a window, so opening has to pick it up in place of the
    // default rings page.
    f.services.controller.page.set(DuziSettingsPage::about);
    f.open();
    EXPECT_EQ(f.view().page(), DuziSettingsPage::about);
    // The request is used up once served. If it stayed, the next opening would go to the same page
    // again without being asked.
    EXPECT_FALSE(f.services.controller.page.value());
    // While open, a request moves the window.
    f.services.controller.page.set(DuziSettingsPage::general);
    EXPECT_EQ(f.view().page(), DuziSettingsPage::general);
}

TEST(DuziSettingsWindow, TheRingsFirstTabRenamesTheRingOnADoubleClick)
{
    SettingsWindowFixture f;
    DuziSettingsWindowController& window = f.open();
    auto* bar = dynamic_cast<VDTabBarView*>(test::findByName(&f.top(), "Sub-tabs"));
    ASSERT_NE(bar, nullptr);
    // `tabRect` is in content units while mouse events are in widget pixels, hence the factor. A
    // centre at (100, 20) becomes (112, 22.4), which rounds to (112, 22).
    const QPoint first = (bar->tabRect(0).center() * 1.12).toPoint();
    QMouseEvent twice(QEvent::MouseButtonDblClick, first, bar->mapToGlobal(first), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &twice);
    ASSERT_TRUE(window.prompts().dialog().value());
    EXPECT_EQ(window.prompts().dialog().value()->title, "Name this ring");
    // The dialog starts with the ring's present name, so the user can change it without typing it
    // all again.
    EXPECT_EQ(window.prompts().dialog().value()->text.value_or(""), "Main");
    // The spaces round the new name test the trimming: "  Work  " must be stored as "Work".
    window.prompts().confirm("  Work  ");
    EXPECT_EQ(f.services.controller.live.value().groups.front().name, "Work");
    f.sync();
    // The tab's title comes from the ring's name, so it follows after a `sync`.
    EXPECT_EQ(f.view().subTabTitles().front(), "Work");
    // Another tab is not renamable: a double click there asks nothing.
    auto* fresh = dynamic_cast<VDTabBarView*>(test::findByName(&f.top(), "Sub-tabs")); // the page was built anew
    ASSERT_NE(fresh, nullptr);
    const QPoint second = (fresh->tabRect(1).center() * 1.12).toPoint();
    QMouseEvent other(QEvent::MouseButtonDblClick, second, fresh->mapToGlobal(second), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fresh, &other);
    EXPECT_FALSE(window.prompts().dialog().value());
}

TEST(DuziSettingsWindow, ADoubleClickInTheTitleBandRestoresTheDefaultSizeButNotOnAControl)
{
    SettingsWindowFixture f;
    f.open();
    // The top edge at 30 is what the last check expects, held within the screen's usable area. On
    // a screen 800 high starting at 0 the limit is 799 + 1 - 730 = 70, so 30 stays; on one 740
    // high the limit is 10 and the window moves up to it. On a screen lower than 730 the top edge
    // of the usable area wins.
    f.top().setGeometry(40, 30, 1200, 900);
    f.sync();
    const auto doubleClick = [&](QPoint client) {
        // `childAt` gives the innermost child at that point, the one a real double click would
        // reach, since `sendEvent` does not look for the target itself. A child that ignores the
        // event passes it on to its parents, which is how bare surface differs from a button.
        QWidget* target = f.top().childAt(client);
        ASSERT_NE(target, nullptr);
        const QPoint local = target->mapFrom(&f.top(), client);
        QMouseEvent twice(QEvent::MouseButtonDblClick, local, target->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &twice);
        f.sync();
    };
    const QWidget* search = test::findByName(&f.top(), "Search settings");
    ASSERT_NE(search, nullptr);
    doubleClick(search->mapTo(&f.top(), search->rect().center())); // a button keeps the double click
    EXPECT_EQ(f.top().size(), QSize(1200, 900));
    doubleClick(QPoint(60, 68)); // below the band
    EXPECT_EQ(f.top().size(), QSize(1200, 900));
    doubleClick(QPoint(120, 30)); // the bar's surface, inside the band
    // Tried last, because it is the one that changes the size; the two before it have to find the
    // window still at 1200 by 900.
    EXPECT_EQ(f.top().size(), QSize(986, 730));
    // The top edge stays where it was unless that would leave the screen's visible area.
    const QRect visible = f.top().screen()->availableGeometry();
    // (The offscreen platform may shift a placed window by its frame's couple of pixels.)
    EXPECT_NEAR(f.top().y(), std::min(std::max(30, visible.top()), std::max(visible.bottom() + 1 - 730, visible.top())), 3);
}

TEST(DuziSettingsWindow, AbsentViewsShowTheirTitleAndAreLoggedOnce)
{
    SettingsWindowFixture f;
    f.open();
    f.view().setPage(DuziSettingsPage::motion);
    f.sync();
    f.view().selectSubTab(1, DuziSettingsPage::motion);
    f.sync();
    f.view().selectSubTab(0, DuziSettingsPage::motion);
    f.sync();
    EXPECT_NE(test::findByName(&f.top(), "Effects"), nullptr);
    // The title is searched for together with its quotation marks, so a log line that merely
    // contains the word is not counted.
    const auto count = std::count_if(f.services.log.lines.begin(), f.services.log.lines.end(),
                                     [](const std::string& line) { return line.find("\"Effects\"") != std::string::npos; });
    EXPECT_EQ(count, 1);
    // Without a tour, the tour flag goes back off.
    f.view().setShowsWelcomeTour(true);
    f.sync();
    EXPECT_FALSE(f.view().showsWelcomeTour());
}

} // namespace
} // namespace vorn

namespace vorn {
namespace {

// The page column scrolls under the kit's own indicator and fades at an edge only where more lies.
TEST(DuziSettingsWindowColumn, ScrollsUnderTheKitsIndicatorAndFadesOnlyWhereMoreLies)
{
    // The three scroll positions give the three states of the fades: at the top more lies below,
    // in the middle on both sides, at the foot more lies above.
    SettingsWindowFixture f;
    f.open();
    f.view().setPage(DuziSettingsPage::general);
    f.sync();
    DuziPageColumnView* column = f.root().column();
    // A short column: the page runs past its foot. (The root view places the column again when it
    // syncs, so from here on only events run.)
    column->resize(column->width(), 240);
    test::settle(f.services.scheduler);
    ASSERT_NE(column->scrollIndicator(), nullptr);
    EXPECT_EQ(column->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QScrollBar* bar = column->verticalScrollBar();
    // Without a range to scroll, the middle and the foot would be the same place as the top and
    // the checks below would make no sense, so the test stops here.
    ASSERT_GT(bar->maximum(), 0) << "the General page is taller than the window";
    EXPECT_FALSE(column->edgeFade()->more().above);
    EXPECT_TRUE(column->edgeFade()->more().below);
    bar->setValue(bar->maximum() / 2);
    test::settle(f.services.scheduler);
    EXPECT_TRUE(column->edgeFade()->more().above);
    EXPECT_TRUE(column->edgeFade()->more().below);
    // The indicator has a thumb while the content is longer than the column; the optional is empty
    // when there is none to draw.
    EXPECT_TRUE(column->scrollIndicator()->thumb().has_value());
    test::shoot(f.top(), "general-scrolled");
    bar->setValue(bar->maximum());
    test::settle(f.services.scheduler);
    EXPECT_TRUE(column->edgeFade()->more().above);
    EXPECT_FALSE(column->edgeFade()->more().below);
}

// A new page fades in with the window-pages animation only when motion allows one; a new sub-tab never.
TEST(DuziSettingsWindowColumn, ANewPageComesInWithThePageAnimationOnlyUnderMotion)
{
    // `role`, `style` and `duration` are the three parts of the window-pages animation, and
    // `motion` is the switch above them.
    struct Case {
        bool motion;
        bool role;
        DuziArrival style;
        double duration;
        bool animates;
    };
    // The first case animates, and each of the next four changes one thing that must stop it:
    // motion off, the role off, an instant style, and a duration of 0.001, which is too short to
    // count. The last shows that a spring animates as well as a fade.
    const Case cases[] = {
        {true, true, DuziArrival::fade, 0.3, true},     {false, true, DuziArrival::fade, 0.3, false},
        {true, false, DuziArrival::fade, 0.3, false},   {true, true, DuziArrival::instant, 0.3, false},
        {true, true, DuziArrival::fade, 0.001, false},  {true, true, DuziArrival::spring, 0.3, true},
    };
    for (const Case& c : cases) {
        // A new window for each case, so no entrance or setting from the case before can leak into
        // this one.
        SettingsWindowFixture f;
        f.open();
        f.services.controller.editConfiguration([&c](DuziConfiguration& configuration) {
            configuration.motion.enabled = c.motion;
            configuration.motion.windowPages = {c.role, c.style, c.duration};
        });
        // Lets the window take in the new configuration first, so that an effect seen after the
        // page change belongs to that change.
        f.sync();
        QWidget* content = f.root().column()->column();
        f.view().setPage(DuziSettingsPage::general);
        // `syncNow` applies the change without playing the animation to its end, so the effect can
        // be caught in place. The full `sync` below lets it finish and be removed.
        f.root().syncNow();
        EXPECT_EQ(content->graphicsEffect() != nullptr, c.animates) << c.motion << c.role << c.duration;
        f.sync();
        EXPECT_EQ(content->graphicsEffect(), nullptr) << "an entrance leaves nothing behind";
        f.view().selectSubTab(1, DuziSettingsPage::general);
        f.root().syncNow();
        EXPECT_EQ(content->graphicsEffect(), nullptr) << "sub-tabs switch at once";
    }
}

// The edited app ring's dot shows the information bubble under the bar while hovered, and only then.
TEST(DuziSettingsWindowColumn, TheInfoDotShowsItsBubbleUnderTheBarWhileHovered)
{
    SettingsWindowFixture f;
    f.services.interface.setScheme(VornScheme::dark);
    const Uuid app = Uuid::random();
    f.services.controller.appRingNames[app] = "Writer";
    f.services.controller.appRings[app] = f.services.controller.live.value();
    f.open();
    f.services.controller.editAppDuzi(app);
    f.view().setPage(DuziSettingsPage::rings);
    f.sync();
    const auto bars = widgetsOf<VDTabBarView>(f.root().column());
    ASSERT_EQ(bars.size(), 1u);
    VDTabBarView* tabs = bars.front();
    // Turns content points into the widget's pixels and sends a move with no button down, which is
    // a hover. Being sent directly, it does not depend on the platform delivering mouse moves.
    const auto move = [tabs](QPointF contentPoint) {
        const QPointF at = contentPoint * kContentScale;
        QMouseEvent event(QEvent::MouseMove, at, tabs->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tabs, &event);
    };
    EXPECT_EQ(tabs->infoBubble(), nullptr);
    move(tabs->tabRect(1).center());
    EXPECT_EQ(tabs->infoBubble(), nullptr) << "a tab is not the dot";
    // Placed 4.5 to the right of the centre, so the test covers the tolerance round the dot and
    // not just its middle.
    move(tabs->infoDotRect().center() + QPointF(4.5, 0)); // inside the 5-point margin round the dot
    ASSERT_NE(tabs->infoBubble(), nullptr);
    // The pointer is kept to the end: after the pointer has moved away the same bubble is asked
    // whether it is visible, so it is hidden and not deleted.
    VDTabInfoBubble* bubble = tabs->infoBubble();
    f.sync();
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->shownAmount(), 1.0);
    // The bubble must let the mouse through, or it could take the hover from the bar below it and
    // make itself vanish.
    EXPECT_TRUE(bubble->testAttribute(Qt::WA_TransparentForMouseEvents));
    // It hangs 46 below the bar's top, centred on the bar, at most 520 wide.
    const QRectF card = bubble->cardRect().translated(toContent(bubble->x()), toContent(bubble->y()));
    // The card's rectangle is relative to the bubble, so the bubble's own position is added before
    // it is compared with the bar. Both are then in content units.
    EXPECT_NEAR(card.top(), toContent(tabs->y()) + 46, 1.0);
    EXPECT_NEAR(card.center().x(), toContent(tabs->geometry().center().x()), 1.0);
    EXPECT_LE(card.width(), 520);
    EXPECT_NEAR(card.height(), 36.4, 0.01);
    test::shoot(f.top(), "rings-app-ring-info-bubble");
    move(tabs->tabRect(1).center());
    f.sync();
    EXPECT_FALSE(bubble->isVisible());
    f.services.controller.endAppDuziEditing();
}

// The overlays fade in and out; the About tab's halves enter, the Help & tour grid does not.
TEST(DuziSettingsWindowColumn, OverlaysAndTheAboutTabPlayTheirEntrances)
{
    SettingsWindowFixture f;
    f.open();
    // `syncNow` catches the entrance at its start, where `placed` is 0, and the full `sync` sees
    // it at its end, where `placed` is 1 and the effect is gone.
    f.view().setShowsSearch(true);
    f.root().syncNow();
    ASSERT_NE(f.root().searchOverlay(), nullptr);
    DuziSearchOverlay* overlay = f.root().searchOverlay();
    EXPECT_NE(overlay->panel()->graphicsEffect(), nullptr);
    EXPECT_EQ(overlay->placed(), 0.0);
    f.sync();
    EXPECT_EQ(overlay->panel()->graphicsEffect(), nullptr);
    EXPECT_EQ(overlay->placed(), 1.0);
    // A QPointer turns null when its object is destroyed, so the test can tell an overlay that is
    // still fading from one that is gone without touching freed memory.
    QPointer<QWidget> leaving = overlay;
    f.view().setShowsSearch(false);
    f.root().syncNow();
    // The root lets go of the overlay at once although the widget is still alive and fading. A
    // search opened in that time would therefore get a new overlay.
    EXPECT_EQ(f.root().searchOverlay(), nullptr);
    ASSERT_TRUE(leaving);
    EXPECT_TRUE(leaving->testAttribute(Qt::WA_TransparentForMouseEvents)) << "a closing overlay takes no clicks";
    f.sync();
    EXPECT_FALSE(leaving) << "gone once faded";

    f.view().modal().openChangelog();
    f.root().syncNow();
    ASSERT_NE(f.root().modalLayer(), nullptr);
    EXPECT_NE(f.root().modalLayer()->graphicsEffect(), nullptr);
    f.sync();
    f.view().modal().dismissAll();
    f.sync();
    EXPECT_EQ(f.root().modalLayer(), nullptr);

    f.view().setPage(DuziSettingsPage::about);
    f.root().syncNow();
    // The events are run before looking, and without a full `sync`, so the entrances have begun
    // but are not yet over.
    QCoreApplication::processEvents();
    const auto pages = widgetsOf<DuziAboutPageView>(f.root().column());
    ASSERT_EQ(pages.size(), 1u);
    int entering = 0;
    // Just the direct children are counted, as the two halves of the page carry the effects. On
    // the other tab the search goes through every level, to show that no part at all is entering.
    for (QWidget* part : pages.front()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (part->graphicsEffect()) ++entering;
    EXPECT_EQ(entering, 2);
    f.sync();
    f.view().selectSubTab(1, DuziSettingsPage::about);
    f.root().syncNow();
    QCoreApplication::processEvents();
    for (QWidget* part : widgetsOf<DuziAboutPageView>(f.root().column()).front()->findChildren<QWidget*>())
        EXPECT_EQ(part->graphicsEffect(), nullptr);
}

// A widget with no opacity effect is drawn in full, so it counts as 1.0; so does one whose effect
// is of another kind.
double opacityOf(QWidget* widget)
{
    auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

// The search panel arrives from 98% of its size, hanging from the middle of its top edge, 8 above
// its place and faded with the scrim, and goes back the same way, taking no clicks.
TEST(DuziSettingsWindowColumn, TheSearchPanelArrivesAndLeavesSmallerAndHigher)
{
    SettingsWindowFixture f;
    f.services.interface.setScheme(VornScheme::dark);
    f.open();
    f.view().setShowsSearch(true);
    f.sync();
    // The panel is opened once and allowed to come to rest, to measure its place, and then closed.
    // The later checks compare with this rectangle, so they do not depend on the window's layout
    // numbers.
    const QRectF rest = f.root().searchOverlay()->drawnCardRect();
    f.view().setShowsSearch(false);
    f.sync();
    ASSERT_EQ(f.root().searchOverlay(), nullptr);

    // The time is read before the panel opens, so that start + 0.1 falls inside the entrance.
    const double start = test::animationClock();
    f.view().setShowsSearch(true);
    f.root().syncNow();
    DuziSearchOverlay* overlay = f.root().searchOverlay();
    ASSERT_NE(overlay, nullptr);
    QRectF card = overlay->drawnCardRect();
    // For a card 540 wide at rest, the first frame is 529.2 wide, 8 higher, and has the same
    // centre, so it shrinks evenly from both sides.
    EXPECT_NEAR(card.width(), rest.width() * 0.98, 0.01);
    EXPECT_NEAR(card.top(), rest.top() - 8, 0.01);
    EXPECT_NEAR(card.center().x(), rest.center().x(), 0.01);

    test::animationFrameAt(start + 0.1); // half way through the 0.2 s ease-out
    const double placed = overlay->placed();
    EXPECT_GT(placed, 0.5) << "an ease-out covers more than half the way in half the time";
    EXPECT_LT(placed, 1.0);
    card = overlay->drawnCardRect();
    EXPECT_GT(card.width(), rest.width() * 0.98);
    EXPECT_LT(card.width(), rest.width());
    EXPECT_GT(card.top(), rest.top() - 8);
    EXPECT_LT(card.top(), rest.top());
    // The field itself fades and moves with its glass.
    auto* motion = dynamic_cast<DuziPanelMotionEffect*>(overlay->panel()->graphicsEffect());
    ASSERT_NE(motion, nullptr);
    // The field is moved by an effect and the glass is drawn from the card's rectangle, so the two
    // could drift apart. Opacity, scale and shift are each derived again from the card to show
    // that they run in step.
    EXPECT_DOUBLE_EQ(motion->opacity(), placed);
    EXPECT_NEAR(motion->scale(), card.width() / rest.width(), 0.001);
    // The card's offset is in content units and the effect's shift in pixels, hence the
    // conversion.
    EXPECT_NEAR(motion->shift(), toPixels(card.top() - rest.top()), 0.01);
    test::shoot(f.top(), "search-panel-mid-entrance-dark");

    f.sync();
    EXPECT_EQ(overlay->placed(), 1.0);
    EXPECT_EQ(overlay->drawnCardRect(), rest);
    EXPECT_EQ(overlay->panel()->graphicsEffect(), nullptr) << "in place, the field draws itself";

    // The clock is read again, because the entrance has moved it on since `start`.
    const double leaving = test::animationClock();
    QPointer<DuziSearchOverlay> gone = overlay;
    f.view().setShowsSearch(false);
    f.root().syncNow();
    test::animationFrameAt(leaving + 0.1);
    ASSERT_TRUE(gone);
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_GT(overlay->placed(), 0.0);
    // `placed` runs back from 1 to 0 on the way out, so having covered more than half the way
    // means a value below 0.5.
    EXPECT_LT(overlay->placed(), 0.5) << "an ease-out covers more than half the way out in half the time";
    EXPECT_LT(overlay->drawnCardRect().top(), rest.top());
    EXPECT_LT(overlay->drawnCardRect().width(), rest.width());
    f.sync();
    EXPECT_FALSE(gone);
}

// Choosing another slot rearranges the page in place: under motion its old look fades out over the
// new one with the window-pages animation; without motion, or when the page changes too, at once.
TEST(DuziSettingsWindowColumn, ASlotChangeRearrangesThePageWithThePageAnimation)
{
    // The same conditions as for a new page decide here, but the picture of the old look is what
    // fades, while the new page is already in its place beneath.
    struct Case {
        bool motion;
        bool role;
        DuziArrival style;
        double duration;
        bool animates;
    };
    const Case cases[] = {
        {true, true, DuziArrival::fade, 0.3, true},    {false, true, DuziArrival::fade, 0.3, false},
        {true, false, DuziArrival::fade, 0.3, false},  {true, true, DuziArrival::instant, 0.3, false},
        {true, true, DuziArrival::fade, 0.001, false}, {true, true, DuziArrival::spring, 0.3, true},
    };
    for (const Case& c : cases) {
        SettingsWindowFixture f;
        f.open();
        f.services.controller.editConfiguration([&c](DuziConfiguration& configuration) {
            configuration.motion.enabled = c.motion;
            configuration.motion.windowPages = {c.role, c.style, c.duration};
        });
        f.sync();
        DuziPageColumnView* column = f.root().column();
        const double start = test::animationClock();
        // No `sync` follows before the check: the old look has to be captured as part of the
        // selection itself, since after the rearrangement it could no longer be drawn.
        f.view().selectSlot(DuziSlotIndex{0, 1});
        EXPECT_EQ(column->fadingBody() != nullptr, c.animates) << c.motion << c.role << c.duration;
        if (c.animates) {
            QWidget* picture = column->fadingBody();
            // The picture must lie exactly over the body, or the old and new looks would be out of
            // line while one fades over the other.
            EXPECT_EQ(picture->geometry(), column->body()->geometry());
            EXPECT_TRUE(picture->testAttribute(Qt::WA_TransparentForMouseEvents)) << "clicks reach the new page";
            test::animationFrameAt(start + 0.1);
            // Asserted again after the frame, as `picture` is read next and must not have been
            // removed yet.
            ASSERT_NE(column->fadingBody(), nullptr);
            EXPECT_GT(opacityOf(picture), 0.0);
            EXPECT_LT(opacityOf(picture), 1.0);
        }
        f.sync();
        EXPECT_EQ(column->fadingBody(), nullptr) << "nothing is left once it has played";
        // The same slot again changes nothing; a page change with it brings only the page's entrance.
        f.view().selectSlot(DuziSlotIndex{0, 1});
        // Selecting the slot that is already selected starts no fade, even in the cases where
        // motion allows one.
        EXPECT_EQ(column->fadingBody(), nullptr);
        f.view().setPage(DuziSettingsPage::general);
        f.sync();
        // The page and the slot change together here, coming from the General page. If both
        // animations ran, the old look would fade over a page that is itself still coming in.
        f.view().setPage(DuziSettingsPage::rings);
        f.view().selectSlot(DuziSlotIndex{0, 2});
        EXPECT_EQ(column->fadingBody(), nullptr);
        f.sync();
    }
}

} // namespace
} // namespace vorn
