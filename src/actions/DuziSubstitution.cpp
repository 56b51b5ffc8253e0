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
enum class Frame {
    command, subshell, commandSub, doubleQuote, singleQuote, ansiQuote, paramBrace, arithmetic, subscript, comment,
    hereDoc
};

bool isCommandFrame(Frame f) { return f == Frame::command || f == Frame::subshell || f == Frame::commandSub; }

bool endsWord(char c)
{
    switch (c) {
    case ' ': case '\t': case '\n': case ';': case '&': case '|': case '(': case ')': case '<': case '>':
        return true;
    default:
        return false;
    }
}

// A here-document announced by "<<" whose body starts after the end of the line.
struct HereDoc {
    std::string delimiter;
    bool stripTabs = false; // "<<-"
    bool quoted = false;    // any quoting in the end word makes the body literal
};

struct FrameState {
    explicit FrameState(Frame k, HereDoc d = {}) : kind(k), doc(std::move(d)) {}
    Frame kind;
    int depth = 0;         // open "(" inside an arithmetic expression
    HereDoc doc;           // for a here-document body
    bool lineStart = true; // a here-document line begins here
};

std::string sentence(std::string_view token, std::string_view place, std::string_view advice)
{
    return "This command has \u201c" + std::string(token) + "\u201d " + std::string(place) + std::string(advice);
}

std::string singleQuotesRefusal(std::string_view token)
{
    return sentence(token, "inside single quotes, where it can't be filled in. ",
                    "Use double quotes or no quotes around it.");
}

std::string quotedHereDocRefusal(std::string_view token)
{
    return sentence(token, "inside a here-document with a quoted end word, where it can't be filled in. ",
                    "Leave the end word unquoted.");
}

std::string arithmeticRefusal(std::string_view token)
{
    return sentence(token,
                    "inside an arithmetic expression or an array subscript, where a file name or the clipboard "
                    "could run as code. ",
                    "Use it outside the expression.");
}

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

class Filler {
public:
    Filler(std::string_view text, const std::vector<std::string>& files, std::string_view folder,
           std::string_view clipboard, bool uncertainFromStart)
        : text_(text), files_(files), folder_(folder), clipboard_(clipboard), uncertain_(uncertainFromStart)
    {
    }

    // The filled text, or a refusal.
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
                        top().lineStart = false;
                        continue;
                    }
                }
            }
            step();
        }
        return {out_, {}};
    }

    // Whether every quote and bracket that was opened was closed again, so that the lexer's view of
    // each place could be trusted. A comment or a here-document may run to the end of the text.
    bool trusted() const
    {
        if (uncertain_) return true; // nothing depended on the lexer's view
        if (stack_.size() == 1) return true;
        return stack_.size() == 2 && (stack_.back().kind == Frame::comment || stack_.back().kind == Frame::hereDoc);
    }

