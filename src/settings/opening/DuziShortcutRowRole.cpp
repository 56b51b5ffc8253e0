#include "settings/opening/DuziShortcutRowRole.h"

#include "settings/opening/DuziOpeningText.h"

#include <utility>

namespace vorn {

static std::string_view roleCaptionAsWritten(DuziShortcutRowRole role, bool appRingsEnabled);

std::string_view title(DuziShortcutRowRole role)
{
    switch (role) {
    case DuziShortcutRowRole::automatic: return "Shortcut";
    case DuziShortcutRowRole::global: return "Global shortcut";
    case DuziShortcutRowRole::app: return "App ring shortcut";
    }
    return "Shortcut";
}

std::string roleCaption(DuziShortcutRowRole role, bool appRingsEnabled)
{
    return branded(roleCaptionAsWritten(role, appRingsEnabled));
}

std::string_view roleCaptionAsWritten(DuziShortcutRowRole role, bool appRingsEnabled)
{
    switch (role) {
    case DuziShortcutRowRole::automatic: return "Keyboard shortcut needs no permission. Press the keys you want.";
    case DuziShortcutRowRole::global: return "Always opens this ring, in every app.";
    case DuziShortcutRowRole::app:
        return appRingsEnabled ? "Opens the front app's ring. In an app Vorn has not met, it creates that app's ring "
                                 "and opens it."
                               : "Opens the front app's ring. App rings are off, so Vorn is not using this key; turn "
                                 "them on in Apps.";
    }
    return {};
}

std::string_view ownerSuffix(DuziShortcutRowRole role)
{
    switch (role) {
    case DuziShortcutRowRole::automatic: return "'s shortcut";
    case DuziShortcutRowRole::global: return "'s global shortcut";
    case DuziShortcutRowRole::app: return "'s app ring shortcut";
    }
    return "'s shortcut";
}

const std::optional<DuziKeystroke>& keystrokeField(const DuziGroup& ring, DuziShortcutRowRole role)
{
    switch (role) {
    case DuziShortcutRowRole::global: return ring.globalKeystroke;
    case DuziShortcutRowRole::app: return ring.appKeystroke;
    case DuziShortcutRowRole::automatic: break;
    }
    return ring.keystroke;
}

std::optional<DuziKeystroke>& keystrokeField(DuziGroup& ring, DuziShortcutRowRole role)
{
    return const_cast<std::optional<DuziKeystroke>&>(keystrokeField(std::as_const(ring), role));
}

} // namespace vorn
