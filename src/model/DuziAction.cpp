#include "model/DuziAction.h"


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
        case DuziRunSpec::Engine::quickAction: return "File manager action: " + run->summary();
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
    case DuziActionKind::lockScreen: return "Locks the screen, as Super+L does";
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



} // namespace vorn
