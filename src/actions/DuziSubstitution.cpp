#include "actions/DuziSubstitution.h"

#include <array>

namespace vorn::DuziActionEngine {

std::string shellQuoted(std::string_view value)
{
    std::string out = "'";
    for (char c : value) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += '\'';
    return out;
}

namespace {

struct Placeholder {
    std::string_view token;
    std::string_view variable;
};

// Tried in this order at every "{".
constexpr std::array<Placeholder, 4> kPlaceholders{{
    {"{folder}", "VORN_FOLDER"},
    {"{files}", "VORN_FILES"},
    {"{file}", "VORN_FILE"},
    {"{clipboard}", "VORN_CLIPBOARD"},
}};

// Where the lexer stands. The command frames are the places where zsh reads words of a command:
// the top level, a subshell "( )" and a command substitution "$( )".
enum class Frame { command, subshell, commandSub, doubleQuote, singleQuote, ansiQuote, paramBrace, arithmetic, comment };

bool endsWord(char c)
{
    switch (c) {
    case ' ': case '\t': case '\n': case ';': case '&': case '|': case '(': case ')': case '<': case '>':
        return true;
    default:
        return false;
    }
}

std::string singleQuotesRefusal(std::string_view token)
{
    return "This command has \u201c" + std::string(token)
        + "\u201d inside single quotes, where it can't be filled in. Use double quotes or no quotes around it.";
}

std::string arithmeticRefusal(std::string_view token)
{
    return "This command has \u201c" + std::string(token)
        + "\u201d inside an arithmetic expression, where a file name or the clipboard could run as code. "
          "Use it outside the expression.";
}

class Filler {
public:
    Filler(std::string_view text, const std::vector<std::string>& files, std::string_view folder,
           std::string_view clipboard, bool uncertainFromStart)
        : text_(text), files_(files), folder_(folder), clipboard_(clipboard), uncertain_(uncertainFromStart)
    {
    }

    // The filled text, or a refusal. `balanced` tells afterwards whether every quote and bracket
    // that was opened was closed again, i.e. whether the lexer's view can be trusted.
    DuziSubstitution run()
    {
        while (i_ < text_.size()) {
            if (text_[i_] == '{') {
                if (const Placeholder* p = placeholderAt(i_)) {
                    const bool literal = i_ > 0 && (text_[i_ - 1] == '\\' || text_[i_ - 1] == '$');
                    if (!literal && frame() != Frame::comment) {
                        if (auto refusal = fill(*p)) return {std::nullopt, *refusal};
                        i_ += p->token.size();
                        wordStart_ = false;
                        continue;
                    }
                }
            }
            step();
        }
        return {out_, {}};
    }

    bool trusted() const
    {
        if (uncertain_) return true; // nothing depended on the lexer's view
        return stack_.size() == 1 || (stack_.size() == 2 && stack_.back() == Frame::comment);
    }

private:
    Frame frame() const { return stack_.back(); }
    char at(std::size_t k) const { return k < text_.size() ? text_[k] : '\0'; }

    const Placeholder* placeholderAt(std::size_t k) const
    {
        for (const auto& p : kPlaceholders)
            if (text_.substr(k, p.token.size()) == p.token) return &p;
        return nullptr;
    }

    void copy(std::size_t count)
    {
        count = std::min(count, text_.size() - i_);
        out_.append(text_.substr(i_, count));
        i_ += count;
    }

    void push(Frame f, std::size_t count)
    {
        stack_.push_back(f);
        depth_.push_back(0);
        copy(count);
    }

    void pop(std::size_t count)
    {
        if (stack_.size() > 1) {
            stack_.pop_back();
            depth_.pop_back();
        }
        copy(count);
    }

    std::string variableReference(const Placeholder& p) const { return "${" + std::string(p.variable) + "}"; }

    std::string quotedValue(const Placeholder& p) const
    {
        if (p.variable == "VORN_FOLDER") return shellQuoted(folder_);
        if (p.variable == "VORN_CLIPBOARD") return shellQuoted(clipboard_);
        if (p.variable == "VORN_FILE") return shellQuoted(files_.empty() ? std::string_view{} : files_.front());
        std::string all;
        for (const auto& f : files_) {
            if (!all.empty()) all += ' ';
            all += shellQuoted(f);
        }
        return all;
    }

    // Appends the placeholder's replacement; a refusal when it cannot be filled in here.
    std::optional<std::string> fill(const Placeholder& p)
    {
        if (uncertain_) {
            out_ += variableReference(p);
            return std::nullopt;
        }
        switch (frame()) {
        case Frame::command:
        case Frame::subshell:
        case Frame::commandSub:
            out_ += quotedValue(p);
            return std::nullopt;
        case Frame::doubleQuote:
        case Frame::paramBrace:
            out_ += variableReference(p);
            return std::nullopt;
        case Frame::singleQuote:
        case Frame::ansiQuote:
            return singleQuotesRefusal(p.token);
        case Frame::arithmetic:
            return arithmeticRefusal(p.token);
        case Frame::comment:
            break;
        }
        out_ += p.token;
        return std::nullopt;
    }

