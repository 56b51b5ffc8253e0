#include "sound/DuziSoundSettings.h"

#include "model/DuziBrand.h"
#include "sound/DuziSoundBank.h"

namespace vorn {

void DuziBankPreviewer::preview(DuziSoundEvent event, DuziThemeKind design, double volume)
{
    bank_.preview(event, design, volume);
}

DuziSoundSettings::DuziSoundSettings(DuziSoundSettingsController& controller, DuziSoundPreviewer& previewer,
                                     DuziThemeKind duziTheme)
    : controller_(controller), previewer_(previewer), duziTheme_(duziTheme),
      shownVolume_(controller.configuration().value().soundVolume)
{
    subscription_ = controller_.configuration().subscribe(
        [this](const DuziConfiguration& configuration) { configurationChanged(configuration); });
}

void DuziSoundSettings::configurationChanged(const DuziConfiguration& configuration)
{
    // Any change of the volume while the block is shown (the slider, undo, another page) lets the
    // user hear the new level; the block's first showing plays nothing.
    if (configuration.soundVolume != shownVolume_) {
        shownVolume_ = configuration.soundVolume;
        preview(DuziSoundEvent::hover, voice(DuziSoundEvent::hover));
    }
    changed();
}

bool DuziSoundSettings::playsSounds() const { return configuration().playsSounds; }

double DuziSoundSettings::volume() const { return configuration().soundVolume; }

bool DuziSoundSettings::hasCustomVoices() const
{
    return configuration().soundVoice.has_value() || !configuration().soundEventVoices.empty();
}

std::optional<DuziThemeKind> DuziSoundSettings::soundVoice() const { return configuration().soundVoice; }

std::optional<DuziThemeKind> DuziSoundSettings::ownVoice(DuziSoundEvent event) const
{
    const auto& voices = configuration().soundEventVoices;
    const auto found = voices.find(std::string(name(event)));
    if (found == voices.end()) return std::nullopt;
    return found->second;
}

DuziThemeKind DuziSoundSettings::voice(DuziSoundEvent event) const
{
    if (auto own = ownVoice(event)) return *own;
    if (auto all = soundVoice()) return *all;
    return duziTheme_;
}

std::string DuziSoundSettings::menuFace(DuziSoundEvent event) const
{
    if (auto own = ownVoice(event)) return designName(*own);
    return DuziBrand::name + "'s sound";
}

std::vector<DuziVoiceChoice> DuziSoundSettings::voiceMenu(DuziSoundEvent event) const
{
    const std::optional<DuziThemeKind> own = ownVoice(event);
    std::vector<DuziVoiceChoice> choices{{std::nullopt, !own.has_value()}};
    for (DuziThemeKind design : kDesigns) choices.push_back({design, own == design});
    return choices;
}

void DuziSoundSettings::setPlaysSounds(bool on)
{
    controller_.editConfiguration([on](DuziConfiguration& c) { c.playsSounds = on; });
}

void DuziSoundSettings::setVolume(double volume)
{
    if (!(volume >= 0)) volume = 0; // NaN too
    if (volume > 1) volume = 1;
    controller_.editConfiguration([volume](DuziConfiguration& c) { c.soundVolume = volume; });
}

void DuziSoundSettings::playPreview() { preview(DuziSoundEvent::select, voice(DuziSoundEvent::select)); }

void DuziSoundSettings::toggleCustom()
{
    showsCustom_ = !showsCustom_;
    changed();
}

void DuziSoundSettings::matchTheRing()
{
    controller_.clearSoundVoiceForSoundPage();
    preview(DuziSoundEvent::select, duziTheme_);
}

void DuziSoundSettings::chooseDesign(DuziThemeKind design)
{
    controller_.setSoundVoice(design);
    preview(DuziSoundEvent::select, design);
}

void DuziSoundSettings::chooseVoice(DuziSoundEvent event, std::optional<DuziThemeKind> design)
{
    if (!design) {
        controller_.clearSoundEventVoice(event);
        return;
    }
    controller_.setSoundEventVoice(event, *design);
    preview(event, *design);
}

void DuziSoundSettings::playEvent(DuziSoundEvent event) { preview(event, voice(event)); }

void DuziSoundSettings::resetVoices() { controller_.resetSoundVoices(); }

void DuziSoundSettings::preview(DuziSoundEvent event, DuziThemeKind design)
{
    // Always at the volume in force now, so a preview right after an edit plays what was set.
    previewer_.preview(event, design, configuration().soundVolume);
}

std::string DuziSoundSettings::eventLabel(DuziSoundEvent event)
{
    switch (event) {
    case DuziSoundEvent::open: return "Opening";
    case DuziSoundEvent::hover: return "Hovering a seat";
    case DuziSoundEvent::select: return "Choosing a seat";
    case DuziSoundEvent::close: return "Closing";
    case DuziSoundEvent::fan: return "Opening a group";
    case DuziSoundEvent::back: return "Going back";
    case DuziSoundEvent::error: return "Something fails";
    }
    return {};
}

std::string DuziSoundSettings::designName(DuziThemeKind design) { return std::string(title(design)); }

} // namespace vorn
