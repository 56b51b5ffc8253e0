// The look sub-tabs and the Effects page as the user meets them in the settings window: what each
// sub-tab shows, that its controls write the selected ring's own look (or the motion settings), and
// that the colour controls report only what the user picked. Screenshots of every sub-tab and of the
// Effects page, dark and light, are kept under test-artifacts/look.

#include <gtest/gtest.h>

#include "SettingsWindowFixture.h"

#include "model/DuziBrand.h"
#include "model/DuziMotionSettings.h"
#include "settings/colour/qt/DuziColourCode.h"
#include "settings/colour/qt/DuziColourPopover.h"
#include "kit/qt/DuziFieldLabel.h"
#include "settings/colour/qt/DuziHoverColourControl.h"
#include "settings/colour/qt/DuziHueWheel.h"
#include "settings/colour/qt/DuziRoundSwatch.h"
#include "settings/colour/qt/DuziTintPicker.h"
#include "kit/ContentScale.h"
#include "kit/VornInterface.h"
#include "kit/qt/DuziSliderTrack.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/VDFineTune.h"
#include "kit/qt/VDToggle.h"
#include "kit/qt/DuziCard.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "settings/look/DuziComingSoonClock.h"
#include "settings/look/DuziEffectsRules.h"
#include "settings/search/qt/DuziFreeGlowView.h"
#include "kit/DuziSearchGlowState.h"
#include "settings/look/qt/DuziEffectsPageView.h"
#include "settings/look/qt/DuziLookColumn.h"
#include "settings/look/qt/DuziThemeChoice.h"
#include "settings/look/qt/DuziThemeComingSoon.h"
#include "ShownBrand.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QPaintEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace vorn {
namespace {

using test::SettingsWindowFixture;

using vorn::test::brandSet;

// Hands the widget a press and a release directly and synchronously, with no hit testing, so
// whatever lies over the widget does not matter. A null point means the middle, and as QPointF(0,
// 0) is null too, the exact top-left corner cannot be asked for. The ASSERT leaves only this
// helper: after a null widget the calling test goes on.
void clickLook(QWidget* widget, QPointF at = {})
{
    ASSERT_NE(widget, nullptr);
    if (at.isNull()) at = QPointF(widget->width() / 2.0, widget->height() / 2.0);
    // The button arguments follow Qt's rule: the press lists the left button among those held, the
    // release names it as the cause but lists no button as still down.
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The first match in findChildren order, or null. Visibility is judged relative to root, so a
// widget counts when nothing between it and root is hidden, even if root itself is not on screen.
template <typename T>
T* named(QWidget& root, const QString& name)
{
    // The kit's widgets carry no meta-object of their own, so they are told apart by their C++ type.
    for (QWidget* child : root.findChildren<QWidget*>())
        if (auto* widget = dynamic_cast<T*>(child); widget && widget->accessibleName() == name && widget->isVisibleTo(&root))
            return widget;
    return nullptr;
}

// The window with the look column hosted in place of the rings page and the Effects page hosted as
// the program hosts it, over an editor whose undo steps, resets, sounds and replays are recorded.
struct LookWindow {
    // Declared before the editor and so destroyed after it: the editor is built from the
    // controller and scheduler of this fixture's view.
    SettingsWindowFixture f;
    // Null until the window first asks for the rings columns. The one editor then serves each
    // column built later, so the counters below run on across changes of sub-tab.
    std::unique_ptr<DuziLookEditor> editor;
    int undoSteps = 0;
    int resets = 0;
    int sounds = 0;
    int replays = 0;

    // Both hosts are registered before f.open(), so that they are in place when the window builds
    // its pages. They capture this, so a LookWindow has to stay where it was constructed.
    LookWindow()
    {
        f.hosted.add(DuziHostedView::ringsColumns, [this](const DuziHostedContext& context) -> QWidget* {
            DuziSettingsView& view = context.view;
            // Made on the first call only. Its callbacks keep a reference to the view of that
            // first call, so the same view has to last as long as the editor is used.
            if (!editor)
                editor = std::make_unique<DuziLookEditor>(DuziLookServices{
                    view.controller(), view.scheduler(), [&view] { return view.selectedDuzi(); }, [&view] { view.selectSlot(std::nullopt); },
                    [this, &view](const DuziSettingsController::Edit& edit) {
                        // Counted and then passed on, so an edit made through the editor really
                        // reaches the configuration the tests read back.
                        ++undoSteps;
                        view.controller().editConfiguration(edit);
                    },
                    [this, &view] {
                        // Puts back the global appearance alone and touches no group, so a ring
                        // with an override of its own keeps it through a reset.
                        ++resets;
                        view.controller().editConfiguration([](DuziConfiguration& c) { c.appearance = DuziAppearance::standard(); });
                    },
                    [this](DuziThemeKind, double) { ++sounds; }, [this, &view](const DuziReplay& r) {
                        // Counted and forwarded, so the view plays the replay as well.
                        ++replays;
                        view.setDuziReplay(r);
                    }});
            // Sub-tabs 1 to 5 are the look sections 0 to 4: sub-tab 3 builds section 2. Any other
            // number, such as 0, gets an empty widget, and column() then finds no look column on
            // it.
            if (context.subTab < 1 || context.subTab > 5) return new QWidget(context.parent);
            DuziLookContext look{*editor, view, &view.jump(), &view.glow(), nullptr};
            auto* column = new DuziLookColumn(std::move(look), context.subTab - 1, context.parent);
            return column;
        });
        // The Effects page needs no look editor: it writes straight through the controller, so its
        // changes raise none of the counters here.
        f.hosted.add(DuziHostedView::effectsPage, [](const DuziHostedContext& context) -> QWidget* {
            return new DuziEffectsPageView(context.view.controller(), context.subTab, {}, &context.view.jump(), &context.view.glow(),
                                           context.parent);
        });
        f.open();
    }
    // Returned by value, so what a test keeps from before an edit does not change with it.
    DuziConfiguration config() { return f.services.controller.live.value(); }
    // Needs at least one group in the configuration. The editor writes to the ring selected in the
    // view, so checks made through this hold while the selected ring is the first one.
    const DuziGroup& ring() { return f.services.controller.live.value().groups.front(); }
    // The page is set first and is named again with the sub-tab, so the number is taken as one of
    // that page's. The sync at the end lets the window catch up before a test looks for widgets.
    void show(DuziSettingsPage page, int subTab)
    {
        f.view().setPage(page);
        f.view().selectSubTab(subTab, page);
        f.sync();
    }
    // The page just shown (one that left may still be fading out).
    template <typename T>
    T* shown()
    {
        // Overwritten by each later match. Siblings are normally listed in the order they were
        // added, so the page built last wins over an older one that is still visible.
        T* last = nullptr;
        for (QWidget* child : f.top().findChildren<QWidget*>())
            if (auto* widget = dynamic_cast<T*>(child); widget && widget->isVisible()) last = widget;
        return last;
    }
    DuziLookColumn* column() { return shown<DuziLookColumn>(); }
    // A pop-up is a window of its own: photographed by itself.
    void shootWidget(QWidget& widget, const std::string& name)
    {
        const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "look";
        std::filesystem::create_directories(folder);
        widget.grab().toImage().save(QString::fromStdString((folder / (name + ".png")).string()));
    }
    // Syncs before grabbing, so the picture shows the state after the test's last edit. A null
    // image ends only this helper and marks the test as failed.
    void shoot(const std::string& name)
    {
        f.sync();
        const QImage image = f.top().grab().toImage();
        ASSERT_FALSE(image.isNull());
        const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "look";
        std::filesystem::create_directories(folder);
        image.save(QString::fromStdString((folder / (name + ".png")).string()));
    }
};

TEST(LookViews, EverySubTabAndTheEffectsPageInDarkAndLight)
{
    // One window serves both schemes, so the light pictures also show that an open window takes on
    // a change of scheme.
    LookWindow w;
    const char* tabs[] = {"design", "material", "layout", "hover", "animation"};
    for (VornScheme scheme : {VornScheme::dark, VornScheme::light}) {
        w.f.services.interface.setScheme(scheme);
        const std::string suffix = scheme == VornScheme::dark ? "-dark" : "-light";
        for (int tab = 1; tab <= 5; ++tab) {
            w.show(DuziSettingsPage::rings, tab);
            DuziLookColumn* column = w.column();
            ASSERT_NE(column, nullptr) << tab;
            // section() counts from 0 while the sub-tabs count from 1, with 0 being the Main
            // sub-tab: tab 4, hover, has section 3.
            EXPECT_EQ(column->section(), tab - 1);
            EXPECT_EQ(column->resetButton() != nullptr, tab != 5); // Animation has no reset row
            w.shoot(std::string("look-") + tabs[tab - 1] + suffix);
        }
        w.show(DuziSettingsPage::motion, 0);
        ASSERT_NE(w.shown<DuziEffectsPageView>(), nullptr);
        w.shoot("effects" + suffix);
    }
}

// Follows one ring through a card, a slider and the reset. After each step both the ring's
// override and the global appearance are read, since a control writing to the wrong one of the two
// would still look right on screen.
TEST(LookViews, DesignCardMaterialAndResetWriteTheRingsOwnLook)
{
    LookWindow w;
    w.show(DuziSettingsPage::rings, 1);
    int cards = 0, soon = 0;
    for (QWidget* child : w.column()->findChildren<QWidget*>()) {
        // Each comparison adds 0 or 1, so the two sums count the choosable cards and the cards
        // still to come.
        cards += dynamic_cast<DuziThemeChoice*>(child) != nullptr;
        soon += dynamic_cast<DuziThemeComingSoon*>(child) != nullptr;
    }
    EXPECT_EQ(cards, 8);
    EXPECT_EQ(soon, 4);
    DuziThemeChoice* chrome = named<DuziThemeChoice>(w.f.top(), "Chrome");
    ASSERT_NE(chrome, nullptr);
    EXPECT_EQ(chrome->toolTip(), "Flat segments, labelled, with a chrome centre");
    clickLook(chrome);
    w.f.sync();
    ASSERT_TRUE(w.ring().appearanceOverride);
    EXPECT_EQ(w.ring().appearanceOverride->theme, DuziThemeKind::chrome);
    EXPECT_EQ(w.config().appearance.theme, DuziThemeKind::original);
    // Looked up afresh instead of using the chrome pointer: choosing a design may build the cards
    // anew, and the old pointer would then lead to a deleted widget.
    EXPECT_TRUE(named<DuziThemeChoice>(w.f.top(), "Chrome")->isSelected());

    w.show(DuziSettingsPage::rings, 2);
    DuziSliderTrack* opacity = named<DuziSliderTrack>(w.f.top(), "Opacity");
    ASSERT_NE(opacity, nullptr);
    // A slider that reported its value while merely being refreshed would raise this count, and
    // could give a ring a look that nobody picked.
    const int edits = w.f.services.controller.edits;
    w.f.sync(); // redraws write nothing
    EXPECT_EQ(w.f.services.controller.edits, edits);
    // One step down from the full 1.0 is enough: the check asks only that the ring's value fell
    // and that the global one still reads exactly 1.0.
    opacity->step(-1);
    w.f.sync();
    EXPECT_LT(w.ring().appearanceOverride->opacity, 1.0);
    EXPECT_EQ(w.config().appearance.opacity, 1.0);

    // The global look goes back to its default; the ring keeps its own.
    w.f.services.controller.editConfiguration([](DuziConfiguration& c) { c.appearance.glass = 0.1; });
    // The button runs the recorded reset, which replaces the whole global appearance: glass goes
    // from the 0.1 set just above back to the standard value, while the override with the chrome
    // design stays.
    clickLook(w.column()->resetButton());
    w.f.sync();
    EXPECT_EQ(w.resets, 1);
    EXPECT_EQ(w.config().appearance.glass, DuziAppearance::standard().glass);
    EXPECT_EQ(w.ring().appearanceOverride->theme, DuziThemeKind::chrome);
}

// The Layout sub-tab mixes two targets. Size and Caption write fields of the configuration itself
// and must not create an override; the symbol size must create one and leave the global appearance
// alone.
TEST(LookViews, LayoutSizeAndCaptionAreGlobalTheRestIsTheRings)
{
    LookWindow w;
    w.show(DuziSettingsPage::rings, 3);
    const double scale = w.config().scale;
    named<DuziSliderTrack>(w.f.top(), "Size")->step(+1);
    w.f.sync();
    EXPECT_GT(w.config().scale, scale);
    // An override made here by mistake would hold a copy of the look, and the ring would stop
    // following later changes of the global one.
    EXPECT_FALSE(w.ring().appearanceOverride);
    const bool labels = w.config().showsLabels;
    clickLook(named<VDToggle>(w.f.top(), "Caption"));
    w.f.sync();
    EXPECT_NE(w.config().showsLabels, labels);
    EXPECT_FALSE(w.ring().appearanceOverride);
    // The first control here that belongs to the ring. The override comes into being with this
    // step, and its symbolScale has to lie above the 1.0 that the global look keeps.
    named<DuziSliderTrack>(w.f.top(), "Symbol and icon size")->step(+1);
    w.f.sync();
    ASSERT_TRUE(w.ring().appearanceOverride);
    EXPECT_GT(w.ring().appearanceOverride->symbolScale, 1.0);
    EXPECT_EQ(w.config().appearance.symbolScale, 1.0);
}

TEST(LookViews, HoverCodeFieldSetsTheLightColour)
{
    LookWindow w;
    w.show(DuziSettingsPage::rings, 4);
    auto* control = w.shown<DuziHoverColourControl>();
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->defaultButton()->isEnabled()); // at the design's own colour
    // The pop-up is asked for only after open(), and it is photographed by itself because a grab
    // of the main window would not contain it.
    control->open();
    ASSERT_NE(control->popover(), nullptr);
    w.f.sync();
    w.shootWidget(*control->popover(), "hover-popover");
    QLineEdit* field = control->popover()->code()->field();
    field->setText("#FF8800");
    // QLineEdit sends textEdited only for edits made by the user, not for setText(), so the signal
    // is raised by hand to stand for typing.
    Q_EMIT field->textEdited("#FF8800");
    w.f.sync();
    ASSERT_TRUE(w.ring().appearanceOverride);
    EXPECT_EQ(w.ring().appearanceOverride->glowColour, DuziGlowColour::custom);
    EXPECT_EQ(w.ring().appearanceOverride->glowCustom, "#FF8800");
    // One typed code fills both custom fields, the glow's and the pointer's. If only one were
    // written, the two lights of the ring would differ in colour.
    EXPECT_EQ(w.ring().appearanceOverride->pointerCustom, "#FF8800");
    EXPECT_TRUE(control->defaultButton()->isEnabled());
    clickLook(control->defaultButton());
    w.f.sync();
    // Going back to the default changes the choice of colour to blue. The override itself stays,
    // now with a named colour instead of the custom one.
    EXPECT_EQ(w.ring().appearanceOverride->glowColour, DuziGlowColour::blue);
}

TEST(LookViews, AnimationSwitchAndEffectsMasterSwitch)
{
    LookWindow w;
    w.show(DuziSettingsPage::rings, 5);
    // The replay waits on the scheduler and not on real time, so 0.3 s of its clock is advanced by
    // hand. A count of exactly 1 also rules out a second replay for the same arrival.
    w.f.services.scheduler.advance(0.3);
    EXPECT_EQ(w.replays, 1); // the opening replays as the section comes on screen
    VDToggle* animate = named<VDToggle>(w.f.top(), "Animate this ring");
    ASSERT_NE(animate, nullptr);
    clickLook(animate);
    w.f.sync();
    // The ring has no override, so its design is the global one, original, and it is that design's
    // tuning which the switch turns off.
    EXPECT_FALSE(w.config().motion.tuning(DuziThemeKind::original).isOn);
    EXPECT_FALSE(w.ring().appearanceOverride); // the tuning is the design's, not the ring's look

    w.show(DuziSettingsPage::motion, 0);
    auto* page = w.shown<DuziEffectsPageView>();
    ASSERT_NE(page, nullptr);
    // One role is turned off by itself before the master switch is used. With all roles on, a
    // master switch that turned every role on again would pass the later check unnoticed.
    w.f.services.controller.editConfiguration(
        [](DuziConfiguration& c) { c.motion.animation(DuziMotionRole::caption).isOn = false; });
    clickLook(page->masterSwitch());
    w.f.sync();
    EXPECT_FALSE(w.config().motion.enabled);
    EXPECT_FALSE(w.config().motion.animation(DuziMotionRole::caption).isOn);
    // The state is read from each switch's parent. In Qt a disabled parent disables its children
    // too, so the roles cannot be changed while the master switch is off.
    for (VDToggle* role : page->roleSwitches()) EXPECT_FALSE(role->parentWidget()->isEnabled());
    w.shoot("effects-motion-off");
    clickLook(page->masterSwitch());
    w.f.sync();
    EXPECT_TRUE(w.config().motion.enabled);
    EXPECT_FALSE(w.config().motion.animation(DuziMotionRole::caption).isOn); // roles kept their values
    // Unlike the master switch, this button changes the roles themselves. The whole settings value
    // is compared, so any field left over from the earlier steps would fail here.
    clickLook(page->allOffButton());
    w.f.sync();
    EXPECT_EQ(w.config().motion, DuziMotionSettings::none());
    clickLook(page->standardButton());
    w.f.sync();
    EXPECT_EQ(w.config().motion, DuziMotionSettings::standard());
}

// Runs the picker without the settings window, with callbacks that only write to a log. This shows
// what it reports, how often and in which order, without an owner that feeds the choice back.
TEST(ColourWidgets, TintPickerHostedAloneReportsCustomThenSelectsOnce)
{
    test::ensureSettingsApplication();
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    std::vector<std::string> calls;
    DuziTintPickerModel model;
    model.selection = DuziTint::blue;
    model.defaultTint = DuziTint::white;
    model.onSelect = [&](DuziTint t) { calls.push_back(std::string(duziCaseName(t))); };
    model.onCustomColorChange = [&](const std::string& code) { calls.push_back(code); };
    // Created without a parent; adding it to the layout installed on host makes host its parent,
    // and it is deleted together with host.
    auto* picker = new DuziTintPicker(model);
    layout->addWidget(new DuziFieldLabel("Colour"));
    layout->addWidget(picker);
    host.show();
    // Blue is selected while the default is white, so there is something to go back to.
    EXPECT_TRUE(picker->defaultButton()->isEnabled());
    picker->open();
    ASSERT_NE(picker->popover(), nullptr);
    ASSERT_NE(picker->popover()->wheel(), nullptr);
    picker->popover()->grab().toImage().save(
        QString::fromStdString((std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "look" / "tint-popover.png").string()));
    picker->popover()->wheel()->pickAt(QPointF(168, 84)); // the rim at the right: red
    // The code has to come before the choice, so that an owner switching to custom already has the
    // colour to show. Comparing the whole list also catches a repeated report.
    EXPECT_EQ(calls, (std::vector<std::string>{"#FF0000", "custom"}));
    // Stands for the owner passing a new state back. White equals the default tint given in the
    // model, so the default button goes dead.
    picker->setSelection(DuziTint::white, "#FFFFFF");
    EXPECT_FALSE(picker->defaultButton()->isEnabled());

    DuziTintPickerModel presetsOnly = model;
    // Without a callback for custom colours the picker has nobody to give a code to, so its pop-up
    // offers the presets and leaves the wheel out.
    presetsOnly.onCustomColorChange = nullptr;
    auto* plain = new DuziTintPicker(presetsOnly);
    layout->addWidget(plain);
    plain->open();
    ASSERT_NE(plain->popover(), nullptr);
    EXPECT_EQ(plain->popover()->wheel(), nullptr);
}

// Where a widget stands in the window, so widgets of different parents can be compared.
QRect inWindow(QWidget* widget)
{
    // QRect::bottom() is the last row of pixels inside: a widget at 100 that is 50 tall ends at
    // 149, and one standing directly below it starts at 150. The comparisons with bottom() in the
    // tests rest on this.
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The expanders of the look pages open onto their rows with the spring, the rows fading in and the
// chevron turning; the page makes room for them, so nothing below is covered, and closing gives the
// room back. In every design (the solaris Hover page has a colour card under its expander).
TEST(LookViews, ExpandersOpenOntoTheirRowsAndPushWhatFollowsInEveryDesign)
{
    LookWindow w;
    w.f.top().resize(1100, 1000);
    // One expander to open: the page and sub-tab that lead to it, and the titles of the rows that
    // must appear inside.
    struct Case {
        const char* name;
        DuziSettingsPage page;
        int tab;
        std::vector<QString> rows;
    };
    std::vector<QString> moreMotions;
    const std::vector<DuziMotionRole> roles = DuziEffectsRules::roles();
    // The first kRolesInCard roles are left out because they stand in the card itself; those from
    // that index on are expected behind the expander. Taking the titles from the rules keeps the
    // list in step when roles are added.
    for (std::size_t i = DuziEffectsRules::kRolesInCard; i < roles.size(); ++i)
        moreMotions.push_back(QString::fromUtf8(DuziEffectsRules::roleTitle(roles[i]).data()));
    // With no titles the Effects case would pass without having looked at a single row.
    ASSERT_FALSE(moreMotions.empty());
    const std::vector<Case> cases{
        {"layout", DuziSettingsPage::rings, 3, {"Made of the ring", "Group glass", "Middle size"}},
        {"hover", DuziSettingsPage::rings, 4, {"Light size", "Light spread"}},
        {"effects", DuziSettingsPage::motion, 0, moreMotions},
    };
    const DuziThemeKind designs[] = {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian, DuziThemeKind::ceramic,
                                     DuziThemeKind::halo,     DuziThemeKind::console, DuziThemeKind::dial,   DuziThemeKind::solaris};
    // Shown first so that the editor exists by the time chooseTheme() is called on it.
    w.show(DuziSettingsPage::rings, 1);
    for (DuziThemeKind design : designs) {
        w.editor->chooseTheme(design);
        w.f.sync();
        const std::string designName = std::to_string(static_cast<int>(design));
        for (const Case& c : cases) {
            // The Effects page is run with the first design only, which makes 3 cases for that
            // design and 2 for each of the other 7, 17 in all.
            if (c.page == DuziSettingsPage::motion && design != DuziThemeKind::original) continue; // one page for all
            const std::string label = std::string(c.name) + " in design " + designName;
            w.show(c.page, c.tab);
            VDFineTune* group = w.shown<VDFineTune>();
            ASSERT_NE(group, nullptr) << label;
            QWidget* stack = group->parentWidget();
            // What follows the expander: the cards after it in its stack and the page's buttons under the stack.
            std::vector<QWidget*> after;
            // Only the direct children of the stack matter: what lies inside a later card moves
            // with it. A larger y than the group's picks those that stand below it.
            for (QWidget* sibling : stack->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (sibling != group && sibling->isVisible() && sibling->y() > group->y()) after.push_back(sibling);
            // A button under the stack, taken from whichever page is shown, tells whether the page
            // as a whole grew and not only the stack.
            QWidget* below = c.page == DuziSettingsPage::motion ? static_cast<QWidget*>(w.shown<DuziEffectsPageView>()->allOffButton())
                                                                : static_cast<QWidget*>(w.column()->resetButton());
            ASSERT_NE(below, nullptr) << label;
            // Measured before the first click. The button must lie lower than this while the group
            // is open and be back at exactly this height once it has closed.
            const int belowClosed = inWindow(below).top();
            EXPECT_GE(belowClosed, inWindow(group).bottom()) << label << ": closed, nothing lies under the header";

            // Frames are drawn at chosen times after this reading, so the motion can be looked at
            // halfway without waiting for it.
            const double start = test::animationClock();
            // 27 points down is half of the 54 points the shrinking group is measured against
            // further on, so the click lands on the header and not on a row.
            clickLook(group, QPointF(group->width() / 2.0, toPixels(27)));
            test::animationFrameAt(start + 0.07);
            ASSERT_NE(group->content(), nullptr) << label;
            // Strictly between closed and open at 0.07 s: a group that jumped open would already
            // read 1, and one whose motion had not begun would read 0.
            EXPECT_GT(group->openness(), 0.05) << label << ": opens with a motion";
            EXPECT_LT(group->openness(), 0.95) << label << ": opens with a motion";
            auto* fade = dynamic_cast<QGraphicsOpacityEffect*>(group->content()->graphicsEffect());
            ASSERT_NE(fade, nullptr) << label << ": the rows fade in";
            EXPECT_LT(fade->opacity(), 1.0) << label;
            const int growing = group->height();
            // Two seconds are far more than the opening needs, so the group has settled. Its
            // height must now exceed the one noted halfway.
            test::animationFrameAt(start + 2);
            w.f.sync();
            EXPECT_TRUE(group->isOpen()) << label;
            EXPECT_NEAR(group->openness(), 1.0, 1e-3) << label;
            EXPECT_GT(group->height(), growing) << label;
            EXPECT_EQ(group->content()->graphicsEffect(), nullptr) << label << ": drawn straight once open";
            for (const QString& title : c.rows) {
                DuziRow* row = nullptr;
                for (QWidget* child : group->content()->findChildren<QWidget*>())
                    if (auto* candidate = dynamic_cast<DuziRow*>(child); candidate && candidate->title() == title) row = candidate;
                ASSERT_NE(row, nullptr) << label << ": " << title.toStdString();
                EXPECT_TRUE(row->isVisible()) << label << ": " << title.toStdString();
                EXPECT_TRUE(inWindow(group).contains(inWindow(row))) << label << ": " << title.toStdString() << " is inside the open group";
                // These widgets were collected while the group was closed, so the check also
                // relies on the opening moving them and not building them again.
                for (QWidget* next : after)
                    EXPECT_LE(inWindow(row).bottom(), inWindow(next).top()) << label << ": " << title.toStdString() << " covers what follows";
                EXPECT_LE(inWindow(row).bottom(), inWindow(below).top()) << label << ": " << title.toStdString() << " covers the button";
            }
            EXPECT_GT(inWindow(below).top(), belowClosed) << label << ": the button below moved down to make room";
            w.shoot("expander-" + std::string(c.name) + "-design-" + designName + "-open");

            const int open = group->height();
            const double closing = test::animationClock();
            clickLook(group, QPointF(group->width() / 2.0, toPixels(27)));
            // Checked right after the click, before another frame is drawn. Search and keyboard
            // must not reach rows that are on their way out, so only a picture of them is left to
            // fade.
            EXPECT_EQ(group->content(), nullptr) << label << ": the rows and their anchors go at once";
            test::animationFrameAt(closing + 0.07);
            EXPECT_GT(group->openness(), 0.05) << label << ": closes with a motion";
            EXPECT_LT(group->height(), open) << label;
            // At 0.07 s the group must still be taller than its header alone. If it dropped to the
            // header at once, whatever stands below would jump.
            EXPECT_GT(group->height(), static_cast<int>(toPixels(54))) << label << ": their picture fades as the group shrinks";
            w.f.sync();
            EXPECT_FALSE(group->isOpen()) << label;
            EXPECT_EQ(group->content(), nullptr) << label << ": closed rows are not kept";
            EXPECT_EQ(inWindow(below).top(), belowClosed) << label << ": closing gives the room back";
        }
    }
}

// The design grid stands in the middle of its card, under its "Theme" title; the material picker
// stands under "Made of", at the card's leading edge.
TEST(LookViews, TheDesignGridIsCentredAndTheMaterialPickerStandsUnderItsTitle)
{
    LookWindow w;
    for (int width : {986, 1300}) {
        w.f.top().resize(width, 900);
        w.show(DuziSettingsPage::rings, 1);
        QRect cells;
        DuziCard* card = nullptr;
        for (QWidget* child : w.column()->findChildren<QWidget*>()) {
            if (!dynamic_cast<DuziThemeChoice*>(child) && !dynamic_cast<DuziThemeComingSoon*>(child)) continue;
            // Uniting with the initial null rectangle gives the other one unchanged, so the first
            // card sets the area and the following ones, of both kinds, widen it.
            cells = cells.united(inWindow(child));
            // Climbs from a design card to the DuziCard around it. Once card is set the loop no
            // longer runs, so the climb is made only until the first success.
            for (QWidget* up = child; up && !card; up = up->parentWidget()) card = dynamic_cast<DuziCard*>(up);
        }
        ASSERT_NE(card, nullptr);
        const QRect around = inWindow(card);
        // The free space at the left and at the right must agree. With a card from 100 to 899 and
        // cells from 150 to 849 both are 50; two pixels are allowed for rounding.
        EXPECT_NEAR(cells.left() - around.left(), around.right() - cells.right(), 2) << "window width " << width;
        DuziRow* theme = nullptr;
        for (QWidget* child : card->findChildren<QWidget*>())
            if (auto* row = dynamic_cast<DuziRow*>(child); row && row->title() == "Theme") theme = row;
        ASSERT_NE(theme, nullptr);
        // arrangementFor() is given content points, so the width in pixels is converted back
        // first. Raw pixels could make it pick the arrangement of a row of another width.
        EXPECT_EQ(theme->arrangementFor(toContent(theme->width())), DuziRowArrangement::stacked) << "the title stands over the grid";

        w.show(DuziSettingsPage::rings, 2);
        auto* picker = named<DuziSegmentedPicker>(w.f.top(), "Made of");
        ASSERT_NE(picker, nullptr);
        DuziRow* madeOf = nullptr;
        for (QWidget* up = picker; up && !madeOf; up = up->parentWidget()) madeOf = dynamic_cast<DuziRow*>(up);
        ASSERT_NE(madeOf, nullptr);
        EXPECT_NEAR(inWindow(picker).left(), inWindow(madeOf).left(), 2) << "the picker starts where its title does";
        EXPECT_GT(inWindow(picker).top(), inWindow(madeOf).top() + toPixels(20)) << "under its title";
        EXPECT_TRUE(picker->fills());
        // Checked together with the left edge: a picker that merely began under its title but kept
        // its natural width would pass the first check and fail here.
        EXPECT_NEAR(inWindow(picker).right(), inWindow(madeOf).right(), 2) << "the picker spans the card to the row's end";
        const auto segments = picker->segments();
        ASSERT_FALSE(segments.empty());
        // The segments are fractional rectangles, not yet rounded to pixels, so their widths can
        // be compared this closely.
        for (const QRectF& segment : segments) EXPECT_NEAR(segment.width(), segments.front().width(), 1e-6) << "equal shares";
    }
    w.shoot("look-design-centred");
}

// The Material card's "Made of" row holds its picker under its title at every window width (a wide
// window once set the picker beside the title, in a row too short for it, over the next row), its rows
// follow one another without overlapping, whichever rows the body shows (a plain body ends with "Edge
// fade", a glass one with "Opacity"), and the card is as tall as its rows, 367 points at least.
TEST(LookViews, TheMaterialCardHoldsItsRowsApartAtEveryWidth)
{
    LookWindow w;
    const struct {
        const char* label;
        bool frost;
        const char* lastRow;
    } bodies[] = {{"plain", false, "Edge fade"}, {"frost", true, "Opacity"}};
    for (const int width : {986, 1100, 1300, 1700}) {
        for (const auto& body : bodies) {
            SCOPED_TRACE(std::string(body.label) + " at " + std::to_string(width));
            w.f.top().resize(width, 900);
            // Each round puts a fresh standard look on the ring, so nothing carries over from the
            // body tried before; only liquidGlass tells the two bodies apart.
            w.f.services.controller.editConfiguration([&body](DuziConfiguration& cf) {
                cf.groups.front().appearanceOverride = DuziAppearance::standard(DuziThemeKind::original);
                cf.groups.front().appearanceOverride->liquidGlass = body.frost;
            });
            // Passes through the Design sub-tab first. From the second round on the window already
            // stands on Material, and selecting it again would be no change of sub-tab.
            w.show(DuziSettingsPage::rings, 1);
            w.show(DuziSettingsPage::rings, 2);
            auto* picker = named<DuziSegmentedPicker>(w.f.top(), "Made of");
            ASSERT_NE(picker, nullptr);
            DuziCard* card = nullptr;
            for (QWidget* up = picker; up && !card; up = up->parentWidget()) card = dynamic_cast<DuziCard*>(up);
            ASSERT_NE(card, nullptr);
            std::vector<DuziRow*> rows;
            // A row that is hidden for the current body does not count, so either body has to come
            // to exactly four.
            for (QWidget* child : card->findChildren<QWidget*>())
                if (auto* row = dynamic_cast<DuziRow*>(child); row && row->isVisibleTo(card)) rows.push_back(row);
            // Sorted by where they stand, since the order in which the widgets were created need
            // not be the order on screen. The first, last and neighbouring rows below depend on
            // it.
            std::sort(rows.begin(), rows.end(), [](DuziRow* a, DuziRow* b) { return inWindow(a).top() < inWindow(b).top(); });
            ASSERT_EQ(rows.size(), 4u);
            EXPECT_EQ(rows.front()->title(), "Made of");
            EXPECT_EQ(rows.back()->title(), body.lastRow);
            const QRect madeOf = inWindow(rows.front()), held = inWindow(picker);
            EXPECT_GT(held.top(), madeOf.top() + toPixels(20)) << "under its title";
            EXPECT_LE(held.bottom(), madeOf.bottom()) << "inside its row";
            EXPECT_NEAR(held.left(), madeOf.left(), 2);
            EXPECT_NEAR(held.right(), madeOf.right(), 2) << "across the row";
            for (std::size_t i = 1; i < rows.size(); ++i)
                EXPECT_GE(inWindow(rows[i]).top(), inWindow(rows[i - 1]).bottom()) << rows[i]->title().toStdString() << " overlaps";
            // Worked out in content points and turned into pixels at the end. Four rows of 54 give
            // 8 + 216 = 224, so the minimum of 367 applies; four rows of 100 give 408, which then
            // counts. The tolerance of 4 leaves room for rounding.
            double content = 2 * 4; // the card's padding above and below
            for (DuziRow* row : rows) content += toContent(row->height());
            EXPECT_NEAR(card->height(), std::ceil(toPixels(std::max(content, 367.0))), 4) << "as tall as its rows, 367 at least";
            if (width == 1100) w.shoot(std::string("look-material-") + body.label);
        }
    }
}

// Settings that stand outside the cards light a glow of their own when the search finds them.
TEST(LookViews, ResetRingAppearanceGlowsOnItsOwnWhenFound)
{
    LookWindow w;
    const std::string anchor = "row:Reset ring appearance";
    // Stops at 4 because sub-tab 5, Animation, has no reset button for a glow to surround.
    for (int tab = 1; tab <= 4; ++tab) {
        w.show(DuziSettingsPage::rings, tab);
        // The search can lead to a setting only where its anchor is known to be on screen, so each
        // sub-tab with the button has to register it.
        EXPECT_TRUE(w.f.view().jump().isOnScreen(anchor)) << tab;
        DuziFreeGlowView* glow = nullptr;
        for (QWidget* child : w.column()->findChildren<QWidget*>())
            if (auto* candidate = dynamic_cast<DuziFreeGlowView*>(child); candidate && candidate->isVisible()) glow = candidate;
        ASSERT_NE(glow, nullptr) << tab;
        EXPECT_EQ(glow->glow().anchor, anchor);
        EXPECT_TRUE(inWindow(glow).contains(inWindow(w.column()->resetButton()))) << tab << ": round the button";
        EXPECT_FALSE(glow->lit());
        w.f.view().glow().flash(anchor);
        EXPECT_TRUE(glow->lit()) << tab;
        // Moves the scheduler's clock by exactly the length of the glow, so no real time passes
        // and the light has to be out at that moment, not some time later.
        w.f.services.scheduler.advance(DuziSearchGlowState::kGlowSeconds);
        EXPECT_FALSE(glow->lit()) << tab;
    }
}

// Tab follows the column from top to bottom: "Reset ring appearance", at the bottom, is its last stop,
// after "Size", when the column is first built and again after its cards are built anew for another
// design (cards made later join the window's Tab order at its end).
TEST(LookViews, ResetRingAppearanceIsTheColumnsLastTabStopAfterEveryRebuild)
{
    LookWindow w;
    w.show(DuziSettingsPage::rings, 3);
    DuziLookColumn* column = w.column();
    ASSERT_NE(column, nullptr);
    const auto stops = [&] {
        std::vector<std::string> names;
        QWidget* top = column->window();
        // The focus chain is a ring through all widgets of the window, so the walk ends when it
        // comes back to the window. It passes hidden widgets and those outside the column too,
        // which the condition beneath drops.
        for (QWidget* at = top->nextInFocusChain(); at && at != top; at = at->nextInFocusChain())
            if ((at->focusPolicy() & Qt::TabFocus) && at->isVisible() && column->isAncestorOf(at)) {
                QAccessibleInterface* element = QAccessible::queryAccessibleInterface(at);
                // A widget without an accessible interface is kept as an empty name, so it still
                // counts as a stop and cannot slip in unnoticed after the reset button.
                names.push_back(element ? element->text(QAccessible::Name).toStdString() : std::string());
            }
        return names;
    };
    for (const char* when : {"first built", "rebuilt for another design", "rebuilt again"}) {
        const std::vector<std::string> names = stops();
        ASSERT_GE(names.size(), 2u) << when;
        EXPECT_EQ(names.back(), "Reset ring appearance") << when;
        // Found exactly once: moving the button to the end after a rebuild must not leave a second
        // one behind.
        EXPECT_EQ(std::count(names.begin(), names.end(), "Reset ring appearance"), 1) << when;
        EXPECT_NE(std::find(names.begin(), names.end(), "Size"), names.end()) << when;
        // Switches back and forth so that each pass really changes the design. The ring has no
        // override in this test, so it follows the global theme that is edited here.
        const bool chrome = w.config().appearance.theme == DuziThemeKind::chrome;
        w.f.services.controller.editConfiguration(
            [chrome](DuziConfiguration& c) { c.appearance.theme = chrome ? DuziThemeKind::original : DuziThemeKind::chrome; });
        w.f.sync();
        // stops() holds on to this pointer, so the column has to survive the rebuild for the next
        // pass to be meaningful.
        ASSERT_EQ(w.column(), column) << "the column itself stays; its cards are built anew";
    }
}

// The cards still to come draw again only their turning middle, ten times a second, and never the card,
// the page or the window around it: the design sub-tab costs next to nothing while it shows.
TEST(DesignCards, ComingSoonDrawsOnlyItsTurningMiddleTenTimesASecond)
{
    test::ensureSettingsApplication();
    struct Counter : QObject {
        std::map<QObject*, int> paints;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) ++paints[watched];
            // False lets the event go on to the widget: the paints are counted, not held back.
            return false;
        }
    } counter;
    QWidget window;
    window.resize(520, 220);
    std::vector<DuziThemeComingSoon*> cards;
    for (int i = 0; i < 4; ++i) {
        auto* soon = new DuziThemeComingSoon(i, &window);
        // Clear of the pointer, which rests in the window's corner and would light a card it is over.
        soon->setGeometry(100 + i * 100, 100, soon->sizeHint().width(), soon->sizeHint().height());
        cards.push_back(soon);
    }
    window.show();
    QApplication::processEvents();
    // Installed after the window has been shown and its first events handled, so the first full
    // drawing is left out. The limit of one paint further down allows for a late one.
    window.installEventFilter(&counter);
    for (DuziThemeComingSoon* soon : cards) {
        ASSERT_TRUE(soon->running());
        soon->installEventFilter(&counter);
        soon->emblem()->installEventFilter(&counter);
        // The attribute promises Qt that the emblem fills its whole area. Without it Qt would draw
        // the card and the window behind it again for each picture.
        EXPECT_TRUE(soon->emblem()->testAttribute(Qt::WA_OpaquePaintEvent));
        const QRect middle(soon->emblem()->geometry());
        EXPECT_TRUE(soon->rect().contains(middle));
        // 2 * (13 + 15) is 56 points across, turned into pixels, with 2 pixels allowed for
        // rounding. A smaller area would cut the light off at its edge.
        EXPECT_GE(middle.width(), toPixels(2 * (13 + 15)) - 2) << "the whole reach of the light";
    }
    QElapsedTimer waited;
    // Real time is needed here, since it is the running timer that is measured. One second should
    // give about ten pictures; 5 to 12 leaves room for a slow machine but not for a faster timer.
    waited.start();
    while (waited.elapsed() < 1000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    for (DuziThemeComingSoon* soon : cards) {
        EXPECT_GE(counter.paints[soon->emblem()], 5);
        EXPECT_LE(counter.paints[soon->emblem()], 12) << "ten pictures a second";
        EXPECT_LE(counter.paints[soon], 1) << "the card around the middle stays as it is";
    }
    EXPECT_LE(counter.paints[&window], 1) << "nor the window under it";
    // One reading within a step draws the picture of that step.
    for (double now : {0.0, 0.04, 0.099, 1.23, 59.97})
        EXPECT_EQ(DuziComingSoonClock::moment(now, false), DuziComingSoonClock::moment(std::floor(now * 10) / 10 + 0.001, false)) << now;
}

// Leaving a design card fades its rim light out over 0.18 s instead of dropping it at once.
TEST(DesignCards, TheRimLightFadesOutWhenThePointerLeaves)
{
    test::ensureSettingsApplication();
    double now = 10;
    // The animator now reads the local variable, so time stands still until the test moves it. The
    // clock is taken out again at the end because it refers to this variable.
    KitAnimator::setClock([&now] { return now; });
    QWidget window;
    window.resize(200, 120);
    auto* card = new DuziThemeChoice(DuziThemeKind::chrome, {}, &window);
    card->setReduceMotion(true); // the lift goes at once, so only the rim can differ below
    card->setGeometry(10, 10, card->sizeHint().width(), card->sizeHint().height());
    window.show();
    QApplication::processEvents();
    QEvent enter(QEvent::Enter);
    // Enter and move are sent by hand, so the result does not depend on where the real pointer
    // rests.
    QApplication::sendEvent(card, &enter);
    const QPointF at(toPixels(20), toPixels(8));
    QMouseEvent move(QEvent::MouseMove, at, card->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(card, &move);
    // A whole second lets the light come up fully, so the fade below starts from 1.
    now += 1;
    EXPECT_NEAR(card->rimOpacity(), 1.0, 1e-6);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(card, &leave);
    // A third of the 0.18 s. An even fade would stand at about 0.67 here; the wide bounds leave
    // the curve free and still rule out both a light dropped at once and one that has not begun to
    // fade.
    now += 0.06;
    EXPECT_GT(card->rimOpacity(), 0.2);
    EXPECT_LT(card->rimOpacity(), 0.95);
    const QImage fading = card->grab().toImage();
    // Now 0.56 s after leaving, well past the end of the fade, so the opacity has to be exactly 0
    // and not merely small.
    now += 0.5;
    EXPECT_EQ(card->rimOpacity(), 0.0);
    const QImage gone = card->grab().toImage();
    EXPECT_NE(fading, gone) << "the rim is still drawn while it fades";
    KitAnimator::setClock({});
}

// Left alone, with no pointer or key input for a while, the emblems rest and nothing is drawn; the
// next input sets them turning again from where they stood.
TEST(DesignCards, ComingSoonRestsWhileNobodyUsesTheProgram)
{
    test::ensureSettingsApplication();
    double now = 1000;
    KitAnimator::setClock([&now] { return now; });
    // The timer runs in real time although the clock it reads is set by the test. 150 ms covers at
    // least one tick at ten a second, and a tick is needed for the emblem to notice that the clock
    // has moved.
    const auto waitForATick = [] {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 150) QApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    QWidget window;
    window.resize(300, 200);
    auto* soon = new DuziThemeComingSoon(0, &window);
    soon->setGeometry(100, 100, soon->sizeHint().width(), soon->sizeHint().height());
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(soon->turning());
    for (int step = 0; step < 5; ++step) {
        now += 0.1;
        waitForATick();
    }
    const double before = soon->moment();
    EXPECT_GT(before, 0.0) << "it turns while in use";
    // One second past the limit for idling, in a single jump, with no input in between.
    now += DuziComingSoonClock::kIdleAfter + 1;
    waitForATick();
    EXPECT_FALSE(soon->turning()) << "at rest after a spell without input";
    const double resting = soon->moment();
    // The clock has jumped by more than kIdleAfter, but the emblem may move on by half a second at
    // most; otherwise it would leap to a new position on coming to rest.
    EXPECT_LE(resting - before, 0.5) << "the time nobody watched is not turned through";
    now += 30;
    waitForATick();
    // Compared exactly: 30 more seconds at rest must not move the emblem at all.
    EXPECT_EQ(soon->moment(), resting);
    const QPointF at(10, 10);
    QMouseEvent move(QEvent::MouseMove, at, window.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Sent to the window and not to the emblem, since input anywhere in the program has to wake
    // it. It is checked at once, before another tick could run.
    QApplication::sendEvent(&window, &move);
    EXPECT_TRUE(soon->turning()) << "the pointer moved";
    now += 0.1;
    waitForATick();
    EXPECT_GE(soon->moment(), resting);
    // The 30 s at rest are not caught up with either: after 0.1 s more the emblem may be at most
    // half a second further on.
    EXPECT_LE(soon->moment() - resting, 0.5) << "on from where it stood";
    KitAnimator::setClock({});
}

// Takes the reasons for standing still one after another. Each is undone, and running() seen to be
// true again, before the next is tried, so that a stop can be put down to one cause.
TEST(DesignCards, ComingSoonPausesWhileTheWindowIsHiddenOrInTheBackgroundAndStandsStillUnderReducedMotion)
{
    test::ensureSettingsApplication();
    QWidget window;
    auto* soon = new DuziThemeComingSoon(0, &window);
    window.resize(200, 100);
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(soon->running());
    soon->setWindowVisible(false);
    EXPECT_FALSE(soon->running());
    // Held over a stretch of running event loop, to show that the position itself stands still and
    // not just that running() says so.
    const double paused = soon->moment();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60) QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(soon->moment(), paused);
    soon->setWindowVisible(true);
    EXPECT_TRUE(soon->running());
    soon->setWindowActive(false); // another app in front
    EXPECT_FALSE(soon->running());
    soon->setWindowActive(true);
    EXPECT_TRUE(soon->running());
    soon->setReduceMotion(true);
    EXPECT_FALSE(soon->running());
    // Reduced motion shows one fixed moment whatever was reached before, so the still picture is
    // the same each time.
    EXPECT_EQ(soon->moment(), 1.4);
    // Motion is allowed again before the window is hidden; otherwise the last check would hold
    // because of reduced motion and say nothing about hiding.
    soon->setReduceMotion(false);
    window.hide();
    EXPECT_FALSE(soon->running()); // the window itself hidden
}

} // namespace
} // namespace vorn