    // "$" followed by what opens an expansion; false when the "$" is plain.
    bool dollar(bool ansiAllowed)
    {
        const char next = at(i_ + 1);
        if (next == '\'' && ansiAllowed) {
            push(Frame::ansiQuote, 2);
        } else if (next == '(' && at(i_ + 2) == '(') {
            push(Frame::arithmetic, 3);
        } else if (next == '(') {
            push(Frame::commandSub, 2);
            wordStart_ = true;
        } else if (next == '{') {
            push(Frame::paramBrace, 2);
        } else {
            return false;
        }
        return true;
    }

    bool startsWord(std::string_view word) const
    {
        return text_.substr(i_, word.size()) == word
            && (i_ + word.size() == text_.size() || endsWord(text_[i_ + word.size()]));
    }

    void stepCommand()
    {
        const char c = text_[i_];
        const bool wasWordStart = wordStart_;
        wordStart_ = false;
        switch (c) {
        case '\\':
            copy(2);
            return;
        case '\'':
            push(Frame::singleQuote, 1);
            return;
        case '"':
            push(Frame::doubleQuote, 1);
            return;
        case '`':
            uncertain_ = true;
            copy(1);
            return;
        case '$':
            if (!dollar(true)) copy(1);
            return;
        case '(':
            if (wasWordStart && at(i_ + 1) == '(') {
                push(Frame::arithmetic, 2);
            } else {
                push(Frame::subshell, 1);
                wordStart_ = true;
            }
            return;
        case ')':
            if (frame() == Frame::subshell || frame() == Frame::commandSub)
                pop(1);
            else
                copy(1);
            wordStart_ = true;
            return;
        case '#':
            if (wasWordStart && i_ > 0 && text_[i_ - 1] == '(') {
                uncertain_ = true; // a glob flag such as "(#i)", not a comment
                copy(1);
            } else if (wasWordStart) {
                push(Frame::comment, 1);
            } else {
                copy(1);
            }
            return;
        case '<':
            if (at(i_ + 1) == '<' && at(i_ + 2) == '<') {
                copy(3); // a here-string is an ordinary word
            } else if (at(i_ + 1) == '<') {
                uncertain_ = true; // a here-document: its body is not followed here
                copy(2);
            } else {
                copy(1);
            }
            wordStart_ = true;
            return;
        default:
            break;
        }
        if (wasWordStart && (startsWord("case") || startsWord("select"))) {
            uncertain_ = true; // patterns such as "a)" close no bracket
            copy(1);
            return;
        }
        wordStart_ = endsWord(c);
        copy(1);
    }

    void step()
    {
        const char c = text_[i_];
        switch (frame()) {
        case Frame::command:
        case Frame::subshell:
        case Frame::commandSub:
            stepCommand();
            return;
        case Frame::singleQuote:
            if (c == '\'') pop(1); else copy(1);
            return;
        case Frame::ansiQuote:
            if (c == '\\') copy(2);
            else if (c == '\'') pop(1);
            else copy(1);
            return;
        case Frame::doubleQuote:
            if (c == '\\') copy(2);
            else if (c == '"') pop(1);
            else if (c == '`') { uncertain_ = true; copy(1); }
            else if (c == '$') { if (!dollar(false)) copy(1); }
            else copy(1);
            return;
        case Frame::paramBrace:
            if (c == '\\') copy(2);
            else if (c == '}') pop(1);
            else if (c == '\'' || c == '"' || c == '`' || c == '{') { uncertain_ = true; copy(1); }
            else if (c == '$') { if (!dollar(false)) copy(1); }
            else copy(1);
            return;
        case Frame::arithmetic:
            if (c == '(') { ++depth_.back(); copy(1); }
            else if (c == ')' && depth_.back() > 0) { --depth_.back(); copy(1); }
            else if (c == ')' && at(i_ + 1) == ')') pop(2);
            else if (c == ')') { uncertain_ = true; copy(1); }
            else if (c == '"') push(Frame::doubleQuote, 1);
            else if (c == '\'') push(Frame::singleQuote, 1);
            else if (c == '`') { uncertain_ = true; copy(1); }
            else if (c == '$') { if (!dollar(false)) copy(1); }
            else copy(1);
            return;
        case Frame::comment:
            if (c == '\n') {
                pop(1);
                wordStart_ = true;
            } else {
                copy(1);
            }
            return;
        }
    }

    std::string_view text_;
    const std::vector<std::string>& files_;
    std::string_view folder_;
    std::string_view clipboard_;
    bool uncertain_;
    bool wordStart_ = true;
    std::size_t i_ = 0;
    std::vector<Frame> stack_{Frame::command};
    std::vector<int> depth_{0};
    std::string out_;
};

} // namespace

DuziSubstitution substitutePlaceholders(std::string_view text, const std::vector<std::string>& files,
                                        std::string_view folder, std::string_view clipboard)
{
    Filler filler(text, files, folder, clipboard, false);
    DuziSubstitution result = filler.run();
    if (!result.text || filler.trusted()) return result;
    // An unclosed quote or bracket means the view of where each placeholder stands may be wrong;
    // fall back to variable references throughout, which are safe wherever they land.
    return Filler(text, files, folder, clipboard, true).run();
}

} // namespace vorn::DuziActionEngine
