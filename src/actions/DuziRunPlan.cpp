/*
 * Holds two fixed tables, the preset commands and the keyword rules for icons, and answers
 * questions about them. On the preset side, a command text is compared with exact strings, so the
 * literals in different functions must stay in step. On the icon side, a title is lower-cased and
 * split into words by decoding UTF-8, then the matching rules and the words themselves become
 * library searches, and the first hit not yet in use wins. Both tables are built on first use and
 * do not change afterwards.
 */
#include "actions/DuziRunPlan.h"

#include "actions/DuziCommandEnvironment.h"
#include "actions/DuziTerminalFinder.h"
#include "model/DuziText.h"

#include <algorithm>
#include <filesystem>

namespace vorn::DuziRunPlan {

const std::vector<Preset>& presets()
{
    using Show = DuziRunSpec::Show;
    // The returned reference stays valid until the program ends. Changing a command text here
    // stops matchesPreset from recognising runs that still hold the old one.
    static const std::vector<Preset> list{
        {"Terminal here", "lc.square-terminal", ":", Show::terminal},
        {"iTerm here", "lc.square-terminal", ":", Show::iterm},
        {"Warp here", "lc.square-terminal", ":", Show::warp},
        {"Claude Code here", "lc.sparkles", "claude", Show::terminal},
        {"VS Code here", "lc.code-xml", "code {folder}", Show::background},
        {"Cursor here", "lc.braces", "cursor {folder}", Show::background},
        // Copied by the program itself (DuziActionEngine::isCopyPathCommand): no clipboard tool needed.
        {"Copy path", "lc.copy", "printf %s \"${VORN_FILES:-$VORN_FOLDER}\"", Show::background},
    };
    return list;
}

bool offered(const Preset& preset, const DuziEnvironment& environment, const std::vector<std::string>& entryFolders)
{
    // Applies to every preset, editors included; the checks below only narrow the answer further.
    if (!DuziActionEngine::offersShow(preset.show, environment)) return false;
    // The editors open from their own programs; offered only where one is installed.
    for (const char* editor : {"code", "cursor"}) {
        // An editor is recognised by its command text, so "code {folder}" must be spelled here as
        // in presets(), or the installation checks are skipped and the preset is offered.
        if (preset.command != std::string(editor) + " {folder}") continue;
        const auto path = environment.find("PATH");
        // The default path stands in only when PATH is unset; a PATH that is set but empty is
        // passed on as it is.
        return DuziActionEngine::findExecutable(editor, path == environment.end() ? DuziActionEngine::defaultSearchPath
                                                                                  : std::string_view(path->second))
            .has_value()
            && std::ranges::any_of(entryFolders, [&](const std::string& folder) {
                   // With the error_code overload a folder that cannot be read counts as having no
                   // entry instead of throwing. An empty folder list means the editor is not
                   // offered.
                   std::error_code ignored;
                   return std::filesystem::exists(folder + "/" + editor + ".desktop", ignored);
               });
    }
    return true;
}

bool copiesPaths(std::string_view trimmedCommand)
{
    // Must equal the command of the "Copy path" preset character for character, or that preset is
    // no longer recognised here.
    constexpr std::string_view current = "printf %s \"${VORN_FILES:-$VORN_FOLDER}\"";
    return trimmedCommand == current || trimmedCommand == std::string(current) + " | pbcopy";
}

std::string copiedPaths(const std::vector<std::string>& files, std::string_view folder)
{
    if (files.empty()) return std::string(folder);
    std::string joined;
    for (const auto& file : files) {
        // The separator goes before a path, not after it, so the text has no trailing line feed:
        // "/a" and "/b" give "/a", a line feed, "/b".
        if (!joined.empty()) joined += '\n';
        joined += file;
    }
    return joined;
}

const std::vector<SymbolRule>& symbolRules()
{
    // The order is a priority: symbolCandidates puts the hits of earlier rules first, so "Claude
    // Code" lists icons for "sparkles" before those for "code". Keywords must be lower case,
    // because they are compared with a lower-cased title.
    static const std::vector<SymbolRule> rules{
        {{"claude", "gpt", "chatgpt", "copilot", "assistant", "prompt", "ask"}, {"sparkles", "wand"}},
        {{"vscode", "visual studio", "vs code", "cursor", "xcode", "editor", "code", "vim", "sublime"}, {"code", "braces"}},
        {{"terminal", "iterm", "warp", "shell", "zsh", "bash", "console", "command", "cli"}, {"terminal"}},
        {{"git", "github", "gitlab", "commit", "branch", "repo", "repository"}, {"git", "branch"}},
        {{"copy", "path", "clipboard", "duplicate"}, {"copy", "clipboard"}},
        {{"zip", "unzip", "compress", "archive", "package"}, {"archive", "package"}},
        {{"image", "photo", "picture", "resize", "convert", "png", "jpg", "jpeg", "screenshot"}, {"image", "camera"}},
        {{"pdf", "document", "doc", "text", "note", "notes", "markdown", "write"}, {"file-text", "file"}},
        {{"mail", "email", "send", "share", "message", "airdrop"}, {"send", "mail"}},
        {{"download"}, {"download"}},
        {{"upload"}, {"upload"}},
        {{"trash", "delete", "remove", "clean", "empty"}, {"trash", "scissors"}},
        {{"play", "run", "start", "launch", "build"}, {"play"}},
        {{"lock", "secure", "encrypt", "password"}, {"lock"}},
        {{"music", "audio", "sound"}, {"music", "volume"}},
        {{"video", "movie", "record"}, {"video"}},
        {{"settings", "config", "preferences", "options"}, {"settings", "wrench"}},
        {{"search", "find"}, {"search"}},
        {{"new", "create", "add", "make"}, {"plus", "file"}},
        {{"open", "reveal", "show", "folder", "finder", "here"}, {"folder"}},
    };
    return rules;
}

// Command text, show and context must all agree with the same preset; a preset's text run in
// another place does not match.
bool matchesPreset(DuziRunSpec::Engine engine, std::string_view text, DuziRunSpec::Context context,
                   DuziRunSpec::Show show)
{
    if (engine != DuziRunSpec::Engine::command) return false;
    const std::string_view trimmed = duzi_text::trimmed(text, true);
    const bool usesFinder = context == DuziRunSpec::Context::finder;
    return std::any_of(presets().begin(), presets().end(), [&](const Preset& preset) {
        return preset.command == trimmed && preset.show == show
            && DuziActionEngine::usesFinderInput(preset.command) == usesFinder;
    });
}

namespace {

// Decodes one UTF-8 character at `i` (an ill-formed byte counts as one character of its own).
char32_t decodeAt(std::string_view text, std::size_t& i)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the length; a stray continuation byte falls through to
    // 1.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (i + length > text.size()) length = 1;
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            length = 1;
            c = lead;
            break;
        }
        // Each following byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9,
        // "é".
        c = (c << 6) | (next & 0x3F);
    }
    i += length;
    return c;
}

