#pragma once
// The ring controller as the sounds block sees it: the live configuration, the edit step that the
// switch and the volume slider write through, and the voice edits. The program adapts the settings
// window's controller to it; the block's tests use a fake.

#include "base/Published.h"
#include "model/DuziConfiguration.h"
#include "model/DuziSoundEvent.h"
#include "model/DuziThemeKind.h"

#include <functional>

namespace vorn {

class DuziSoundSettingsController {
public:
    using Edit = std::function<void(DuziConfiguration&)>;

    virtual ~DuziSoundSettingsController() = default;

    virtual Published<DuziConfiguration>& configuration() = 0;
    // Applies the change to a copy of the live configuration; publishes and saves it when it differs.
    virtual void editConfiguration(const Edit& edit) = 0;

    // Each ring's own design plays again, except for moments with a voice of their own.
    virtual void clearSoundVoiceForSoundPage() = 0;
    virtual void setSoundVoice(DuziThemeKind design) = 0;
    virtual void setSoundEventVoice(DuziSoundEvent event, DuziThemeKind design) = 0;
    virtual void clearSoundEventVoice(DuziSoundEvent event) = 0;
    // No voice for all rings and none for any moment, in one edit.
    virtual void resetSoundVoices() = 0;
};

} // namespace vorn
