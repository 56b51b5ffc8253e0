// The one line format of the log file: "<stamp> [<level>] <message>\n".
// Pure text functions, shared by the queued writer and the crash paths.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace vorn {

// ISO 8601 in UTC with milliseconds, e.g. 2026-03-01T14:05:09.123Z.
std::string formatLogStamp(std::chrono::system_clock::time_point time);

// Shows the home folder as "~", but only where it stands as a whole path: "/home/bob/x" and
// "/home/bob: gone" are rewritten, "/home/bobby" and "/srv/home/bob" are not. An empty home
// or "/" rewrites nothing (every path would turn into "~").
std::string abbreviateHomeFolder(std::string_view text, std::string_view home);

// Keeps an entry on one line: CR becomes a blank, LF becomes " \u23CE ".
std::string flattenLineBreaks(std::string_view text);

// A queued entry: home folder abbreviated, line breaks flattened, ends in a line feed.
std::string formatLogLine(std::chrono::system_clock::time_point time, std::string_view level,
                          std::string_view message, std::string_view home);

// A line written from a crash path: home folder abbreviated, line breaks kept (the stack follows
// on indented lines), ends in a line feed.
std::string formatFatalLine(std::chrono::system_clock::time_point time, std::string_view level,
                            std::string_view message, std::string_view home);

} // namespace vorn
