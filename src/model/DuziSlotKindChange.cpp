#include "model/DuziSlotKindChange.h"

#include "model/DuziPathNames.h"

namespace vorn {

namespace {

bool keepsTarget(DuziActionKind kind)
{
    switch (kind) {
    case DuziActionKind::app:
    case DuziActionKind::file:
    case DuziActionKind::link:
    case DuziActionKind::text:
    case DuziActionKind::empty: return true;
    case DuziActionKind::keystroke:
    case DuziActionKind::run:
    case DuziActionKind::group:
    case DuziActionKind::cleanKeyboard:
    case DuziActionKind::lockScreen: return false;
    }
    return false;
}

DuziIcon defaultIcon(DuziActionKind kind) { return DuziIcon::symbol(std::string(defaultIconSymbol(kind))); }

} // namespace

void changeKind(DuziAction& slot, DuziActionKind kind)
{
    const DuziActionKind old = slot.kind;
    if (kind == old) return;
    if (kind == DuziActionKind::empty) {
        slot = DuziAction::empty();
        return;
    }

    const bool hadDefaultIcon = slot.icon.symbolName() == std::string(defaultIconSymbol(old));
    const bool hadTargetIcon = !slot.target.empty() && slot.icon.sourcePath() == slot.target;
    if (old == DuziActionKind::app || old == DuziActionKind::file) {
        const std::string derived = pathNameWithoutExtension(slot.target);
        if (!derived.empty() && derived == slot.title) slot.title.clear();
    }
    if (hadTargetIcon) slot.icon = defaultIcon(kind);
    if (!keepsTarget(kind)) slot.target.clear();
    slot.kind = kind;
    if (kind == DuziActionKind::run) {
        if (!slot.run) slot.run = DuziRunSpec{DuziRunSpec::Engine::shortcut, "", DuziRunSpec::Context::none,
                                              DuziRunSpec::Show::background, true};
    } else {
        slot.run.reset();
    }
    if (hadDefaultIcon) slot.icon = defaultIcon(kind);
}

} // namespace vorn
