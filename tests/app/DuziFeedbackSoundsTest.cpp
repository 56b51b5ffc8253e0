// Which design's sound a ring event plays, and silence while sounds are off.

#include <gtest/gtest.h>

#include "app/DuziFeedback.h"
#include "app/DuziFeedbackSounds.h"

namespace vorn {
namespace {

// Comparable as a whole, so a test can check the order and the content of all sounds in one step.
struct Played {
    DuziSoundEvent event;
    DuziThemeKind design;
    double volume;
    friend bool operator==(const Played&, const Played&) = default;
};

class KeptPlayer final : public DuziSoundPlayer {
public:
    std::vector<Played> played;
    void play(DuziSoundEvent event, DuziThemeKind design, double volume, double gain, double hoverInterval) override
    {
        // Ring events are expected at full gain and with a hover interval of 0.07 in each call, so
        // these two are checked here and not recorded.
        EXPECT_EQ(gain, 1.0);
        EXPECT_EQ(hoverInterval, 0.07);
        played.push_back({event, design, volume});
    }
};

class FeedbackSounds : public ::testing::Test {
protected:
    // The feedback settings are shared by the whole process; without this, one test's voice or
    // volume would carry over into the next.
    void TearDown() override
    {
        DuziFeedback::playsSounds = true;
        DuziFeedback::soundVolume = 0.5;
        DuziFeedback::soundVoice.reset();
        DuziFeedback::soundEventVoices.clear();
    }
    // Declared before `sounds`, because members are built in order and `sounds` is given the
    // player.
    KeptPlayer player;
    DuziFeedbackSounds sounds{player};
};

TEST_F(FeedbackSounds, TheEventsOwnVoiceThenTheVoiceThenTheShownRing)
{
    sounds.setShownDesign(DuziThemeKind::halo);
    DuziFeedback::soundVolume = 0.3;
    DuziFeedback::soundEventVoices = {{"error", DuziThemeKind::dial}};
    DuziFeedback::soundVoice = DuziThemeKind::chrome;
    // The error event has a voice of its own and plays dial. Hover has none, so it takes the
    // general voice, chrome, and once that is reset it falls back to halo, the design of the shown
    // ring.
    sounds.play(DuziSoundEvent::error);
    sounds.play(DuziSoundEvent::hover);
    DuziFeedback::soundVoice.reset();
    sounds.play(DuziSoundEvent::hover);
    EXPECT_EQ(player.played, (std::vector<Played>{{DuziSoundEvent::error, DuziThemeKind::dial, 0.3},
                                                  {DuziSoundEvent::hover, DuziThemeKind::chrome, 0.3},
                                                  {DuziSoundEvent::hover, DuziThemeKind::halo, 0.3}}));
}

TEST_F(FeedbackSounds, SoundsOffTouchesNothing)
{
    DuziFeedback::playsSounds = false;
    sounds.play(DuziSoundEvent::open);
    EXPECT_TRUE(player.played.empty());
}

} // namespace
} // namespace vorn
