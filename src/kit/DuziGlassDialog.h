#pragma once
// A dialog drawn as glass inside the settings window: a confirmation, a text entry or a note. Pages
// build it field by field and hand it to the prompt center. Confirming closes the dialog before
// onConfirm runs (with the field's text, or "" without a field); cancelling runs onCancel first.

#include "base/Uuid.h"

#include <functional>
#include <optional>
#include <string>

namespace vorn {

struct DuziGlassDialog {
    Uuid id = Uuid::random();
    std::string title;
    std::string message; // paragraphs separated by a blank line
    std::optional<std::string> text; // a single-line field with this initial text
    std::string confirmTitle = "OK";
    std::optional<std::string> cancelTitle;
    bool destructive = false;
    std::optional<std::string> symbol;
    bool compact = false;
    std::function<void(const std::string&)> onConfirm;
    std::function<void()> onCancel;
};

} // namespace vorn
