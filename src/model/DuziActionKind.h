#pragma once
// What a slot does. Stored by case name.

#include "model/DuziCaseNames.h"

#include <string_view>

namespace vorn {

enum class DuziActionKind { empty, app, file, link, keystroke, run, text, group, cleanKeyboard, lockScreen };

template <>
struct DuziCaseNames<DuziActionKind> {
    static constexpr std::array<std::string_view, 10> names{
        "empty", "app", "file", "link", "keystroke", "run", "text", "group", "cleanKeyboard", "lockScreen"};
};

// The kind's name in pickers and lists.
std::string_view title(DuziActionKind kind);
// The symbol a slot of this kind shows until the user picks an icon.
std::string_view defaultIconSymbol(DuziActionKind kind);
// The symbol that stands for the kind in pickers.
std::string_view pickerSymbol(DuziActionKind kind);

} // namespace vorn
