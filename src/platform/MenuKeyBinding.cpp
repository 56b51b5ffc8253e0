#include "platform/MenuKeyBinding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace vorn {

namespace {

constexpr std::size_t longestBinding = 256;

std::string loweredBinding(std::string_view text)
{
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trimmedBinding(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Key names of X keysyms and Qt for the punctuation a menu shortcut uses.
constexpr std::array<std::pair<std::string_view, char>, 14> keyNames{{
    {"comma", ','}, {"period", '.'}, {"minus", '-'}, {"equal", '='}, {"bracketleft", '['},
    {"bracketright", ']'}, {"slash", '/'}, {"backslash", '\\'}, {"grave", '`'}, {"quoteleft", '`'},
    {"apostrophe", '\''}, {"quoteright", '\''}, {"semicolon", ';'}, {"space", ' '},
}};

enum Modifier : std::int64_t { shift = 1, alt = 2, control = 4, noCommand = 8 };

// The mask bit of a modifier name, none when the word is no modifier. Super and Meta give the command
// key: the value 0 here clears noCommand below.
std::optional<std::int64_t> modifierOf(std::string_view word)
{
    const std::string name = loweredBinding(word);
    if (name == "shift") return shift;
    if (name == "alt" || name == "mod1" || name == "option") return alt;
    if (name == "control" || name == "ctrl" || name == "primary" || name == "ctl") return control;
    if (name == "super" || name == "meta" || name == "mod4" || name == "hyper") return 0;
    return std::nullopt;
}

std::string keyOf(std::string_view word)
{
    if (word.size() == 1) return std::string(word);
    const std::string name = loweredBinding(word);
    for (const auto& [keyName, c] : keyNames)
        if (name == keyName) return std::string(1, c);
    return std::string(word);
}

} // namespace

std::optional<MenuKeyBinding> parseMenuKeyBinding(std::string_view text)
{
    if (text.size() > longestBinding) return std::nullopt;
    // "mnemonic;path;accelerator": only the accelerator is a shortcut; a mnemonic alone is none.
    std::string_view binding = text;
    if (const std::size_t semicolon = text.rfind(';'); semicolon != std::string_view::npos)
        binding = text.substr(semicolon + 1);
    binding = trimmedBinding(binding);
    if (binding.empty()) return std::nullopt;

    std::int64_t mask = 0;
    bool super = false;
    std::string_view key;
    if (binding.front() == '<') {
        // GTK: "<Control><Shift>c".
        while (!binding.empty() && binding.front() == '<') {
            const std::size_t close = binding.find('>');
            if (close == std::string_view::npos) return std::nullopt;
            const auto modifier = modifierOf(binding.substr(1, close - 1));
            if (!modifier) return std::nullopt;
            if (*modifier == 0) super = true;
            mask |= *modifier;
            binding.remove_prefix(close + 1);
        }
        key = trimmedBinding(binding);
    } else {
        // Qt: "Ctrl+Shift+C"; a plus sign as the key itself is written "Ctrl++".
        std::vector<std::string_view> words;
        std::size_t start = 0;
        while (start < binding.size()) {
            std::size_t plus = binding.find('+', start);
            if (plus == start) plus = binding.find('+', start + 1); // "+" standing alone is a key
            if (plus == std::string_view::npos) plus = binding.size();
            words.push_back(binding.substr(start, plus - start));
            start = plus + 1;
        }
        if (words.empty()) return std::nullopt;
        key = words.back();
        words.pop_back();
        for (const auto word : words) {
            const auto modifier = modifierOf(trimmedBinding(word));
            if (!modifier) return std::nullopt;
            if (*modifier == 0) super = true;
            mask |= *modifier;
        }
    }
    if (key.empty()) return std::nullopt;
    if (!super) mask |= noCommand;
    return MenuKeyBinding{keyOf(key), mask};
}

} // namespace vorn
