/*
 * Splits a command text in one pass over its characters, with the open quote and a pending
 * backslash as the only lexer state; words collect into a command, and commands into the result.
 */
#include "actions/DuziShellWords.h"

namespace vorn::DuziActionEngine {

std::vector<ShellCommand> shellCommands(std::string_view text)
{
    std::vector<ShellCommand> commands;
    ShellCommand current;
    std::string word;
    bool wordStarted = false; // so that an empty quoted word counts
    bool escape = false;
    char quote = 0;

    const auto endWord = [&] {
        if (wordStarted) current.push_back(word);
        word.clear();
        wordStarted = false;
    };
    const auto endCommand = [&] {
        endWord();
        // Skipping empty commands is what makes "a && b" give two commands, not three.
        if (!current.empty()) commands.push_back(std::move(current));
        current.clear();
    };

    for (char c : text) {
        if (escape) {
            word += c;
            escape = false;
        } else if (quote) {
            if (c == quote)
                quote = 0;
            else if (quote == '"' && c == '\\')
                escape = true;
            else
                word += c;
        } else if (c == '\\') {
            escape = true;
            wordStarted = true;
        } else if (c == '\'' || c == '"') {
            quote = c;
            wordStarted = true;
        } else if (c == ' ' || c == '\t') {
            endWord();
        } else if (c == ';' || c == '|' || c == '&' || c == '\n' || c == '(' || c == ')') {
            endCommand();
        } else {
            word += c;
            wordStarted = true;
        }
    }
    // Ends the last command, which needs no separator; an unclosed quote simply ends with the
    // text.
    endCommand();
    return commands;
}

} // namespace vorn::DuziActionEngine
