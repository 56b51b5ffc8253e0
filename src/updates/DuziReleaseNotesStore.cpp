#include "updates/DuziReleaseNotesStore.h"

#include "base/Json.h"
#include "updates/DuziVersionOrder.h"

#include <utf8proc.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace vorn {

namespace {

// Shipped notes are small; a file beyond this is not notes.
constexpr std::uintmax_t maximumFileBytes = 1 << 20;

bool isBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

bool firstIsNumeric(const std::string& text)
{
    if (text.empty()) return false;
    utf8proc_int32_t cp = 0;
    if (utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), text.size(), &cp) <= 0) return false;
    const auto category = utf8proc_category(cp);
    return category == UTF8PROC_CATEGORY_ND || category == UTF8PROC_CATEGORY_NL || category == UTF8PROC_CATEGORY_NO;
}

bool isDictionaryOfStrings(const Json& value)
{
    if (!value.is_object()) return false;
    return std::all_of(value.begin(), value.end(), [](const Json& field) { return field.is_string(); });
}

std::optional<double> parseDate(const std::string& text)
{
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The shortest decimal form that reads back to the same double, always with a fractional part.
std::string formatDate(double seconds)
{
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    std::string text = error == std::errc{} ? std::string(buffer, end) : std::to_string(seconds);
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

} // namespace

DuziReleaseNotesStore::DuziReleaseNotesStore(Defaults& defaults, std::filesystem::path notesFolder, std::string runningVersion)
    : defaults_(defaults), notesFolder_(std::move(notesFolder)), runningVersion_(std::move(runningVersion))
{
}

std::optional<std::string> DuziReleaseNotesStore::bundleText(const std::string& version) const
{
    if (version.empty() || version.find('/') != std::string::npos || version == "." || version == "..") return std::nullopt;
    const std::filesystem::path file = notesFolder_ / (version + ".md");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || std::filesystem::file_size(file, error) > maximumFileBytes)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream contents;
    contents << in.rdbuf();
    std::string text = contents.str();
    if (isBlank(text)) return std::nullopt;
    // Must read as UTF-8.
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    for (utf8proc_ssize_t at = 0; at < static_cast<utf8proc_ssize_t>(text.size());) {
        utf8proc_int32_t cp = 0;
        const utf8proc_ssize_t n = utf8proc_iterate(bytes + at, text.size() - at, &cp);
        if (n <= 0) return std::nullopt;
        at += n;
    }
    return text;
}

std::optional<Json> DuziReleaseNotesStore::document() const
{
    const std::optional<Json> stored = defaults_.rawValue(defaultsKey);
    if (!stored || !stored->is_object()) return std::nullopt;
    for (const Json& entry : *stored)
        if (!isDictionaryOfStrings(entry)) return std::nullopt;
    return stored;
}

std::optional<DuziReleaseNotesStore::Notes> DuziReleaseNotesStore::notes(const std::string& version) const
{
    if (version.empty()) return std::nullopt;
    if (std::optional<std::string> text = bundleText(version)) {
        const std::optional<Notes> stored = storedNotes(version);
        return Notes{std::move(*text), "markdown", stored ? stored->date : std::nullopt};
    }
    return storedNotes(version);
}

std::optional<DuziReleaseNotesStore::Notes> DuziReleaseNotesStore::storedNotes(const std::string& version) const
{
    if (version.empty()) return std::nullopt;
    const std::optional<Json> doc = document();
    if (!doc || !doc->contains(version)) return std::nullopt;
    const Json& entry = (*doc)[version];
    if (!entry.contains("text") || entry["text"].get<std::string>().empty()) return std::nullopt;
    Notes notes{entry["text"].get<std::string>(), entry.contains("format") ? entry["format"].get<std::string>() : "html", std::nullopt};
    if (entry.contains("date")) notes.date = parseDate(entry["date"].get<std::string>());
    return notes;
}

std::optional<DuziReleaseNotesStore::Notes> DuziReleaseNotesStore::combinedNotes(const std::string& version,
                                                                                 const std::optional<std::string>& since) const
{
    std::optional<Notes> current = notes(version);
    if (!current) return std::nullopt;
    if (!since || since->empty()) return current;
    for (const std::string& v : versions()) {
        if (compareVersionsNumerically(v, *since) <= 0 || compareVersionsNumerically(v, version) >= 0) continue;
        if (std::optional<std::string> text = bundleText(v)) current->text += "\n\n" + *text;
    }
    return current;
}

std::vector<std::string> DuziReleaseNotesStore::versions() const
{
    std::set<std::string> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(notesFolder_, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() != ".md") continue;
        const std::string name = path.stem().string();
        if (firstIsNumeric(name)) found.insert(name);
    }
    if (const std::optional<Json> doc = document())
        for (const auto& [key, value] : doc->items())
            if (firstIsNumeric(key)) found.insert(key);
    found.insert(runningVersion_);
    std::vector<std::string> sorted(found.begin(), found.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::string& a, const std::string& b) { return compareVersionsNumerically(a, b) > 0; });
    return sorted;
}

bool DuziReleaseNotesStore::store(const std::string& text, const std::string& format, std::optional<double> date,
                                  const std::string& version)
{
    std::optional<Json> doc = document();
    if (!doc) {
        // Notes someone else wrote that we cannot read are kept aside, never dropped.
        if (defaults_.contains(defaultsKey) && !defaults_.copyToUnreadable(defaultsKey)) return false;
        doc = Json::object();
    }
    Json entry = {{"text", text}, {"format", format}};
    if (date) entry["date"] = formatDate(*date);
    (*doc)[version] = std::move(entry);
    if (doc->size() > maximumEntries) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : doc->items()) keys.push_back(key);
        std::stable_sort(keys.begin(), keys.end(),
                         [](const std::string& a, const std::string& b) { return compareVersionsNumerically(a, b) < 0; });
        doc->erase(keys.front());
    }
    return defaults_.setRawValue(defaultsKey, *doc);
}

} // namespace vorn
