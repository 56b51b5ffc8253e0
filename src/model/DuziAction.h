#pragma once
// One slot of a ring: what it shows (title, icon, icon colour, tint) and what it does (its kind and
// that kind's data).
//
// Stored form. A slot is one JSON object whose keys are the field names, optional fields left out
// when absent. Two kinds are stored in the form older readers know:
//   - a lock-screen slot as a keystroke slot with target "vorn-lockscreen" and ⌃⌘Q;
//   - a run slot as a link slot whose target is the run carrier ("vorn-action:" + Base64 JSON).
// Reading turns both back, and turns the old keyboard symbol of a clean-keyboard slot into its own
// mark. A key "run" is never written and never read.
//
// Reading is strict about what is present (a wrong JSON type, an unknown kind, tint or icon colour,
// a malformed icon, keystroke or menu command fails the slot, and with it the document) and fills in
// what is missing. Texts are bounded: title kTitleBytes, tintCustom and icon texts kShortTextBytes, target
// kLongTextBytes, pictures kPictureBytes (DuziJsonFields.h).

#include "base/Rgba.h"
#include "base/Uuid.h"
#include "model/DuziActionKind.h"
#include "model/DuziHash.h"
#include "model/DuziIcon.h"
#include "model/DuziIconColour.h"
#include "model/DuziKeystroke.h"
#include "model/DuziRunSpec.h"
#include "model/DuziSmartCommand.h"
#include "model/DuziTint.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct DuziConfiguration;

struct DuziAction {
    static constexpr std::string_view placeholderSymbol = "circle.dashed";
    static constexpr std::string_view defaultTintCustom = "#7AA2FF";
    static constexpr std::string_view lockScreenMarker = "vorn-lockscreen";
    static constexpr DuziKeystroke lockScreenKeystroke{12, 0x140000}; // ⌃⌘Q

    Uuid id; // nil until given one; empty() and decoding give a fresh one
    std::string title; // empty: the name comes from kind and target
    DuziIcon icon = DuziIcon::symbol(std::string(placeholderSymbol));
    std::optional<DuziIconColour> iconColour; // absent: follow the configuration's mode
    DuziTint tint = DuziTint::white;
    std::string tintCustom = std::string(defaultTintCustom);
    DuziActionKind kind = DuziActionKind::empty;
    std::string target; // app or file path, link, or text, by kind
    std::optional<DuziKeystroke> keystroke;
    std::optional<Uuid> groupID; // the ring a group slot opens
    bool pastesText = false;
    std::optional<DuziSmartCommand> smart; // a menu command pressed instead of the keys
    std::optional<DuziRunSpec> run; // what a run slot runs

    // The placeholder slot, with a fresh identity on every call.
    static DuziAction empty();

    bool isConfigured() const { return kind != DuziActionKind::empty; }
    // The slot's colour: the tint's own, the custom colour for `custom`, none for `none`.
    std::optional<Rgba> tintColor() const { return vorn::tintColor(tint, tintCustom); }

    // One line that says what the slot does. `ringName` gives the name of the ring with an identity,
    // or none when the configuration has no such ring.
    std::string subtitle(const std::function<std::optional<std::string>(const Uuid&)>& ringName) const;
    // The same with the rings of a configuration (a group slot names the ring it opens).
    std::string subtitle(const DuziConfiguration& configuration) const;

    // Whether the person changed a menu command the system placed: 3 no command, 2 chosen by the
    // person, 1 placed by the system and changed since (or never fingerprinted), 0 untouched.
    unsigned smartState() const;
    // Title, symbol name, tint, custom colour (custom tints only), icon colour and `commandKey`,
    // joined by U+001F: the parts of a slot a person changes by hand.
    std::string smartFingerprint(std::string_view commandKey) const;

    friend bool operator==(const DuziAction&, const DuziAction&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziAction> {
    std::size_t operator()(const vorn::DuziAction& a) const noexcept
    {
        return vorn::duziHashOf(a.id, a.title, a.icon, a.iconColour, a.tint, a.tintCustom, a.kind, a.target,
                                a.keystroke, a.groupID, a.pastesText, a.smart, a.run);
    }
};
