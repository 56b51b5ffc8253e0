// The ring panel's sounds as the program wires them: the panel's event names reach the sound bank
// with the shown ring's design and the configured volume, the sound switch is the live
// configuration's, and the bank's wake and idle pause wait until it is ready.

#include <gtest/gtest.h>

#include "app/DuziFeedback.h"
#include "base/FakeScheduler.h"
#include "platform/fake/FakeScreens.h"
#include "platform/fake/RecordingAudioOutput.h"
#include "program/PanelHostWiring.h"
#include "program/SoundBankWiring.h"

#include <cmath>

namespace vorn {
namespace {

class PanelHostSounds : public ::testing::Test {
protected:
    void TearDown() override { DuziFeedback::adopt(DuziConfiguration{}); }

    FakeScheduler clock;
    RecordingAudioOutput output;
    DuziSoundBank bank{{clock, output, DuziUserSounds({}), [] { return 1; }}};
    SoundBankWiring player{bank};
    DuziFeedbackSounds feedback{player};
    DuziMemoryRelief relief{clock, [] {}};
    FakeScreens screens;
    DuziConfiguration live;
    PanelHostWiring host{relief, screens, [this]() -> const DuziConfiguration& { return live; }, feedback, bank};
};

TEST_F(PanelHostSounds, EventsPlayTheShownDesignAtTheConfiguredVolume)
{
    live.soundVolume = 0.8;
    DuziFeedback::adopt(live);
    host.setShownDesign(DuziThemeKind::console);
    host.play("open");
    host.play("no such event");
    host.play("error");
    bank.waitForSoundQueue();
    EXPECT_EQ(bank.mixer().voice(0).buffer, bank.sound(DuziSoundEvent::open, DuziThemeKind::console, 1));
    EXPECT_FLOAT_EQ(bank.mixer().voice(0).volume, static_cast<float>(std::pow(0.8, 1.3)));
    EXPECT_EQ(bank.mixer().voice(1).buffer, bank.sound(DuziSoundEvent::error, DuziThemeKind::console, 1));
    EXPECT_EQ(bank.mixer().voice(2).buffer, nullptr);
}

TEST_F(PanelHostSounds, TheSoundSwitchIsTheLiveConfigurationsSoundSwitch)
{
    live.playsFeedback = true;
    live.playsSounds = false;
    EXPECT_FALSE(host.soundsOn());
    live.playsFeedback = false;
    live.playsSounds = true;
    EXPECT_TRUE(host.soundsOn());
}

TEST_F(PanelHostSounds, WakeAndIdlePauseWaitForTheFirstSound)
{
    host.wakeSounds();
    host.scheduleSoundIdlePause(2.5);
    bank.waitForSoundQueue();
    EXPECT_EQ(output.starts(), 0);
    EXPECT_EQ(clock.pendingCount(), 0u);

    host.play("select");
    bank.waitForSoundQueue();
    EXPECT_TRUE(output.isRunning());
    host.scheduleSoundIdlePause(2.5); // the ring closed
    clock.advance(2.5);
    bank.waitForSoundQueue();
    EXPECT_FALSE(output.isRunning());
    host.wakeSounds(); // the next ring
    bank.waitForSoundQueue();
    EXPECT_TRUE(output.isRunning());
}

} // namespace
} // namespace vorn
