#pragma once
// The sounds block of the settings window as plain state and steps: the switch, the volume, the
// preview, and the voices card where the user picks whose sounds play (the ring's own design, one
// design everywhere, or a design for a single moment). Every change goes through the controller;
// every sound goes through the bank's preview, which plays at most one sound every 0.12 seconds.
// Main thread only.

#include "base/Published.h"
#include "model/DuziSoundEvent.h"
#include "model/DuziThemeKind.h"
#include "sound/DuziSoundSettingsController.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziSoundBank;

// The one thing the block asks of the bank; the bank answers it in the program and the tests.
class DuziSoundPreviewer {
public:
    virtual ~DuziSoundPreviewer() = default;
    virtual void preview(DuziSoundEvent event, DuziThemeKind design, double volume) = 0;
};

class DuziBankPreviewer final : public DuziSoundPreviewer {
public:
    explicit DuziBankPreviewer(DuziSoundBank& bank) : bank_(bank) {}
    void preview(DuziSoundEvent event, DuziThemeKind design, double volume) override;

private:
    DuziSoundBank& bank_;
};

// One entry of a moment's voice menu: no design is "Follow the sound above".
struct DuziVoiceChoice {
    std::optional<DuziThemeKind> design;
    bool checked = false;
    friend bool operator==(const DuziVoiceChoice&, const DuziVoiceChoice&) = default;
};

class DuziSoundSettings {
public:
    static constexpr std::array<DuziSoundEvent, 7> kEvents{DuziSoundEvent::open,  DuziSoundEvent::hover, DuziSoundEvent::select,
                                                           DuziSoundEvent::close, DuziSoundEvent::fan,   DuziSoundEvent::back,
                                                           DuziSoundEvent::error};
    static constexpr std::array<DuziThemeKind, 8> kDesigns{DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian,
                                                           DuziThemeKind::ceramic,  DuziThemeKind::halo,   DuziThemeKind::console,
                                                           DuziThemeKind::dial,     DuziThemeKind::solaris};

    // `duziTheme` is the design of the ring the window edits (its own look, else the global one).
    DuziSoundSettings(DuziSoundSettingsController& controller, DuziSoundPreviewer& previewer, DuziThemeKind duziTheme);

    // Bumped whenever anything shown may have changed (the configuration, the voices card).
    Published<unsigned>& revision() { return revision_; }

    // --- What the block shows ----------------------------------------------------------------
    bool playsSounds() const;
    double volume() const;
    bool showsCustom() const { return showsCustom_; }
    // The volume, preview and customise rows.
    bool showsSoundRows() const { return playsSounds(); }
    bool showsVoicesCard() const { return playsSounds() && showsCustom_; }
    bool hasCustomVoices() const;
    // The chip "Match the ring" is selected when this is none.
    std::optional<DuziThemeKind> soundVoice() const;
    // The moment's own voice, when it has one.
    std::optional<DuziThemeKind> ownVoice(DuziSoundEvent event) const;
    // What the moment plays in a preview: its own voice, else the voice for all rings, else the ring's design.
    DuziThemeKind voice(DuziSoundEvent event) const;
    // The voice menu's face: the own voice's name, else the brand's sound.
    std::string menuFace(DuziSoundEvent event) const;
    // "Follow the sound above", then one entry per design, in order (the separator is the view's).
    std::vector<DuziVoiceChoice> voiceMenu(DuziSoundEvent event) const;
    DuziThemeKind duziTheme() const { return duziTheme_; }

    // --- What the user does ------------------------------------------------------------------
    void setPlaysSounds(bool on);
    // Writes the volume; a change of the volume previews the hover sound (see volumeChanged).
    void setVolume(double volume);
    void playPreview();
    void toggleCustom();
    void matchTheRing();
    void chooseDesign(DuziThemeKind design);
    void chooseVoice(DuziSoundEvent event, std::optional<DuziThemeKind> design);
    void playEvent(DuziSoundEvent event);
    void resetVoices();

    static std::string eventLabel(DuziSoundEvent event);
    static std::string designName(DuziThemeKind design);

private:
    const DuziConfiguration& configuration() const { return controller_.configuration().value(); }
    void preview(DuziSoundEvent event, DuziThemeKind design);
    void configurationChanged(const DuziConfiguration& configuration);
    void changed() { revision_.set(revision_.value() + 1); }

    DuziSoundSettingsController& controller_;
    DuziSoundPreviewer& previewer_;
    DuziThemeKind duziTheme_;
    bool showsCustom_ = false;
    double shownVolume_;
    Published<unsigned> revision_{0};
    Subscription subscription_;
};

} // namespace vorn
