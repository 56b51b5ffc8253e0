#pragma once
// Filling the placeholders "{folder}", "{files}", "{file}" and "{clipboard}" into a zsh command.
//
// A value is put in a form that fits where the placeholder stands, so that no file name or clipboard
// text can ever change the command's own syntax:
//  - outside quotes it becomes a single-quoted word ("{files}": one word per file);
//  - inside double quotes, a parameter expansion "${...}" or a here-document it becomes a reference
//    to its environment variable ("${VORN_FILE}" and so on), whose value zsh never parses;
//  - inside single quotes, $'...' or a here-document with a quoted end word it cannot be filled in,
//    and the command is refused with a sentence saying why;
//  - inside an arithmetic expression ("$(( ))", "(( ))", "$[ ]") or an array subscript zsh would
//    evaluate the value as code, so the command is refused;
//  - in a comment, or right after "\" or "$", it is left as written.
// Where the text holds a construct whose quoting is not followed here (back quotes, a case
// statement, an unbalanced quote), every later placeholder becomes a variable reference, the form
// that is safe in any place. What the command itself does with the value (eval, "sh -c", arithmetic)
// is its own business.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct DuziSubstitution {
    std::optional<std::string> text; // the command with its placeholders filled in
    std::string refusal;             // why the command cannot be filled in, when `text` is empty

    friend bool operator==(const DuziSubstitution&, const DuziSubstitution&) = default;
};

namespace DuziActionEngine {

// The value in zsh single quotes: each "'" becomes '\'' and the empty value becomes ''.
std::string shellQuoted(std::string_view value);

// One pass from left to right; replaced text is never scanned again.
DuziSubstitution substitutePlaceholders(std::string_view text, const std::vector<std::string>& files,
                                        std::string_view folder, std::string_view clipboard);

} // namespace DuziActionEngine
} // namespace vorn
