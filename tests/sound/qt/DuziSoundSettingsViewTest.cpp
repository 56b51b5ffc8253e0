// The sounds block as the user meets it in the settings window's Sound tab: what each state shows,
// what each click edits, and which sound each click plays (design, moment and volume), heard through
// the real bank on the recording output and the window's fake clock. Screenshots in light and dark
// are kept under test-artifacts/sound.

#include <gtest/gtest.h>

#include "SettingsWindowFixture.h"

#include "model/DuziBrand.h"
#include "platform/fake/RecordingAudioOutput.h"
#include "program/SoundSettingsWiring.h"
#include "kit/DuziPromptCenter.h"
#include "kit/DuziSearchJump.h"
#include "kit/VornInterface.h"
#include "kit/qt/DuziCard.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VDChip.h"
#include "kit/qt/VDToggle.h"
#include "sound/DuziSoundBank.h"
#include "sound/qt/DuziSoundSettingsView.h"
#include "settings/search/qt/DuziFreeGlowView.h"
#include "kit/DuziSearchGlowState.h"

#include "kit/qt/KitAnimator.h"
#include "ShownBrand.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

namespace vorn {
namespace {

using test::SettingsWindowFixture;

using vorn::test::brandSet;

// Sends the press and the release straight to the widget, at its centre. A failed ASSERT leaves
// only this helper; the calling test goes on.
void clickSoundControl(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible());
    const QPoint at = widget->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Sends just a move with the left button held, so the caller has to send the press first. A share
// of 0.3 on a track 200 pixels wide gives x = 60.
void drag(QWidget* track, double share)
{
    const QPoint at(static_cast<int>(std::round(share * track->width())), track->height() / 2);
    QMouseEvent move(QEvent::MouseMove, at, track->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(track, &move);
}

// One sound as the mixer received it. The defaulted comparison is exact, also for the volume, so
// expected values have to go through shaped().
struct Heard {
    DuziSoundEvent event;
    DuziThemeKind design;
    float volume;
    friend bool operator==(const Heard&, const Heard&) = default;
};

// GoogleTest finds this operator by the argument's type and prints both lists with it when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Heard& heard)
{
    return out << name(heard.event) << "/" << duziCaseName(heard.design) << "@" << heard.volume;
}

// The curve from the volume setting to the gain expected on a mixer voice: 0.5 gives about 0.406,
// while 0 and 1 stay as they are. The cast to float lets the result equal the voice's volume
// exactly.
float shaped(double volume) { return static_cast<float>(std::pow(volume, 1.3)); }

// Puts the sounds block into the settings window on a real bank whose output only records. A test
// makes its edits, calls openBlock(), clicks, and asks heard() which sounds that caused. The bank
// is built on the output and the previewer on the bank, so the order of these members matters.
class SoundSettingsBlock : public ::testing::Test {
protected:
    SettingsWindowFixture f;
    RecordingAudioOutput output;
    // The fixed 0 matches the index heard() passes to bank.sound() when it works out which sound a
    // voice holds.
    DuziSoundBank bank{{f.services.scheduler, output, DuziUserSounds({}), [] { return 0; }}};
    DuziBankPreviewer previewer{bank};
    SettingsSoundController controller{f.services.controller};
    // What each mixer voice held at the last heard(), by voice number; a sound counts as new by
    // its difference from this.
    std::vector<DuziSoundMixer::Voice> voicesBefore = std::vector<DuziSoundMixer::Voice>(DuziSoundMixer::voiceCount);

    SoundSettingsBlock()
    {
        // The window and its prompts are looked up when this function runs, not when it is
        // registered, so registering can come before f.open().
        f.hosted.add(DuziHostedView::soundsBlock, [this](const DuziHostedContext& context) -> QWidget* {
            auto settings = std::make_unique<DuziSoundSettings>(controller, previewer, context.view.effectiveAppearance().theme);
            return new DuziSoundSettingsView(std::move(settings), &f.window->current()->prompts(), &context.view.jump(),
                                             &context.view.glow(), context.parent);
        });
    }

    // Changes the configuration past the block's own controls, as another part of the program
    // would.
    void edit(const std::function<void(DuziConfiguration&)>& change) { f.services.controller.editConfiguration(change); }
    const DuziConfiguration& configuration() { return f.services.controller.live.value(); }

    // Opens the window on the Sound tab and returns the block found there. Edits that should
    // already show at the first display have to be made before this call. The closing heard() also
    // moves the fake clock by 0.2 s, so the test's first preview is not throttled by an earlier
    // one.
    DuziSoundSettingsView& openBlock(bool dark = true)
    {
        f.services.interface.setScheme(dark ? VornScheme::dark : VornScheme::light);
        f.open();
        f.top().resize(900, 1240);
        f.view().setPage(DuziSettingsPage::motion);
        f.view().selectSubTab(1, DuziSettingsPage::motion);
        f.sync();
        // The kit's widgets carry no meta-object of their own: told apart by their C++ type.
        std::vector<DuziSoundSettingsView*> blocks;
        for (QWidget* widget : f.top().findChildren<QWidget*>())
            if (auto* block = dynamic_cast<DuziSoundSettingsView*>(widget)) blocks.push_back(block);
        EXPECT_EQ(blocks.size(), 1u);
        heard(); // whatever opening played is not the test's
        return *blocks.front();
    }
    // The sounds scheduled since the last call; the fake clock then moves past the preview throttle.
    std::vector<Heard> heard(double thenWait = 0.2)
    {
        // The bank works through a queue; without this wait the voices could be read before the
        // sound is scheduled.
        bank.waitForSoundQueue();
        std::vector<Heard> sounds;
        for (int voice = 0; voice < DuziSoundMixer::voiceCount; ++voice) {
            const DuziSoundMixer::Voice now = bank.mixer().voice(voice);
            // A voice counts when it holds another buffer than at the last call. The same sound
            // played twice is therefore told apart by landing on another voice.
            if (now.buffer && now.buffer != voicesBefore[voice].buffer) {
                std::optional<Heard> found;
                // The search runs backwards from the buffer: the moment and design are those whose
                // sound in the bank is this very buffer.
                for (DuziSoundEvent event : DuziSoundSettings::kEvents)
                    for (DuziThemeKind design : DuziSoundSettings::kDesigns)
                        if (bank.sound(event, design, 0) == now.buffer) found = Heard{event, design, now.volume};
                // A buffer outside the table fails the test and is left out of the list.
                EXPECT_TRUE(found.has_value());
                if (found) sounds.push_back(*found);
            }
            // Stored for silent voices too, so a sound that ended and is played again on the same
            // voice counts as new.
            voicesBefore[voice] = now;
        }
        // The default of 0.2 s is well past the throttle of a twelfth of a second (about 0.083 s);
        // a smaller wait keeps a test inside it.
        f.services.scheduler.advance(thenWait);
        return sounds;
    }
    // Clicks the moment's face and returns a copy of the entries, or an empty list when no menu
    // came up. The menu stays open, for choose() or closeMenu() to end.
    std::vector<DuziGlassMenuItem> openMenu(DuziSoundSettingsView& block, DuziSoundEvent event)
    {
        clickSoundControl(block.menuFace(event));
        const auto menu = f.window->current()->prompts().menu().value();
        EXPECT_TRUE(menu);
        return menu ? menu->items : std::vector<DuziGlassMenuItem>{};
    }
    // Chooses the first entry with this title through the prompt centre, not by a click. The loop
    // returns on success, so reaching its end means the title is missing.
    void choose(const std::string& title)
    {
        DuziPromptCenter& prompts = f.window->current()->prompts();
        const auto menu = prompts.menu().value();
        ASSERT_TRUE(menu);
        for (std::size_t i = 0; i < menu->items.size(); ++i)
            if (menu->items[i].title == title) return prompts.choose(menu->id, i);
        FAIL() << "no entry " << title;
    }
    // Keeps a picture for people to look at: it is compared with nothing, and only an empty image
    // fails.
    void shoot(DuziSoundSettingsView& block, const std::string& name)
    {
        const auto folder = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "sound";
        std::filesystem::create_directories(folder);
        // Let the Customize motion (0.2 s) end before the picture is taken.
        QElapsedTimer waited;
        waited.start();
        // This waits in real time. A test that has set its own KitAnimator clock keeps its motion
        // where it stands, which is how a half-faded card can be photographed.
        while (waited.elapsed() < 300) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            f.sync();
        }
        QWidget& window = f.top();
        const QImage image = window.grab().toImage();
        ASSERT_FALSE(image.isNull());
        image.save(QString::fromStdString((folder / (name + ".png")).string()));
        (void)block;
    }
};

// Names the selected chips in their order. The first chip is "Match the ring", so chip i stands
// for design i - 1; chips()[2] is the second design, Chrome.
std::vector<std::string> chipsSelected(DuziSoundSettingsView& block)
{
    std::vector<std::string> selected;
    const std::vector<VDChip*> chips = block.chips();
    for (std::size_t i = 0; i < chips.size(); ++i)
        if (chips[i]->selected())
            selected.push_back(i == 0 ? "Match the ring" : DuziSoundSettings::designName(DuziSoundSettings::kDesigns[i - 1]));
    return selected;
}

// Switching off hides the card but does not forget that it was open: showsCustom() stays true, and
// the second click on the switch brings the card back without a click on Customize.
TEST_F(SoundSettingsBlock, SwitchingSoundsOffLeavesOnlyTheSwitchAndHidesTheOpenVoicesCard)
{
    DuziSoundSettingsView& block = openBlock();
    ASSERT_EQ(block.soundRowCount(), 4);
    clickSoundControl(block.customizeButton());
    f.sync();
    ASSERT_NE(block.voicesCard(), nullptr);

    clickSoundControl(block.soundSwitch());
    f.sync();
    EXPECT_FALSE(configuration().playsSounds);
    EXPECT_EQ(block.soundRowCount(), 1);
    EXPECT_EQ(block.voicesCard(), nullptr);
    EXPECT_TRUE(block.settings().showsCustom());
    // Covers both clicks since openBlock(): neither opening the card nor switching the sounds off
    // may play anything.
    EXPECT_TRUE(heard().empty());

    // On again: the card the user had open comes back.
    clickSoundControl(block.soundSwitch());
    f.sync();
    EXPECT_TRUE(configuration().playsSounds);
    EXPECT_EQ(block.soundRowCount(), 4);
    EXPECT_NE(block.voicesCard(), nullptr);
}

TEST_F(SoundSettingsBlock, WithoutCustomVoicesEveryMomentFollowsTheRing)
{
    // A design other than the original one, so a preview that ignored the ring's own design would
    // be noticed.
    edit([](DuziConfiguration& c) { c.appearance.theme = DuziThemeKind::obsidian; });
    DuziSoundSettingsView& block = openBlock(false);
    clickSoundControl(block.customizeButton());
    f.sync();
    shoot(block, "sound-block-light");
    EXPECT_EQ(chipsSelected(block), std::vector<std::string>{"Match the ring"});
    EXPECT_EQ(block.resetButton(), nullptr);
    for (DuziSoundEvent event : DuziSoundSettings::kEvents) {
        SCOPED_TRACE(name(event));
        EXPECT_EQ(block.settings().menuFace(event), "Vorn's sound");
        const auto items = openMenu(block, event);
        // The entry for following, a separator and eight more, none of them ticked while the
        // moment has no voice of its own.
        ASSERT_EQ(items.size(), 10u);
        EXPECT_EQ(items[0].title, "Follow the sound above");
        EXPECT_TRUE(items[0].checked);
        EXPECT_TRUE(items[1].isSeparator);
        for (std::size_t i = 2; i < items.size(); ++i) EXPECT_FALSE(items[i].checked) << items[i].title;
        // Closed without a choice, so nothing is stored and the play button below still meets a
        // moment that follows the ring.
        f.window->current()->prompts().closeMenu(f.window->current()->prompts().menu().value()->id);
        // Each moment's play button plays the ring's own design.
        clickSoundControl(block.eventPlayButton(event));
        // The test sets no volume; 0.5 is what the configuration starts with, heard as about
        // 0.406.
        EXPECT_EQ(heard(), (std::vector<Heard>{{event, DuziThemeKind::obsidian, shaped(0.5)}}));
    }
    // "Match the ring" plays the ring's choose sound.
    clickSoundControl(block.chips()[0]);
    EXPECT_EQ(heard(), (std::vector<Heard>{{DuziSoundEvent::select, DuziThemeKind::obsidian, shaped(0.5)}}));
}

TEST_F(SoundSettingsBlock, OneDesignForAllRingsPlaysItsSoundsAndOffersTheReset)
{
    DuziSoundSettingsView& block = openBlock();
    clickSoundControl(block.customizeButton());
    f.sync();
    clickSoundControl(block.chips()[2]); // Chrome
    f.sync();
    EXPECT_EQ(configuration().soundVoice, DuziThemeKind::chrome);
    EXPECT_EQ(heard(), (std::vector<Heard>{{DuziSoundEvent::select, DuziThemeKind::chrome, shaped(0.5)}}));
    EXPECT_EQ(chipsSelected(block), std::vector<std::string>{"Chrome"});
    // The button exists only while there is something to reset; with no custom voice the accessor
    // gives null.
    ASSERT_NE(block.resetButton(), nullptr);
    EXPECT_TRUE(block.resetButton()->isVisible());
    for (DuziSoundEvent event : DuziSoundSettings::kEvents) {
        SCOPED_TRACE(name(event));
        // The face tells only of a moment's own voice. Chrome is chosen for all moments together,
        // so each face stays as it was although the sound changes.
        EXPECT_EQ(block.settings().menuFace(event), "Vorn's sound");
        clickSoundControl(block.eventPlayButton(event));
        EXPECT_EQ(heard(), (std::vector<Heard>{{event, DuziThemeKind::chrome, shaped(0.5)}}));
    }
    // The general play button uses the choose sound in the chosen design, the same one the chip
    // played.
    clickSoundControl(block.playButton());
    EXPECT_EQ(heard(), (std::vector<Heard>{{DuziSoundEvent::select, DuziThemeKind::chrome, shaped(0.5)}}));
}

TEST_F(SoundSettingsBlock, AMomentsOwnVoiceShowsOnItsFaceAndFollowingAgainRemovesItSilently)
{
    // Voices are stored under the moment's name as text. Set before openBlock(), so the face has
    // to be right from the first display.
    edit([](DuziConfiguration& c) { c.soundEventVoices["close"] = DuziThemeKind::dial; });
    DuziSoundSettingsView& block = openBlock();
    clickSoundControl(block.customizeButton());
    f.sync();
    shoot(block, "sound-block-dark");
    EXPECT_EQ(block.settings().menuFace(DuziSoundEvent::close), "Dial");
    EXPECT_EQ(block.menuFace(DuziSoundEvent::close)->accessibleName(), "Dial");
    EXPECT_TRUE(block.settings().ownVoice(DuziSoundEvent::close).has_value());
    EXPECT_EQ(block.menuFace(DuziSoundEvent::open)->accessibleName(), "Vorn's sound");

    auto items = openMenu(block, DuziSoundEvent::close);
    shoot(block, "sound-block-menu-dark");
    std::vector<std::string> checked;
    for (const DuziGlassMenuItem& item : items)
        if (item.checked) checked.push_back(item.title);
    EXPECT_EQ(checked, std::vector<std::string>{"Dial"});
    // Following again removes the entry from the map instead of storing the ring's present design,
    // so the moment keeps up with later changes of the ring.
    choose("Follow the sound above");
    f.sync();
    EXPECT_TRUE(configuration().soundEventVoices.empty());
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(block.menuFace(DuziSoundEvent::close)->accessibleName(), "Vorn's sound");
    // That was the only custom voice, so the reset has nothing left to clear and disappears.
    EXPECT_EQ(block.resetButton(), nullptr);

    // Choosing a design for a moment stores it and plays that moment in that design.
    openMenu(block, DuziSoundEvent::fan);
    choose("Halo");
    f.sync();
    EXPECT_EQ(configuration().soundEventVoices, (std::map<std::string, DuziThemeKind>{{"fan", DuziThemeKind::halo}}));
    EXPECT_EQ(heard(), (std::vector<Heard>{{DuziSoundEvent::fan, DuziThemeKind::halo, shaped(0.5)}}));
    EXPECT_EQ(block.menuFace(DuziSoundEvent::fan)->accessibleName(), "Halo");
}

TEST_F(SoundSettingsBlock, TheResetClearsEveryVoiceAndKeepsTheCardOpen)
{
    // Sets both kinds, a voice for all moments and voices for single ones, since the reset has to
    // clear the two together.
    edit([](DuziConfiguration& c) {
        c.soundVoice = DuziThemeKind::console;
        c.soundEventVoices = {{"open", DuziThemeKind::dial}, {"error", DuziThemeKind::ceramic}};
    });
    DuziSoundSettingsView& block = openBlock();
    clickSoundControl(block.customizeButton());
    f.sync();
    clickSoundControl(block.resetButton());
    f.sync();
    EXPECT_FALSE(configuration().soundVoice.has_value());
    EXPECT_TRUE(configuration().soundEventVoices.empty());
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(block.resetButton(), nullptr);
    // The reset clears the choices, not the view: the card stays open and shows "Match the ring"
    // as selected.
    ASSERT_NE(block.voicesCard(), nullptr);
    EXPECT_TRUE(block.voicesCard()->isVisible());
    EXPECT_EQ(chipsSelected(block), std::vector<std::string>{"Match the ring"});
}

// Follows one held drag on the fake clock. With the press at 0 s, the moves come at 0.05, 0.13,
// 0.33 and 0.53 s. The first falls within a twelfth of a second (0.083 s) of the press and is
// silent; the third is far enough from the last sound, so its silence comes from the volume of 0.
TEST_F(SoundSettingsBlock, DraggingTheVolumePreviewsAtMostEveryTwelfthOfASecondAtTheVolumeReached)
{
    DuziSoundSettingsView& block = openBlock();
    QWidget* track = block.volumeTrack();
    ASSERT_NE(track, nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(track->width() * 0.8, 5), track->mapToGlobal(QPointF(track->width() * 0.8, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(track, &press);
    struct Step {
        double share;
        double wait; // the clock moves this far after the step
        bool plays;
    };
    // 0.8 plays (the first), 0.6 0.05 s later does not, 0.4 0.13 s after the first does; 0 plays nothing.
    const Step steps[] = {{0.6, 0.08, false}, {0.4, 0.2, true}, {0.0, 0.2, false}, {0.3, 0.2, true}};
    // Takes the sound of the press itself and moves the clock by 0.05 s only, so that the first
    // move still falls inside the throttle.
    const std::vector<Heard> first = heard(0.05);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].event, DuziSoundEvent::hover);
    EXPECT_NEAR(first[0].volume, shaped(configuration().soundVolume), 1e-6);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.share);
        drag(track, step.share);
        const double volume = configuration().soundVolume;
        // Position and volume need to agree only roughly. The sound is then held to the volume
        // actually stored, not to the share of the track.
        EXPECT_NEAR(volume, step.share, 0.05);
        const std::vector<Heard> sounds = heard(step.wait);
        if (!step.plays) {
            EXPECT_TRUE(sounds.empty());
            continue;
        }
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].event, DuziSoundEvent::hover);
        EXPECT_EQ(sounds[0].design, DuziThemeKind::original);
        EXPECT_NEAR(sounds[0].volume, shaped(volume), 1e-6);
    }
}

