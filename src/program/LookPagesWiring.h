#pragma once
// The look sub-tabs' column and the Effects page in the settings window: registered with the window's
// hosted views over the ring controller (its look, undo and reset edits), the sound bank's select
// preview, the designs' own colours and the desktop's scheme and reduce-motion setting. One look
// editor per window opening holds that opening's pending preview replay.

#include "duzi/designs/pieces/DuziDesignKit.h"
#include "settings/look/DuziLookEditor.h"
#include "sound/DuziSoundSettings.h"

#include <memory>

namespace vorn {

class DuziSettingsView;
class DuziSoundBank;
class ProgramPlatform;
class SettingsWindowWiring;

class LookPagesWiring {
public:
    LookPagesWiring(SettingsWindowWiring& window, ProgramPlatform& platform, DuziSoundBank& bank);
    LookPagesWiring(const LookPagesWiring&) = delete;
    LookPagesWiring& operator=(const LookPagesWiring&) = delete;

private:
    std::shared_ptr<DuziLookEditor> editorFor(DuziSettingsView& view);

    SettingsWindowWiring& window_;
    ProgramPlatform& platform_;
    DuziBankPreviewer previewer_;
    DuziDesignKit pieces_;
    // Owned by the look columns shown: when the window closes, the editor and its pending replay go
    // with them, never outliving the root view they write to.
    std::weak_ptr<DuziLookEditor> editor_;
    DuziSettingsView* editorView_ = nullptr;
};

} // namespace vorn
