/*
 * Turns clipboard text into local file paths in two stages. copiedFiles checks the target, the
 * size and NUL bytes, cuts the text into lines and hands each remaining one to localPathOfUri,
 * which decodes it. The two outcomes without a path differ: a URI that lies elsewhere is skipped,
 * while one flagged invalid makes copiedFiles drop the whole list.
 */
#include "actions/DuziCopiedFileList.h"

#include "base/HexDigit.h"
#include "model/DuziText.h"

namespace vorn::DuziActionEngine {

namespace {

// The prefix must already be in lower case, since only the text is lowered before the comparison.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && duzi_text::lowerCased(text.substr(0, prefix.size())) == prefix;
}

// The views point into text and live no longer than it. Text ending in a line break yields a last
// empty line, and empty text yields one empty line.
std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> found;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        found.push_back(line);
        start = end + 1;
    }
    return found;
}

} // namespace

std::optional<std::string> localPathOfUri(std::string_view uri, bool& invalid)
{
    invalid = false;
    if (!startsWithNoCase(uri, "file://")) return std::nullopt;
    std::string_view rest = uri.substr(7);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string host = duzi_text::lowerCased(rest.substr(0, slash));
    if (!host.empty() && host != "localhost") return std::nullopt;
    rest.remove_prefix(slash);
    // A query or fragment has no place in a file URI.
    if (rest.find_first_of("?#") != std::string_view::npos) {
        invalid = true;
        return std::nullopt;
    }
    std::string path;
    path.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path.push_back(rest[i]);
            continue;
        }
        // "%41" gives 4 * 16 + 1 = 65, the letter A. An escape cut off by the end of the text
        // gives -1 and is refused, as is "%00".
        const int high = i + 2 < rest.size() ? hexDigitValue(rest[i + 1]) : -1;
        const int low = i + 2 < rest.size() ? hexDigitValue(rest[i + 2]) : -1;
        if (high < 0 || low < 0 || (high == 0 && low == 0)) {
            invalid = true;
            return std::nullopt;
        }
        path.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    if (path.size() > longestCopiedPath || path.find('\0') != std::string::npos) {
        invalid = true;
        return std::nullopt;
    }
    // Paths have no trailing "/", except the root itself.
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::optional<std::vector<std::string>> copiedFiles(std::string_view target, std::string_view text)
{
    const bool gnome = target == gnomeCopiedFilesTarget;
    if (!gnome && target != uriListTarget) return std::nullopt;
    if (text.size() > largestCopiedList || text.find('\0') != std::string_view::npos) return std::nullopt;
    std::vector<std::string_view> items = lines(text);
    if (gnome) {
        if (items.empty() || (items.front() != "copy" && items.front() != "cut")) return std::nullopt;
        items.erase(items.begin());
    }
    std::vector<std::string> files;
    for (std::string_view item : items) {
        item = duzi_text::trimmed(item, false);
        if (item.empty() || (!gnome && item.front() == '#')) continue;
        bool invalid = false;
        auto path = localPathOfUri(item, invalid);
        if (invalid) return std::nullopt;
        if (!path) continue;
        // Checked before adding, so exactly mostCopiedFiles paths pass and one more refuses the
        // list; comments and URIs that lie elsewhere do not count.
        if (files.size() == mostCopiedFiles) return std::nullopt;
        files.push_back(std::move(*path));
    }
    return files;
}

} // namespace vorn::DuziActionEngine
