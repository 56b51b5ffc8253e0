#include "settings/colour/ColourCodeModel.h"

#include "base/HexColour.h"

#include <algorithm>
#include <cctype>

namespace vorn {

namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

Rgba fromDigits(std::string_view six)
{
    std::string code = "#";
    for (char c : six) code.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return colourFromHex(code);
}

} // namespace

ColourCodeModel::ColourCodeModel(Binding<Rgba> colour, Later later, std::function<void(const std::string&)> copyText)
    : colour_(std::move(colour)), later_(std::move(later)), copyText_(std::move(copyText))
{
}

ColourCodeModel::~ColourCodeModel() { *alive_ = false; }

std::optional<Rgba> ColourCodeModel::parseCode(std::string_view text)
{
    if (text.size() > kMaximumText) return std::nullopt;
    std::string_view trimmed = text;
    while (!trimmed.empty() && isSpace(trimmed.front())) trimmed.remove_prefix(1);
    while (!trimmed.empty() && isSpace(trimmed.back())) trimmed.remove_suffix(1);
    if (!trimmed.empty() && trimmed.front() == '#') trimmed.remove_prefix(1);
    std::string digits(trimmed);
    if (digits.size() == 3) digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
    if (digits.size() == 6 && std::all_of(digits.begin(), digits.end(), isHex)) return fromDigits(digits);
    // A code inside running text: the first "#" followed by six hex digits (a seventh is ignored).
    for (std::size_t i = 0; i + 7 <= text.size(); ++i) {
        if (text[i] != '#') continue;
        const std::string_view six = text.substr(i + 1, 6);
        if (std::all_of(six.begin(), six.end(), isHex)) return fromDigits(six);
    }
    return std::nullopt;
}

std::string ColourCodeModel::code() const { return hexColour(colour_.get()); }

void ColourCodeModel::shown()
{
    text_ = code();
    seenCode_ = text_;
    wrong_ = false;
    changed();
}

void ColourCodeModel::textChanged(std::string text)
{
    text_ = std::move(text);
    if (const std::optional<Rgba> parsed = parseCode(text_); parsed && hexColour(*parsed) != code())
        colour_.set(*parsed);
    seenCode_ = code();
    wrong_ = false;
    changed();
}

void ColourCodeModel::commit()
{
    if (const std::optional<Rgba> parsed = parseCode(text_)) {
        if (hexColour(*parsed) != code()) colour_.set(*parsed);
        seenCode_ = code();
        wrong_ = false;
        text_ = hexColour(*parsed);
    } else {
        wrong_ = !text_.empty();
        if (text_.empty()) text_ = code();
    }
    changed();
}

void ColourCodeModel::colourChanged()
{
    const std::string now = code();
    if (now == seenCode_) return; // a redraw, not a change
    seenCode_ = now;
    if (const std::optional<Rgba> parsed = parseCode(text_); parsed && hexColour(*parsed) == now) return;
    text_ = now;
    wrong_ = false;
    changed();
}

void ColourCodeModel::copyCode()
{
    if (copyText_) copyText_(code());
    copied_ = true;
    changed();
    if (!later_) return;
    later_(kCopiedSeconds, [this, alive = std::weak_ptr<bool>(alive_)] {
        const auto token = alive.lock();
        if (!token || !*token) return;
        copied_ = false;
        changed();
    });
}

} // namespace vorn
