#include "program/SoundSettingsWiring.h"

#include "model/DuziSoundVoices.h"
#include "program/SettingsWindowWiring.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"
#include "sound/qt/DuziSoundSettingsView.h"

#include <string>

namespace vorn {

void SettingsSoundController::clearSoundVoiceForSoundPage()
{
    controller_.editConfiguration([](DuziConfiguration& c) { c.soundVoice.reset(); });
}

void SettingsSoundController::setSoundVoice(DuziThemeKind design)
{
    controller_.editConfiguration([design](DuziConfiguration& c) { c.soundVoice = design; });
}

void SettingsSoundController::setSoundEventVoice(DuziSoundEvent event, DuziThemeKind design)
{
    controller_.editConfiguration([event, design](DuziConfiguration& c) { c.soundEventVoices[std::string(name(event))] = design; });
}

void SettingsSoundController::clearSoundEventVoice(DuziSoundEvent event)
{
    controller_.editConfiguration([event](DuziConfiguration& c) { removeEventVoice(c, event); });
}

void SettingsSoundController::resetSoundVoices()
{
    controller_.editConfiguration([](DuziConfiguration& c) {
        c.soundVoice.reset();
        c.soundEventVoices.clear();
    });
}

SoundSettingsWiring::SoundSettingsWiring(SettingsWindowWiring& window, DuziSoundBank& bank)
    : window_(window), previewer_(bank)
{
    window_.hostedViews().add(DuziHostedView::soundsBlock, [this](const DuziHostedContext& context) -> QWidget* {
        DuziSettingsView& view = context.view;
        // The window's controller is the program's one adapter, so one block controller serves every opening.
        if (!controller_) controller_ = std::make_unique<SettingsSoundController>(view.controller());
        DuziPromptCenter* prompts = nullptr;
        if (DuziSettingsWindow* settingsWindow = window_.window())
            if (DuziSettingsWindowController* open = settingsWindow->current()) prompts = &open->prompts();
        auto settings = std::make_unique<DuziSoundSettings>(*controller_, previewer_, view.effectiveAppearance().theme);
        return new DuziSoundSettingsView(std::move(settings), prompts, &view.jump(), &view.glow(), context.parent);
    });
}

} // namespace vorn
