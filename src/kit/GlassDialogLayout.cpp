#include "kit/GlassDialogLayout.h"

#include "base/Graphemes.h"
#include "kit/KeepWordsTogether.h"

#include <algorithm>

namespace vorn {

namespace {

std::string trimmed(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
    std::size_t start = 0, end = text.size();
    while (start < end && isSpace(text[start])) ++start;
    while (end > start && isSpace(text[end - 1])) --end;
    return std::string(text.substr(start, end - start));
}

std::string iconFor(const DuziGlassDialog& dialog)
{
    if (dialog.symbol) return *dialog.symbol;
    if (dialog.text) return "pencil";
    if (dialog.cancelTitle && dialog.destructive) return "exclamationmark.triangle";
    if (dialog.cancelTitle) return "questionmark.circle";
    return "info.circle";
}

} // namespace

double confirmButtonWidth(const std::string& title)
{
    return std::max(7.0 * static_cast<double>(graphemeCount(title)) + 36, 104.0);
}

double cancelButtonWidth(const std::string& title)
{
    return std::max(7.0 * static_cast<double>(graphemeCount(title)) + 36, 92.0);
}

std::vector<std::string> dialogParagraphTexts(const std::string& message)
{
    std::vector<std::string> paragraphs;
    std::size_t start = 0;
    while (start <= message.size()) {
        const std::size_t gap = message.find("\n\n", start);
        const std::size_t end = gap == std::string::npos ? message.size() : gap;
        std::string piece = trimmed(std::string_view(message).substr(start, end - start));
        if (!piece.empty()) paragraphs.push_back(keepWordsTogether(piece, 12));
        if (gap == std::string::npos) break;
        start = gap + 2;
    }
    return paragraphs;
}

DialogParagraph dialogParagraph(const std::string& text)
{
    const std::size_t colon = text.find(':');
    // The colon must stand within 22 characters of the start and be followed by a space.
    if (colon != std::string::npos && graphemeCount(std::string_view(text).substr(0, colon)) <= 22
        && colon + 1 < text.size() && text[colon + 1] == ' ')
        return {text.substr(0, colon + 1), text.substr(colon + 1)};
    return {"", text};
}

GlassDialogLayout glassDialogLayout(const DuziGlassDialog& dialog)
{
    GlassDialogLayout layout;
    const bool field = dialog.text.has_value();
    layout.centred = field || dialog.compact;
    layout.width = field || dialog.compact ? 340 : 440;
    layout.icon = iconFor(dialog);
    for (const std::string& text : dialogParagraphTexts(dialog.message)) layout.paragraphs.push_back(dialogParagraph(text));
    layout.hasBody = !dialog.message.empty() || field;
    layout.confirmWidth = confirmButtonWidth(dialog.confirmTitle);
    if (dialog.cancelTitle) layout.cancelWidth = cancelButtonWidth(*dialog.cancelTitle);
    return layout;
}

} // namespace vorn
