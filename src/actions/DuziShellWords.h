#pragma once
// A small shell tokenizer for the clipboard analysis: it splits a text into commands, each a list of
// words, honouring quotes and backslashes. It does not expand anything: "$", the back quote and "="
// are ordinary characters here, and "&&" or "||" simply give empty commands, which are dropped.

#include <string>
#include <string_view>
#include <vector>

namespace vorn::DuziActionEngine {

using ShellCommand = std::vector<std::string>;

// Words end at a space or a tab; commands end at ";", "|", "&", a line feed, "(" or ")".
std::vector<ShellCommand> shellCommands(std::string_view text);

} // namespace vorn::DuziActionEngine
