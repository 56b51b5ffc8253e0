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
#include "settings/colour/qt/DuziFieldLabel.h"
#include "settings/colour/qt/DuziHoverColourControl.h"
#include "settings/colour/qt/DuziHueWheel.h"
#include "settings/colour/qt/DuziRoundSwatch.h"
#include "settings/colour/qt/DuziTintPicker.h"
#include "kit/VornInterface.h"
#include "kit/qt/DuziSliderTrack.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VDToggle.h"
#include "settings/look/qt/DuziEffectsPageView.h"
#include "settings/look/qt/DuziLookColumn.h"
#include "settings/look/qt/DuziThemeChoice.h"
#include "settings/look/qt/DuziThemeComingSoon.h"
#include "ShownBrand.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <filesystem>

namespace vorn {
namespace {

using test::SettingsWindowFixture;

using vorn::test::brandSet;

void click(QWidget* widget, QPointF at = {})
{
    ASSERT_NE(widget, nullptr);
    if (at.isNull()) at = QPointF(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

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
    SettingsWindowFixture f;
    std::unique_ptr<DuziLookEditor> editor;
    int undoSteps = 0;
    int resets = 0;
    int sounds = 0;
    int replays = 0;

    LookWindow()
    {
        f.hosted.add(DuziHostedView::ringsColumns, [this](const DuziHostedContext& context) -> QWidget* {
            DuziSettingsView& view = context.view;
            if (!editor)
                editor = std::make_unique<DuziLookEditor>(DuziLookServices{
                    view.controller(), view.scheduler(), [&view] { return view.selectedDuzi(); }, [&view] { view.selectSlot(std::nullopt); },
                    [this, &view](const DuziSettingsController::Edit& edit) {
                        ++undoSteps;
                        view.controller().editConfiguration(edit);
                    },
                    [this, &view] {
                        ++resets;
                        view.controller().editConfiguration([](DuziConfiguration& c) { c.appearance = DuziAppearance::standard(); });
                    },
                    [this](DuziThemeKind, double) { ++sounds; }, [this, &view](const DuziReplay& r) {
                        ++replays;
                        view.setDuziReplay(r);
                    }});
            if (context.subTab < 1 || context.subTab > 5) return new QWidget(context.parent);
            DuziLookContext look{*editor, view, &view.jump(), &view.glow(), nullptr};
            auto* column = new DuziLookColumn(std::move(look), context.subTab - 1, context.parent);
            return column;
        });
        f.hosted.add(DuziHostedView::effectsPage, [](const DuziHostedContext& context) -> QWidget* {
            return new DuziEffectsPageView(context.view.controller(), context.subTab, {}, &context.view.jump(), &context.view.glow(),
                                           context.parent);
        });
        f.open();
    }
    DuziConfiguration config() { return f.services.controller.live.value(); }
    const DuziGroup& ring() { return f.services.controller.live.value().groups.front(); }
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
    LookWindow w;
    const char* tabs[] = {"design", "material", "layout", "hover", "animation"};
    for (VornScheme scheme : {VornScheme::dark, VornScheme::light}) {
        w.f.services.interface.setScheme(scheme);
        const std::string suffix = scheme == VornScheme::dark ? "-dark" : "-light";
        for (int tab = 1; tab <= 5; ++tab) {
            w.show(DuziSettingsPage::rings, tab);
            DuziLookColumn* column = w.column();
            ASSERT_NE(column, nullptr) << tab;
            EXPECT_EQ(column->section(), tab - 1);
            EXPECT_EQ(column->resetButton() != nullptr, tab != 5); // Animation has no reset row
            w.shoot(std::string("look-") + tabs[tab - 1] + suffix);
        }
        w.show(DuziSettingsPage::motion, 0);
        ASSERT_NE(w.shown<DuziEffectsPageView>(), nullptr);
        w.shoot("effects" + suffix);
    }
}

TEST(LookViews, DesignCardMaterialAndResetWriteTheRingsOwnLook)
{
    LookWindow w;
    w.show(DuziSettingsPage::rings, 1);
    int cards = 0, soon = 0;
    for (QWidget* child : w.column()->findChildren<QWidget*>()) {
        cards += dynamic_cast<DuziThemeChoice*>(child) != nullptr;
        soon += dynamic_cast<DuziThemeComingSoon*>(child) != nullptr;
    }
    EXPECT_EQ(cards, 8);
    EXPECT_EQ(soon, 4);
    DuziThemeChoice* chrome = named<DuziThemeChoice>(w.f.top(), "Chrome");
    ASSERT_NE(chrome, nullptr);
    EXPECT_EQ(chrome->toolTip(), "Flat segments, labelled, with a chrome centre");
    click(chrome);
    w.f.sync();
    ASSERT_TRUE(w.ring().appearanceOverride);
    EXPECT_EQ(w.ring().appearanceOverride->theme, DuziThemeKind::chrome);
    EXPECT_EQ(w.config().appearance.theme, DuziThemeKind::original);
    EXPECT_TRUE(named<DuziThemeChoice>(w.f.top(), "Chrome")->isSelected());

    w.show(DuziSettingsPage::rings, 2);
    DuziSliderTrack* opacity = named<DuziSliderTrack>(w.f.top(), "Opacity");
    ASSERT_NE(opacity, nullptr);
    const int edits = w.f.services.controller.edits;
    w.f.sync(); // redraws write nothing
    EXPECT_EQ(w.f.services.controller.edits, edits);
    opacity->step(-1);
    w.f.sync();
    EXPECT_LT(w.ring().appearanceOverride->opacity, 1.0);
    EXPECT_EQ(w.config().appearance.opacity, 1.0);

    // The global look goes back to its default; the ring keeps its own.
    w.f.services.controller.editConfiguration([](DuziConfiguration& c) { c.appearance.glass = 0.1; });
    click(w.column()->resetButton());
    w.f.sync();
    EXPECT_EQ(w.resets, 1);
    EXPECT_EQ(w.config().appearance.glass, DuziAppearance::standard().glass);
    EXPECT_EQ(w.ring().appearanceOverride->theme, DuziThemeKind::chrome);
}

TEST(LookViews, LayoutSizeAndCaptionAreGlobalTheRestIsTheRings)
{
    LookWindow w;
    w.show(DuziSettingsPage::rings, 3);
    const double scale = w.config().scale;
    named<DuziSliderTrack>(w.f.top(), "Size")->step(+1);
    w.f.sync();
    EXPECT_GT(w.config().scale, scale);
    EXPECT_FALSE(w.ring().appearanceOverride);
    const bool labels = w.config().showsLabels;
    click(named<VDToggle>(w.f.top(), "Caption"));
    w.f.sync();
    EXPECT_NE(w.config().showsLabels, labels);
    EXPECT_FALSE(w.ring().appearanceOverride);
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
    control->open();
    ASSERT_NE(control->popover(), nullptr);
    w.f.sync();
    w.shootWidget(*control->popover(), "hover-popover");
    QLineEdit* field = control->popover()->code()->field();
    field->setText("#FF8800");
    Q_EMIT field->textEdited("#FF8800");
    w.f.sync();
    ASSERT_TRUE(w.ring().appearanceOverride);
    EXPECT_EQ(w.ring().appearanceOverride->glowColour, DuziGlowColour::custom);
    EXPECT_EQ(w.ring().appearanceOverride->glowCustom, "#FF8800");
    EXPECT_EQ(w.ring().appearanceOverride->pointerCustom, "#FF8800");
    EXPECT_TRUE(control->defaultButton()->isEnabled());
    click(control->defaultButton());
    w.f.sync();
    EXPECT_EQ(w.ring().appearanceOverride->glowColour, DuziGlowColour::blue);
}

TEST(LookViews, AnimationSwitchAndEffectsMasterSwitch)
{
    LookWindow w;
    w.show(DuziSettingsPage::rings, 5);
    w.f.services.scheduler.advance(0.3);
    EXPECT_EQ(w.replays, 1); // the opening replays as the section comes on screen
    VDToggle* animate = named<VDToggle>(w.f.top(), "Animate this ring");
    ASSERT_NE(animate, nullptr);
    click(animate);
    w.f.sync();
    EXPECT_FALSE(w.config().motion.tuning(DuziThemeKind::original).isOn);
    EXPECT_FALSE(w.ring().appearanceOverride); // the tuning is the design's, not the ring's look

    w.show(DuziSettingsPage::motion, 0);
    auto* page = w.shown<DuziEffectsPageView>();
    ASSERT_NE(page, nullptr);
    w.f.services.controller.editConfiguration(
        [](DuziConfiguration& c) { c.motion.animation(DuziMotionRole::caption).isOn = false; });
    click(page->masterSwitch());
    w.f.sync();
    EXPECT_FALSE(w.config().motion.enabled);
    EXPECT_FALSE(w.config().motion.animation(DuziMotionRole::caption).isOn);
    for (VDToggle* role : page->roleSwitches()) EXPECT_FALSE(role->parentWidget()->isEnabled());
    w.shoot("effects-motion-off");
    click(page->masterSwitch());
    w.f.sync();
    EXPECT_TRUE(w.config().motion.enabled);
    EXPECT_FALSE(w.config().motion.animation(DuziMotionRole::caption).isOn); // roles kept their values
    click(page->allOffButton());
    w.f.sync();
    EXPECT_EQ(w.config().motion, DuziMotionSettings::none());
    click(page->standardButton());
    w.f.sync();
    EXPECT_EQ(w.config().motion, DuziMotionSettings::standard());
}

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
    auto* picker = new DuziTintPicker(model);
    layout->addWidget(new DuziFieldLabel("Colour"));
    layout->addWidget(picker);
    host.show();
    EXPECT_TRUE(picker->defaultButton()->isEnabled());
    picker->open();
    ASSERT_NE(picker->popover(), nullptr);
    ASSERT_NE(picker->popover()->wheel(), nullptr);
    picker->popover()->grab().toImage().save(
        QString::fromStdString((std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "look" / "tint-popover.png").string()));
    picker->popover()->wheel()->pickAt(QPointF(168, 84)); // the rim at the right: red
    EXPECT_EQ(calls, (std::vector<std::string>{"#FF0000", "custom"}));
    picker->setSelection(DuziTint::white, "#FFFFFF");
    EXPECT_FALSE(picker->defaultButton()->isEnabled());

    DuziTintPickerModel presetsOnly = model;
    presetsOnly.onCustomColorChange = nullptr;
    auto* plain = new DuziTintPicker(presetsOnly);
    layout->addWidget(plain);
    plain->open();
    ASSERT_NE(plain->popover(), nullptr);
    EXPECT_EQ(plain->popover()->wheel(), nullptr);
}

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
    EXPECT_EQ(soon->moment(), 1.4);
    soon->setReduceMotion(false);
    window.hide();
    EXPECT_FALSE(soon->running()); // the window itself hidden
}

} // namespace
} // namespace vorn
