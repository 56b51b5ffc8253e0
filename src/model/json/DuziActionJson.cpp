#include "model/json/DuziActionJson.h"

#include "model/json/DuziIconJson.h"
#include "model/json/DuziJsonFields.h"
#include "model/json/DuziKeystrokeJson.h"
#include "model/json/DuziRunSpecJson.h"
#include "model/json/DuziSmartCommandJson.h"

namespace vorn {

namespace {

// The run spec a run slot without one is written with: an empty shortcut, already reviewed, so the
// slot asks the user to choose what it runs rather than to confirm it.
DuziRunSpec defaultWrittenRunSpec()
{
    return DuziRunSpec{DuziRunSpec::Engine::shortcut, "", DuziRunSpec::Context::none,
                       DuziRunSpec::Show::background, true};
}

void writeKindAndTarget(Json& json, std::string_view kind, std::string_view target,
                        const std::optional<DuziKeystroke>& keystroke)
{
    json["kind"] = std::string(kind);
    json["target"] = std::string(target);
    if (keystroke) json["keystroke"] = toJson(*keystroke);
}

// Stored slots keep older forms that reading brings up to date; at most one applies.
void applyReadRewrites(DuziAction& slot)
{
    switch (slot.kind) {
    case DuziActionKind::cleanKeyboard:
        if (slot.icon.symbolName() == "keyboard") slot.icon = DuziIcon::symbol("vorn.zarariruz");
        break;
    case DuziActionKind::keystroke:
        if (slot.target == DuziAction::lockScreenMarker && slot.keystroke == DuziAction::lockScreenKeystroke) {
            slot.kind = DuziActionKind::lockScreen;
            slot.target.clear();
            slot.keystroke.reset();
        }
        break;
    case DuziActionKind::link:
        if (std::string_view(slot.target).starts_with(DuziRunSpec::carrierScheme)) {
            if (auto spec = runSpecFromCarrier(slot.target)) {
                slot.kind = DuziActionKind::run;
                slot.target.clear();
                slot.run = std::move(*spec);
            }
        }
        break;
    default: break;
    }
}

} // namespace

Json toJson(const DuziAction& value)
{
    Json json = Json::object();
    json["id"] = value.id.toString();
    json["title"] = value.title;
    json["icon"] = toJson(value.icon);
    if (value.iconColour) json["iconColour"] = std::string(duziCaseName(*value.iconColour));
    json["tint"] = std::string(duziCaseName(value.tint));
    json["tintCustom"] = value.tintCustom;
    switch (value.kind) {
    case DuziActionKind::lockScreen:
        writeKindAndTarget(json, "keystroke", DuziAction::lockScreenMarker, DuziAction::lockScreenKeystroke);
        break;
    case DuziActionKind::run: {
        const auto carrier = carrierAddress(value.run.value_or(defaultWrittenRunSpec()));
        if (carrier)
            writeKindAndTarget(json, "link", *carrier, value.keystroke);
        else
            writeKindAndTarget(json, "empty", value.target, value.keystroke);
        break;
    }
    default: writeKindAndTarget(json, duziCaseName(value.kind), value.target, value.keystroke); break;
    }
    if (value.groupID) json["groupID"] = value.groupID->toString();
    json["pastesText"] = value.pastesText;
    if (value.smart) json["smart"] = toJson(*value.smart);
    return json;
}
template <>
Decoded<DuziAction> fromJson<DuziAction>(const Json& json)
{
    using namespace duzi_json;
    if (!json.is_object()) return DecodeError{"a slot must be an object, found " + std::string(jsonTypeName(json))};
    DuziAction slot;

    auto id = uuidIfPresent(json, "id");
    if (!id) return id.error();
    slot.id = id->value_or(Uuid::random());

    auto title = textOr(json, "title", "", kTitleBytes);
    if (!title) return title.error();
    slot.title = std::move(*title);

    auto icon = recordIfPresent<DuziIcon>(json, "icon");
    if (!icon) return icon.error();
    if (*icon) slot.icon = std::move(**icon);

    auto iconColour = caseNamedIfPresent<DuziIconColour>(json, "iconColour");
    if (!iconColour) return iconColour.error();
    slot.iconColour = *iconColour;

    auto tint = caseNamedOr(json, "tint", DuziTint::white);
    if (!tint) return tint.error();
    slot.tint = *tint;

    auto tintCustom = textOr(json, "tintCustom", std::string(DuziAction::defaultTintCustom), kShortTextBytes);
    if (!tintCustom) return tintCustom.error();
    slot.tintCustom = std::move(*tintCustom);

    auto kind = caseNamedOr(json, "kind", DuziActionKind::empty);
    if (!kind) return kind.error();
    slot.kind = *kind;

    auto target = textOr(json, "target", "", kLongTextBytes);
    if (!target) return target.error();
    slot.target = std::move(*target);

    auto keystroke = recordIfPresent<DuziKeystroke>(json, "keystroke");
    if (!keystroke) return keystroke.error();
    slot.keystroke = *keystroke;

    auto groupID = uuidIfPresent(json, "groupID");
    if (!groupID) return groupID.error();
    slot.groupID = *groupID;

    auto pastesText = flagOr(json, "pastesText", false);
    if (!pastesText) return pastesText.error();
    slot.pastesText = *pastesText;

    auto smart = recordIfPresent<DuziSmartCommand>(json, "smart");
    if (!smart) return smart.error();
    slot.smart = std::move(*smart);

    applyReadRewrites(slot);
    return slot;
}
} // namespace vorn
