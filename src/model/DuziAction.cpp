#include "model/DuziAction.h"

#include "model/DuziJsonFields.h"

namespace vorn {
namespace {

// The last component of a path, as file names are shown: trailing slashes do not count, and a path
// of slashes alone is "/".
std::string lastPathComponent(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    if (path == "/") return "/";
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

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
    if (keystroke) json["keystroke"] = keystroke->toJson();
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
            if (auto spec = DuziRunSpec::fromCarrier(slot.target)) {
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

DuziAction DuziAction::empty()
{
    DuziAction slot;
    slot.id = Uuid::random();
    return slot;
}

std::string DuziAction::subtitle(const std::function<std::optional<std::string>(const Uuid&)>& ringName) const
{
    switch (kind) {
    case DuziActionKind::empty: return "No action";
    case DuziActionKind::app: return target.empty() ? "Choose an app" : lastPathComponent(target);
    case DuziActionKind::file: return target.empty() ? "Choose a file" : lastPathComponent(target);
    case DuziActionKind::link: return target.empty() ? "Add a link" : target;
    case DuziActionKind::keystroke: return keystroke ? keystroke->displayString() : "Record a shortcut";
    case DuziActionKind::run: {
        if (!run) return "Choose what it runs";
        switch (run->engine) {
        case DuziRunSpec::Engine::shortcut: return "Shortcut: " + run->summary();
        case DuziRunSpec::Engine::quickAction: return "Quick Action: " + run->summary();
        case DuziRunSpec::Engine::command: return "Command: " + run->summary();
        }
        return run->summary();
    }
    case DuziActionKind::text: return target.empty() ? "Add some text" : target;
    case DuziActionKind::group: {
        if (groupID && ringName)
            if (auto name = ringName(*groupID)) return "Opens " + *name;
        return "Choose a group";
    }
    case DuziActionKind::cleanKeyboard: return "Locks the keyboard until you unlock it";
    case DuziActionKind::lockScreen: return "Locks the screen, as \u2303\u2318Q does";
    }
    return {};
}

std::string DuziAction::smartFingerprint(std::string_view commandKey) const
{
    constexpr char separator = '\x1F';
    std::string print = title;
    print += separator;
    print += icon.symbolName().value_or("");
    print += separator;
    print += duziCaseName(tint);
    print += separator;
    if (tint == DuziTint::custom) print += tintCustom;
    print += separator;
    if (iconColour) print += duziCaseName(*iconColour);
    print += separator;
    print += commandKey;
    return print;
}

unsigned DuziAction::smartState() const
{
    if (!smart) return 3;
    if (smart->origin == DuziSmartOrigin::manual) return 2;
    if (!smart->baseline) return 1;
    return *smart->baseline == smartFingerprint(smart->descriptor.availabilityKey()) ? 0 : 1;
}

Json DuziAction::toJson() const
{
    Json json = Json::object();
    json["id"] = id.toString();
    json["title"] = title;
    json["icon"] = icon.toJson();
    if (iconColour) json["iconColour"] = std::string(duziCaseName(*iconColour));
    json["tint"] = std::string(duziCaseName(tint));
    json["tintCustom"] = tintCustom;
    switch (kind) {
    case DuziActionKind::lockScreen:
        writeKindAndTarget(json, "keystroke", lockScreenMarker, lockScreenKeystroke);
        break;
    case DuziActionKind::run: {
        const auto carrier = run.value_or(defaultWrittenRunSpec()).carrierAddress();
        if (carrier)
            writeKindAndTarget(json, "link", *carrier, keystroke);
        else
            writeKindAndTarget(json, "empty", target, keystroke);
        break;
    }
    default: writeKindAndTarget(json, duziCaseName(kind), target, keystroke); break;
    }
    if (groupID) json["groupID"] = groupID->toString();
    json["pastesText"] = pastesText;
    if (smart) json["smart"] = smart->toJson();
    return json;
}

Decoded<DuziAction> DuziAction::fromJson(const Json& json)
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

    auto tintCustom = textOr(json, "tintCustom", std::string(defaultTintCustom), kShortTextBytes);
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