TEST_F(SoundSettingsBlock, TheSearchFindsTheSoundRowsWhileTheBlockIsShown)
{
    openBlock();
    const DuziSearchJump& jump = f.view().jump();
    for (const char* anchor : {"sec:Sound", "row:Sound design", "row:Sound effects", "row:Volume", "row:Preview",
                               "row:Customize each sound"})
        EXPECT_TRUE(jump.isOnScreen(anchor)) << anchor;
    // With another page shown, the block's anchors must no longer count as on screen, or the
    // search would take its rows for visible.
    f.view().setPage(DuziSettingsPage::general);
    f.sync();
    for (const char* anchor : {"sec:Sound", "row:Volume"}) EXPECT_FALSE(jump.isOnScreen(anchor)) << anchor;
}

// "Sound design" is no row of a card: found by the search, it lights a glow of its own round the card
// that holds the design choice, or round the sound card while that one is closed.
TEST_F(SoundSettingsBlock, SoundDesignGlowsOnItsOwnRoundTheCardOfTheDesignChoice)
{
    DuziSoundSettingsView& block = openBlock();
    const std::string anchor = "row:Sound design";
    // Finds the visible glow of this anchor by its C++ type, or gives null. It is looked up anew
    // at every step, since the glow may be another widget after the card opens or closes.
    const auto glowShown = [&block, &anchor]() -> DuziFreeGlowView* {
        for (QWidget* child : block.findChildren<QWidget*>())
            if (auto* glow = dynamic_cast<DuziFreeGlowView*>(child); glow && glow->isVisible() && glow->glow().anchor == anchor)
                return glow;
        return nullptr;
    };
    // geometry() is relative to the glow's parent, so the card's rectangle is mapped into that
    // parent before asking whether the glow encloses it.
    const auto round = [](QWidget* glow, QWidget* card) {
        return glow->geometry().contains(QRect(card->mapTo(glow->parentWidget(), QPoint(0, 0)), card->size()));
    };
    struct Step {
        const char* name;
        bool customizing;
    };
    // The third step makes sure the glow returns to the sound card after it has been round the
    // voices card.
    for (const Step& step : {Step{"closed", false}, Step{"open", true}, Step{"closed again", false}}) {
        // Clicks only when the card is not yet in the wanted state: not at all for the first step,
        // once for each of the others.
        if (step.customizing != (block.voicesCard() != nullptr)) clickSoundControl(block.customizeButton());
        // Besides taking the picture, this lets the opening or closing motion end, so the
        // rectangles compared below have settled. The third step writes over the picture of the
        // first.
        shoot(block, std::string("sound-design-glow-") + (step.customizing ? "open" : "closed"));
        DuziFreeGlowView* glow = glowShown();
        ASSERT_NE(glow, nullptr) << step.name;
        EXPECT_EQ(glowShown(), glow) << step.name << ": one glow";
        // While the voices card is closed, the card meant is the one two levels above the sound
        // switch.
        QWidget* card = step.customizing ? static_cast<QWidget*>(block.voicesCard()) : block.soundSwitch()->parentWidget()->parentWidget();
        ASSERT_NE(card, nullptr) << step.name;
        EXPECT_TRUE(round(glow, card)) << step.name;
        EXPECT_FALSE(glow->lit()) << step.name;
        f.view().glow().flash(anchor);
        EXPECT_TRUE(glow->lit()) << step.name;
        // The glow lasts exactly this long on the fake clock; its end is due at this moment, not
        // after it.
        f.services.scheduler.advance(DuziSearchGlowState::kGlowSeconds);
        EXPECT_FALSE(glow->lit()) << step.name;
    }
}

