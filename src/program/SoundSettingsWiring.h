#pragma once
// The sounds block in the settings window: registered with the window's hosted views, over the
// window's ring controller and the program's sound bank. Its previews play through the bank's
// throttled preview; its voice menus open through the open window's prompt center.

#include "settings/root/DuziSettingsController.h"
#include "sound/DuziSoundSettings.h"
#include "sound/DuziSoundSettingsController.h"

namespace vorn {

class SettingsWindowWiring;

// The settings window's controller as the sounds block edits it: every voice edit is one edit step.
class SettingsSoundController final : public DuziSoundSettingsController {
public:
    explicit SettingsSoundController(DuziSettingsController& controller) : controller_(controller) {}

    Published<DuziConfiguration>& configuration() override { return controller_.configuration(); }
    void editConfiguration(const Edit& edit) override { controller_.editConfiguration(edit); }
    void clearSoundVoiceForSoundPage() override;
    void setSoundVoice(DuziThemeKind design) override;
    void setSoundEventVoice(DuziSoundEvent event, DuziThemeKind design) override;
    void clearSoundEventVoice(DuziSoundEvent event) override;
    void resetSoundVoices() override;

private:
    DuziSettingsController& controller_;
};

class SoundSettingsWiring {
public:
    SoundSettingsWiring(SettingsWindowWiring& window, DuziSoundBank& bank);
    SoundSettingsWiring(const SoundSettingsWiring&) = delete;
    SoundSettingsWiring& operator=(const SoundSettingsWiring&) = delete;

private:
    SettingsWindowWiring& window_;
    DuziBankPreviewer previewer_;
    std::unique_ptr<SettingsSoundController> controller_;
};

} // namespace vorn
