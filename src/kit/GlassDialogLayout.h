#pragma once
// How a glass dialog lays itself out: width and alignment, the icon, the paragraphs of its message
// (with an optional bold label before a colon), and the widths of its buttons. All lengths are
// settings-content units.

#include "kit/DuziGlassDialog.h"

#include <string>
#include <vector>

namespace vorn {

struct DialogParagraph {
    std::string label; // up to and including the colon; drawn semibold in the ink; may be empty
    std::string rest;  // drawn in the soft ink (from the space after the colon on)
    friend bool operator==(const DialogParagraph&, const DialogParagraph&) = default;
};

struct GlassDialogLayout {
    bool centred = false; // a text field or compact: header, message and buttons centred
    double width = 440;
    std::string icon;
    std::vector<DialogParagraph> paragraphs;
    bool hasBody = false; // message or field
    double fieldWidth = 210;
    double confirmWidth = 104;
    std::optional<double> cancelWidth;
};

GlassDialogLayout glassDialogLayout(const DuziGlassDialog& dialog);

// "\n\n" separates paragraphs; each is trimmed, empty ones dropped, and its last words kept together.
std::vector<std::string> dialogParagraphTexts(const std::string& message);
DialogParagraph dialogParagraph(const std::string& text);

double confirmButtonWidth(const std::string& title); // max(7 × characters + 36, 104)
double cancelButtonWidth(const std::string& title);  // max(7 × characters + 36, 92)

} // namespace vorn