TEST_F(SoundSettingsBlock, TheReadoutTruncatesThePercentage)
{
    DuziSoundSettingsView& block = openBlock();
    // Rounding would turn 0.999 into 100%. 0.29 guards the other side: times 100 it is slightly
    // below 29 in a double, so a bare cut would read 28%.
    const std::pair<double, const char*> cases[] = {{0.42, "42%"}, {0.999, "99%"}, {0.29, "29%"}, {1.0, "100%"}, {0.0, "0%"}};
    for (const auto& [volume, text] : cases) {
        edit([volume = volume](DuziConfiguration& c) { c.soundVolume = volume; });
        f.sync();
        EXPECT_EQ(block.volumeReadout().toStdString(), text);
        QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(block.volumeTrack());
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->text(QAccessible::Value).toStdString(), text) << "the bubble reads as the readout";
    }
    // A volume set elsewhere is heard too, but the block's first showing played nothing.
    EXPECT_FALSE(heard().empty());
}

TEST_F(SoundSettingsBlock, TheVolumeSliderStepsByATwentiethForAssistiveTechnologyAndStopsAtTheEnds)
{
    DuziSoundSettingsView& block = openBlock();
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(block.volumeTrack());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    EXPECT_EQ(slider->text(QAccessible::Name).toStdString(), "Volume");
    QAccessibleActionInterface* actions = slider->actionInterface();
    ASSERT_NE(actions, nullptr);
    // A step is 0.05: 0.42 goes to 0.47 or 0.37. From 0.98 it would reach 1.03 and from 0.01 it
    // would reach -0.04, so these two have to stop at 1 and 0.
    const struct {
        double from;
        QString action;
        double to;
        const char* reads;
    } cases[] = {
        {0.42, QAccessibleActionInterface::increaseAction(), 0.47, "47%"},
        {0.42, QAccessibleActionInterface::decreaseAction(), 0.37, "37%"},
        {0.98, QAccessibleActionInterface::increaseAction(), 1.0, "100%"},
        {0.01, QAccessibleActionInterface::decreaseAction(), 0.0, "0%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reads);
        edit([&c](DuziConfiguration& configuration) { configuration.soundVolume = c.from; });
        f.sync();
        // Drops the preview caused by the edit and moves the clock past the throttle, so the count
        // below belongs to the step alone.
        heard();
        actions->doAction(c.action);
        f.sync();
        EXPECT_NEAR(configuration().soundVolume, c.to, 1e-9);
        EXPECT_EQ(slider->text(QAccessible::Value).toStdString(), c.reads);
        EXPECT_EQ(block.volumeReadout().toStdString(), c.reads);
        EXPECT_EQ(heard().size(), c.to > 0 ? 1u : 0u) << "a step is heard like a drag (silence at 0)";
    }
}

// Steps the animation clock by hand through one opening, one closing and one opening that is
// turned back. The motion takes 0.2 s, and heightForWidth() has to follow the card's reveal at
// each point.
TEST_F(SoundSettingsBlock, CustomizeFadesTheVoicesCardInAndDoneFadesItOutWhileTheBlockFollows)
{
    double now = 0;
    KitAnimator::setClock([&now] { return now; });
    DuziSoundSettingsView& block = openBlock();
    const int width = block.width();
    const int closed = block.heightForWidth(width);
    VDButton* customize = block.customizeButton();
    EXPECT_EQ(customize->title().toStdString(), "Customize\u2026");

    clickSoundControl(customize);
    f.sync();
    ASSERT_NE(block.voicesCard(), nullptr) << "the card is there from the click, fading in";
    // The same button serves both ways, so the pointer taken at the start stays usable for the
    // later clicks.
    EXPECT_EQ(block.customizeButton(), customize) << "the button stays the same one";
    EXPECT_EQ(customize->title().toStdString(), "Done");
    // The clock has not moved since the click, so the card exists but takes no height yet.
    EXPECT_EQ(block.voicesReveal(), 0);
    EXPECT_EQ(block.heightForWidth(width), closed);
    now = 0.1;
    const double halfway = block.voicesReveal();
    EXPECT_GT(halfway, 0.5) << "an ease-out is past half way at half time";
    EXPECT_LT(halfway, 1);
    EXPECT_GT(block.heightForWidth(width), closed);
    shoot(block, "sound-block-voices-fading-in-dark");
    // Past the 0.2 s of the motion: the reveal stops at exactly 1 and does not run beyond it.
    now = 0.25;
    EXPECT_EQ(block.voicesReveal(), 1);
    const int open = block.heightForWidth(width);
    EXPECT_GT(open, closed + 200);

    clickSoundControl(customize);
    f.sync();
    // voicesCard() gives null from the click on, although the card is still fading; the height
    // starts from its open value because the clock stands still.
    EXPECT_EQ(block.voicesCard(), nullptr) << "closing: no longer the open card";
    EXPECT_EQ(customize->title().toStdString(), "Customize\u2026");
    EXPECT_EQ(block.heightForWidth(width), open) << "the block shrinks from where it was";
    now = 0.6;
    EXPECT_EQ(block.heightForWidth(width), closed);

    // Pressed again half way through an opening, the card turns back from where it is.
    clickSoundControl(customize);
    f.sync();
    // 0.1 s into the opening that began at 0.6, so the next click meets a card that is partly
    // revealed.
    now = 0.7;
    clickSoundControl(customize);
    f.sync();
    // Read at the very moment of the click: a value strictly between 0 and 1 shows that the card
    // jumped to neither end.
    const double reopenedFrom = block.voicesReveal();
    EXPECT_GT(reopenedFrom, 0);
    EXPECT_LT(reopenedFrom, 1);
    // The clock function refers to the local `now`, so it has to be taken out before the test
    // returns.
    KitAnimator::setClock({});
}

} // namespace
} // namespace vorn