// Letters and digits: ASCII exactly, and every character beyond ASCII that is not punctuation,
// a symbol or a space of the common blocks, which is what titles hold.
bool isWordCharacter(char32_t c)
{
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Of this block only the ordinal signs, the superscript digits and the micro sign count as
    // word characters.
    if (c <= 0xBF) return c == 0xAA || c == 0xB2 || c == 0xB3 || c == 0xB5 || c == 0xB9 || c == 0xBA;
    if (c == 0xD7 || c == 0xF7) return false;
    if (c >= 0x2000 && c <= 0x2BFF) return false; // punctuation, symbols, arrows, shapes
    if (c >= 0x3000 && c <= 0x303F) return false; // CJK punctuation
    if (c >= 0xFE00 && c <= 0xFE6F) return false;
    if (c >= 0xFF00 && c <= 0xFF0F) return false;
    if (c >= 0x1F000) return false;               // emoji and pictographs
    return true;
}

bool contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

void appendFound(std::vector<std::string>& result, const DuziIconLibrarySearch& search, const std::string& term,
                 std::size_t take)
{
    if (!search) return;
    const std::vector<std::string> found = search(term);
    // The limit counts hits looked at, not hits added, so a duplicate uses up one of the places.
    for (std::size_t i = 0; i < found.size() && i < take; ++i)
        if (!contains(result, found[i])) result.push_back(found[i]);
}

// Counts characters rather than bytes, so that length limits treat accented letters fairly: "für"
// is 3, though it takes 4 bytes.
std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        decodeAt(text, i);
        ++count;
    }
    return count;
}

} // namespace

std::vector<std::string> titleWords(std::string_view title)
{
    const std::string lower = duzi_text::lowerCased(title);
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i < lower.size();) {
        const std::size_t start = i;
        const char32_t c = decodeAt(lower, i);
        if (isWordCharacter(c)) {
            // Copies the original bytes of the character, so the word stays UTF-8.
            word.append(lower, start, i - start);
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::vector<std::string> symbolCandidates(std::string_view title, const DuziIconLibrarySearch& search)
{
    const std::vector<std::string> words = titleWords(title);
    const std::string lower = duzi_text::lowerCased(title);
    std::vector<std::string> result;
    for (const SymbolRule& rule : symbolRules()) {
        const bool matches = std::any_of(rule.keywords.begin(), rule.keywords.end(), [&](const std::string& keyword) {
            // A keyword with a space can never equal a single word, so it is looked for in the
            // whole title.
            if (keyword.find(' ') != std::string::npos) return lower.find(keyword) != std::string::npos;
            return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
                // Only keywords of five or more characters match as a prefix: "image" accepts
                // "images", while "play" does not accept "playlist".
                return word == keyword || (characterCount(keyword) >= 5 && word.starts_with(keyword));
            });
        });
        if (!matches) continue;
        for (const std::string& term : rule.searchTerms) appendFound(result, search, term, 5);
    }
    for (const std::string& word : words)
        if (characterCount(word) > 3) appendFound(result, search, word, 3);
    // Keeps the result from ever being empty, even without a search function.
    if (!contains(result, "lc.zap")) result.emplace_back("lc.zap");
    return result;
}

std::string suggestedSymbol(std::string_view title, const std::set<std::string>& used,
                            const DuziIconLibrarySearch& search)
{
    for (const std::string& candidate : symbolCandidates(title, search))
        if (!used.contains(candidate)) return candidate;
    // Reached when all candidates are taken; the fallback may then repeat an icon already in use.
    return "lc.zap";
}

} // namespace vorn::DuziRunPlan
