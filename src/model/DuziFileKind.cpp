#include "model/DuziFileKind.h"

#include "model/DuziBrand.h"

#include "base/Json.h"
#include "model/DuziImportChecks.h"

#include <algorithm>

namespace vorn::DuziFileImport {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

FileKind sniffFile(std::string_view bytes)
{
    using Case = DuziFileKind::Case;
    if (std::all_of(bytes.begin(), bytes.end(), blank)) return {Case::empty, {}};
    auto parsed = parseJson(bytes);
    if (parsed) {
        const Json& top = *parsed;
        if (top.is_object()) {
            const auto format = top.find("format");
            if (format != top.end() && format->is_string() && format->get_ref<const std::string&>() == "vorn.setup")
                return {Case::setup, {}};
            const auto profile = top.find("profile");
            const auto apps = top.find("apps");
            const auto groups = top.find("groups");
            if (profile != top.end() && profile->is_object() && apps != top.end() && apps->is_array() &&
                groups == top.end())
                return {Case::appDuzi, {}};
            if (groups != top.end() && groups->is_array()) return {Case::bareConfiguration, {}};
            std::vector<std::string> keys;
            for (const auto& [key, value] : top.items()) keys.push_back(key);
            std::sort(keys.begin(), keys.end());
            keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
            if (keys.size() > 8) keys.resize(8);
            return {Case::otherJSON, std::move(keys)};
        }
        return {Case::jsonNotObject, {}};
    }
    std::string description = parsed.error().message;
    std::transform(description.begin(), description.end(), description.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The reader says "unexpected end of input" when the text stops inside a value (and "expected end
    // of input" when text follows a finished value, which is not a cut), and "missing
    // closing quote" when it stops inside a text.
    if (description.find("unexpected end of input") != std::string::npos || description.find("end of file") != std::string::npos ||
        description.find("missing closing quote") != std::string::npos ||
        description.find("unterminated") != std::string::npos)
        return {Case::cutOff, {}};
    if (!description.empty()) return {Case::notJSON, {}};
    const auto first = std::find_if_not(bytes.begin(), bytes.end(), blank);
    const auto last = std::find_if_not(bytes.rbegin(), bytes.rend(), blank);
    if ((*first == '{' || *first == '[') && *last != '}' && *last != ']') return {Case::cutOff, {}};
    return {Case::notJSON, {}};
}

std::optional<std::string> sniffMessage(const FileKind& kind, bool setupExpected)
{
    using Case = DuziFileKind::Case;
    switch (kind.kind) {
    case Case::appDuzi:
        if (!setupExpected) return std::nullopt;
        // The rings page carries the brand as its title in the window.
        return "That file is a single app ring, not a whole setup. Add it under " + DuziBrand::name
               + ", Apps, Import instead. Nothing was changed.";
    case Case::setup:
    case Case::bareConfiguration:
        if (setupExpected) return std::nullopt;
        return std::string("That file is a whole Vorn setup, not a single app ring. Open it under General, Your "
                           "setup, Import instead. Nothing was changed.");
    case Case::otherJSON: {
        std::string list;
        for (std::size_t i = 0; i < kind.keys.size() && i < 4; ++i)
            list += (i ? ", " : "") + std::string("\u201C") + quotedFileKey(kind.keys[i]) + "\u201D";
        return "That file is JSON, but not one Vorn made (it starts with " + list + "). Nothing was changed.";
    }
    case Case::jsonNotObject: return std::string("That file is JSON, but not a Vorn export. Nothing was changed.");
    case Case::cutOff:
        return std::string("That file looks cut off: it ends before the JSON is finished. Export it again, or ask "
                           "for the whole file. Nothing was changed.");
    case Case::notJSON:
        return std::string("That is not a JSON file, so it cannot be a Vorn export. Nothing was changed.");
    case Case::empty: return std::string("That file is empty. Nothing was changed.");
    }
    return std::nullopt;
}

} // namespace vorn::DuziFileImport