private:
    Frame frame() const { return stack_.back().kind; }
    FrameState& top() { return stack_.back(); }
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
        stack_.emplace_back(f);
        copy(count);
    }

    void pop(std::size_t count)
    {
        if (stack_.size() > 1) stack_.pop_back();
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
        const Frame f = frame();
        if (f == Frame::arithmetic || f == Frame::subscript) return arithmeticRefusal(p.token);
        if (uncertain_) {
            // The view of the place may be wrong: a variable reference is safe wherever it lands, and
            // quoted where a command word seems to stand so that no option of the shell splits it.
            out_ += isCommandFrame(f) ? "\"" + variableReference(p) + "\"" : variableReference(p);
            return std::nullopt;
        }
        switch (f) {
        case Frame::command:
        case Frame::subshell:
        case Frame::commandSub:
            out_ += quotedValue(p);
            return std::nullopt;
        case Frame::doubleQuote:
        case Frame::paramBrace:
            out_ += variableReference(p);
            return std::nullopt;
        case Frame::hereDoc:
            if (top().doc.quoted) return quotedHereDocRefusal(p.token);
            out_ += variableReference(p);
            return std::nullopt;
        case Frame::singleQuote:
        case Frame::ansiQuote:
            return singleQuotesRefusal(p.token);
        case Frame::arithmetic:
        case Frame::subscript:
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
        } else if (next == '[') {
            push(Frame::subscript, 2); // the old form of $(( ))
        } else {
            return false;
        }
        return true;
    }

    // A "[" right after a name opens a subscript, whose text zsh evaluates (as arithmetic for an
    // array). Where a bare name is only text (double quotes, a here-document), only "$name[" counts.
    bool opensSubscript(bool needsDollar) const
    {
        std::size_t k = i_;
        while (k > 0 && isNameCharacter(text_[k - 1])) --k;
        if (k == i_) return false;
        return !needsDollar || (k > 0 && text_[k - 1] == '$');
    }

    bool startsWord(std::string_view word) const
    {
        return text_.substr(i_, word.size()) == word
            && (i_ + word.size() == text_.size() || endsWord(text_[i_ + word.size()]));
    }

    // Reads the end word of a here-document that starts at i_ (after "<<" or "<<-"), without
    // consuming it: the lexer copies it as an ordinary word afterwards.
    void announceHereDoc(bool stripTabs)
    {
        std::size_t k = i_;
        while (k < text_.size() && (text_[k] == ' ' || text_[k] == '\t')) ++k;
        HereDoc doc;
        doc.stripTabs = stripTabs;
        char quote = 0;
        for (; k < text_.size(); ++k) {
            const char c = text_[k];
            if (quote) {
                if (c == quote) quote = 0;
                else doc.delimiter += c;
            } else if (c == '\'' || c == '"') {
                quote = c;
                doc.quoted = true;
            } else if (c == '\\') {
                doc.quoted = true;
                if (k + 1 < text_.size()) doc.delimiter += text_[++k];
            } else if (endsWord(c) || c == '$' || c == '`') {
                break;
            } else {
                doc.delimiter += c;
            }
        }
        const bool plainEnd = k == text_.size() || endsWord(text_[k]);
        if (quote || doc.delimiter.empty() || !plainEnd)
            uncertain_ = true; // an end word with expansions or an open quote: not followed here
        else
            pending_.push_back(std::move(doc));
    }

    // After the line feed that ends a command line, the announced bodies follow one by one.
    void startPendingHereDoc()
    {
        if (pending_.empty()) return;
        stack_.emplace_back(Frame::hereDoc, std::move(pending_.front()));
        pending_.erase(pending_.begin());
    }

    void stepCommand()
    {
        const char c = text_[i_];
        const bool wasWordStart = wordStart_;
        wordStart_ = false;
        switch (c) {
        case '\\':
            if (at(i_ + 1) == '\n' && !pending_.empty()) uncertain_ = true; // a continued here-document line
            copy(2);
            return;
        case '\'':
            push(Frame::singleQuote, 1);
            return;
        case '"':
            push(Frame::doubleQuote, 1);
            return;
        case '`':
            uncertain_ = true; // back quotes end at the next back quote, whatever quotes lie between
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
                const bool stripTabs = at(i_ + 2) == '-';
                copy(stripTabs ? 3 : 2);
                announceHereDoc(stripTabs);
            } else {
                copy(1);
            }
            wordStart_ = true;
            return;
        case '\n':
            copy(1);
            wordStart_ = true;
            startPendingHereDoc();
            return;
        case '[':
            if (opensSubscript(false)) {
                push(Frame::subscript, 1);
                return;
            }
            break;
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

    void stepHereDoc()
    {
        FrameState& doc = top();
        if (doc.lineStart) {
            doc.lineStart = false;
            const std::size_t end = std::min(text_.find('\n', i_), text_.size());
            std::string_view line = text_.substr(i_, end - i_);
            if (doc.doc.stripTabs)
                while (!line.empty() && line.front() == '\t') line.remove_prefix(1);
            if (line == doc.doc.delimiter) {
                pop(end - i_ + 1); // the end line and its line feed
                wordStart_ = true;
                startPendingHereDoc();
                return;
            }
        }
        const char c = text_[i_];
        if (c == '\n') {
            copy(1);
            top().lineStart = true;
        } else if (doc.doc.quoted) {
            copy(1);
        } else if (c == '\\') {
            if (at(i_ + 1) == '\n') uncertain_ = true; // a continued line: its end is not followed here
            copy(2);
        } else if (c == '`') {
            uncertain_ = true;
            copy(1);
        } else if (c == '$') {
            if (!dollar(false)) copy(1);
        } else if (c == '[' && opensSubscript(true)) {
            push(Frame::subscript, 1);
        } else {
            copy(1);
        }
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
        case Frame::hereDoc:
            stepHereDoc();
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
            else if (c == '[' && opensSubscript(true)) push(Frame::subscript, 1);
            else copy(1);
            return;
        case Frame::paramBrace:
            if (c == '\\') copy(2);
            else if (c == '}') pop(1);
            else if (c == '\'' || c == '"' || c == '`' || c == '{') { uncertain_ = true; copy(1); }
            else if (c == '$') { if (!dollar(false)) copy(1); }
            else if (c == '[' && opensSubscript(false)) push(Frame::subscript, 1);
            else copy(1);
            return;
        case Frame::arithmetic:
            if (c == '(') { ++top().depth; copy(1); }
            else if (c == ')' && top().depth > 0) { --top().depth; copy(1); }
            else if (c == ')' && at(i_ + 1) == ')') pop(2);
            else if (c == ')') { uncertain_ = true; copy(1); }
            else if (c == '"') push(Frame::doubleQuote, 1);
            else if (c == '\'') push(Frame::singleQuote, 1);
            else if (c == '`') { uncertain_ = true; copy(1); }
            else if (c == '$') { if (!dollar(false)) copy(1); }
            else copy(1);
            return;
        case Frame::subscript:
            if (c == '[') { ++top().depth; copy(1); }
            else if (c == ']' && top().depth > 0) { --top().depth; copy(1); }
            else if (c == ']') pop(1);
            else if (c == '\\') copy(2);
            else if (c == '"') push(Frame::doubleQuote, 1);
            else if (c == '\'') push(Frame::singleQuote, 1);
            else if (c == '`') { uncertain_ = true; copy(1); }
            else if (c == '$') { if (!dollar(false)) copy(1); }
            else copy(1);
            return;
        case Frame::comment:
            if (c == '\n') {
                pop(0); // the line feed itself ends the command line below
                stepCommand();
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
    std::vector<FrameState> stack_{FrameState(Frame::command)};
    std::vector<HereDoc> pending_;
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
