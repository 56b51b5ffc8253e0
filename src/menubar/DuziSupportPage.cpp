/*
 * Reads what the running system says about itself and builds the support page's link from it.
 * DuziOsRelease::current loads the text and passes it to parse, which keeps the fields it knows
 * and filters the two words meant for the link. supportPageURL then appends the values without
 * percent-encoding them. That relies on the version and build being checked there and on parse
 * having limited id and versionId, so a DuziOsRelease filled in another way must keep to the same
 * characters.
 */
#include "menubar/DuziSupportPage.h"

#include <charconv>
#include <fstream>

namespace vorn {

namespace {

#ifndef VORN_SUPPORT_ADDRESS
#define VORN_SUPPORT_ADDRESS ""
#endif
constexpr std::size_t kMostOsReleaseBytes = 64 * 1024;

bool onlyDigitsAndStops(const std::string& text)
{
    if (text.empty()) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || c == '.')) return false;
    return true;
}

int leadingNumber(std::string_view text)
{
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Reading stops at the first character that is not a digit, so "04" gives 4 and "12-rc" gives
    // 12. Text without a leading number, a number too large for int and a negative one all give 0.
    return result.ec == std::errc() && value >= 0 ? value : 0;
}

// The value of KEY=value, unquoted ("…" or '…'); a value whose quote does not close is refused.
std::optional<std::string> unquoted(std::string_view value)
{
    if (value.empty()) return std::string();
    const char first = value.front();
    if (first != '"' && first != '\'') return std::string(value);
    if (value.size() < 2 || value.back() != first) return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        // Inside double quotes a backslash is dropped and the next character taken as it is, so
        // "a\"b" gives a"b. The size test keeps the closing quote from being taken as that next
        // character; in single quotes a backslash is ordinary text.
        if (value[i] == '\\' && first == '"' && i + 2 < value.size()) ++i;
        out += value[i];
    }
    return out;
}

// An os-release word that can go into an address as it is.
std::string plainWord(const std::string& text)
{
    if (text.empty() || text.size() > 64) return {};
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-')) return {};
    return text;
}

} // namespace

std::optional<std::string> supportAddress()
{
    const std::string_view address = VORN_SUPPORT_ADDRESS;
    if (!address.starts_with("https://") || address.size() <= 8) return std::nullopt;
    return std::string(address);
}

std::string supportPageURL(std::string_view base, const std::optional<std::string>& shortVersion,
                           const std::optional<std::string>& build, const DuziOsRelease& system)
{
    std::string address(base);
    std::string query;
    const auto add = [&query](std::string_view key, const std::string& value) {
        query += (query.empty() ? "?" : "&") + std::string(key) + "=" + value;
    };
    if (shortVersion && onlyDigitsAndStops(*shortVersion)) {
        add("v", *shortVersion);
        // Nested under the version: a build number is left out when the version is missing or
        // refused.
        if (build && onlyDigitsAndStops(*build)) add("b", *build);
    }
    if (!system.id.empty()) add("os", system.id);
    if (!system.versionId.empty()) add("osv", system.versionId);
    // A base that already has a query must be extended, not given a second "?": "?v=1.2" becomes
    // "&v=1.2".
    if (!query.empty() && address.find('?') != std::string::npos) query[0] = '&';
    return address + query;
}

DuziOsRelease DuziOsRelease::parse(std::string_view text)
{
    DuziOsRelease release;
    if (text.size() > kMostOsReleaseBytes) text = text.substr(0, kMostOsReleaseBytes);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The rest is moved on before any continue below, so a skipped line cannot be read again.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, equals);
        const std::optional<std::string> value = unquoted(line.substr(equals + 1));
        if (!value) continue;
        if (key == "PRETTY_NAME") {
            release.prettyName = *value;
        } else if (key == "ID") {
            release.id = plainWord(*value);
        } else if (key == "VERSION_ID") {
            release.versionId = plainWord(*value);
            // The numbers come from the raw value, so they can be set even when plainWord has
            // refused versionId.
            const std::size_t dot = value->find('.');
            release.version.major = leadingNumber(*value);
            release.version.minor = dot == std::string::npos ? 0 : leadingNumber(std::string_view(*value).substr(dot + 1));
        }
    }
    if (release.prettyName.empty()) release.prettyName = "Linux";
    return release;
}

DuziOsRelease DuziOsRelease::current()
{
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream file(path);
        // The first file that opens is used, whatever it holds; the second is tried only when the
        // first cannot be opened.
        if (!file) continue;
        std::string text(kMostOsReleaseBytes, '\0');
        file.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(file.gcount()));
        return parse(text);
    }
    return parse("");
}

} // namespace vorn
