#include "input/DuziRatchetOutcome.h"

#include "input/DuziMouseButton.h"

namespace vorn {

std::string DuziRatchetOutcome::description() const
{
    switch (kind) {
    case Kind::standard: return "recognised standard button " + std::to_string(button.value_or(0));
    case Kind::device:
        return "recognised hid page=" + std::to_string(device.usagePage) + " usage=" + std::to_string(device.usage);
    case Kind::blocked: return "blocked by permissions";
    case Kind::notExposed: return "timed out, nothing received";
    case Kind::notBindable:
        if (button && *button != DuziMouseButton::left) return DuziMouseButton::name(*button) + " (not bindable)";
        return "left button (not bindable)";
    }
    return {};
}

DuziRatchetOutcome::Label DuziRatchetOutcome::buttonLabel(std::int64_t other, std::int64_t count) const
{
    if (kind == Kind::standard && button == other) return {std::nullopt, 0};
    Label result;
    switch (kind) {
    case Kind::standard: result.label = DuziMouseButton::name(button.value_or(0)); break;
    case Kind::device: result.label = hidButtonName(device.usagePage, device.usage); break;
    case Kind::notBindable: result.label = DuziMouseButton::name(button.value_or(DuziMouseButton::left)); break;
    case Kind::blocked:
    case Kind::notExposed: break;
    }
    result.verdict = (count < 2 || kind == Kind::blocked || kind == Kind::notExposed) ? 2 : 1;
    return result;
}

} // namespace vorn
