#include "diagnostics/DuziLogFormat.h"

#include <cstdio>
#include <ctime>

namespace vorn {

namespace {

// A byte that can continue a file name next to the home path: letters, digits, the usual name
// punctuation and any byte of a multi-byte UTF-8 sequence.
bool continuesName(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
        || c == '_' || c == '-' || c == '~' || c >= 0x80;
}

std::string_view withoutTrailingSlashes(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

} // namespace

std::string formatLogStamp(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto sinceEpoch = time.time_since_epoch();
    auto secs = duration_cast<seconds>(sinceEpoch);
    auto millis = duration_cast<milliseconds>(sinceEpoch - secs).count();
    if (millis < 0) { // before 1970: keep the fraction positive
        secs -= seconds(1);
        millis += 1000;
    }
    const std::time_t whole = static_cast<std::time_t>(secs.count());
    std::tm parts{};
    gmtime_r(&whole, &parts);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(millis));
    return buffer;
}

std::string abbreviateHomeFolder(std::string_view text, std::string_view home)
{
    home = withoutTrailingSlashes(home);
    if (home.empty() || home == "/")
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t at = text.find(home, from);
        if (at == std::string_view::npos)
            break;
        const std::size_t end = at + home.size();
        const bool startsPath = at == 0
            || (!continuesName(static_cast<unsigned char>(text[at - 1])) && text[at - 1] != '/');
        const bool endsComponent
            = end == text.size() || !continuesName(static_cast<unsigned char>(text[end]));
        if (startsPath && endsComponent) {
            out.append(text.substr(from, at - from));
            out.push_back('~');
            from = end;
        } else {
            out.append(text.substr(from, at + 1 - from));
            from = at + 1;
        }
    }
    out.append(text.substr(from));
    return out;
}

std::string flattenLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r')
            out.push_back(' ');
        else if (c == '\n')
            out.append(" \u23CE ");
        else
            out.push_back(c);
    }
    return out;
}

std::string formatLogLine(std::chrono::system_clock::time_point time, std::string_view level,
                          std::string_view message, std::string_view home)
{
    std::string line = formatLogStamp(time);
    line.append(" [").append(level).append("] ");
    line.append(flattenLineBreaks(abbreviateHomeFolder(message, home)));
    line.push_back('\n');
    return line;
}

std::string formatFatalLine(std::chrono::system_clock::time_point time, std::string_view level,
                            std::string_view message, std::string_view home)
{
    std::string line = formatLogStamp(time);
    line.append(" [").append(level).append("] ");
    line.append(abbreviateHomeFolder(message, home));
    line.push_back('\n');
    return line;
}

} // namespace vorn
