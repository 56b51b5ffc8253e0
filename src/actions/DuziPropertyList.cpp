#include "actions/DuziPropertyList.h"

#include "actions/DuziClipboardAnalysis.h"
#include "base/Utf8.h"

#include <cstdlib>
#include <utility>

namespace vorn {

namespace {

class Parser {
public:
    explicit Parser(std::string_view xml) : xml_(xml) {}

    std::optional<DuziPropertyList> document()
    {
        skipProlog();
        std::string name;
        bool selfClosing = false;
        if (!openTag(name, selfClosing) || name != "plist" || selfClosing) return std::nullopt;
        DuziPropertyList root;
        if (!valueInto(root, 1)) return std::nullopt;
        skipSpaceAndComments();
        if (!closeTag("plist")) return std::nullopt;
        skipSpaceAndComments();
        return at_ == xml_.size() ? std::optional(std::move(root)) : std::nullopt;
    }

private:
    void skipSpace()
    {
        while (at_ < xml_.size() && (xml_[at_] == ' ' || xml_[at_] == '\t' || xml_[at_] == '\n' || xml_[at_] == '\r'))
            ++at_;
    }

    bool skipPast(std::string_view end)
    {
        const std::size_t found = xml_.find(end, at_);
        if (found == std::string_view::npos) return false;
        at_ = found + end.size();
        return true;
    }

    void skipSpaceAndComments()
    {
        while (true) {
            skipSpace();
            if (xml_.substr(at_).starts_with("<!--")) {
                if (!skipPast("-->")) at_ = xml_.size();
                continue;
            }
            return;
        }
    }

    void skipProlog()
    {
        while (true) {
            skipSpaceAndComments();
            if (xml_.substr(at_).starts_with("<?")) {
                if (!skipPast("?>")) at_ = xml_.size();
            } else if (xml_.substr(at_).starts_with("<!DOCTYPE")) {
                if (!skipPast(">")) at_ = xml_.size();
            } else {
                return;
            }
        }
    }

    // "<name attributes>" or "<name/>".
    bool openTag(std::string& name, bool& selfClosing)
    {
        skipSpaceAndComments();
        if (at_ >= xml_.size() || xml_[at_] != '<' || at_ + 1 >= xml_.size() || xml_[at_ + 1] == '/') return false;
        const std::size_t end = xml_.find('>', at_);
        if (end == std::string_view::npos) return false;
        std::string_view inside = xml_.substr(at_ + 1, end - at_ - 1);
        selfClosing = !inside.empty() && inside.back() == '/';
        if (selfClosing) inside.remove_suffix(1);
        const std::size_t space = inside.find_first_of(" \t\r\n");
        name = std::string(inside.substr(0, space));
        at_ = end + 1;
        return !name.empty();
    }

    bool closeTag(std::string_view name)
    {
        skipSpaceAndComments();
        const std::string expected = "</" + std::string(name);
        if (!xml_.substr(at_).starts_with(expected)) return false;
        at_ += expected.size();
        skipSpace();
        if (at_ >= xml_.size() || xml_[at_] != '>') return false;
        ++at_;
        return true;
    }

    // Character data up to the next "<", entities decoded; CDATA sections taken as they are.
    bool characters(std::string& out)
    {
        while (at_ < xml_.size()) {
            if (xml_.substr(at_).starts_with("<![CDATA[")) {
                const std::size_t end = xml_.find("]]>", at_ + 9);
                if (end == std::string_view::npos) return false;
                out.append(xml_.substr(at_ + 9, end - at_ - 9));
                at_ = end + 3;
                continue;
            }
            const char c = xml_[at_];
            if (c == '<') return true;
            if (c != '&') {
                out += c;
                ++at_;
                continue;
            }
            const std::size_t semi = xml_.find(';', at_);
            if (semi == std::string_view::npos || semi - at_ > 12) return false;
            const std::string_view entity = xml_.substr(at_ + 1, semi - at_ - 1);
            at_ = semi + 1;
            if (entity == "lt") out += '<';
            else if (entity == "gt") out += '>';
            else if (entity == "amp") out += '&';
            else if (entity == "quot") out += '"';
            else if (entity == "apos") out += '\'';
            else if (entity.size() > 1 && entity[0] == '#') {
                const bool hex = entity[1] == 'x' || entity[1] == 'X';
                const std::string digits(entity.substr(hex ? 2 : 1));
                char* end = nullptr;
                const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
                if (digits.empty() || *end != '\0' || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                    return false;
                appendUtf8(out, static_cast<char32_t>(code));
            } else {
                return false;
            }
        }
        return false;
    }

    bool valueInto(DuziPropertyList& node, int depth)
    {
        if (depth > DuziPropertyList::deepest || ++values_ > DuziPropertyList::mostValues) return false;
        std::string name;
        bool selfClosing = false;
        if (!openTag(name, selfClosing)) return false;
        if (name == "dict") {
            node.type = DuziPropertyList::Type::dictionary;
            if (selfClosing) return true;
            while (true) {
                skipSpaceAndComments();
                if (xml_.substr(at_).starts_with("</")) return closeTag("dict");
                std::string keyName;
                bool keyClosed = false;
                if (!openTag(keyName, keyClosed) || keyName != "key") return false;
                std::string key;
                if (!keyClosed && (!characters(key) || !closeTag("key"))) return false;
                DuziPropertyList child;
                if (!valueInto(child, depth + 1)) return false;
                node.entries.push_back({std::move(key), std::move(child)});
            }
        }
        if (name == "array") {
            node.type = DuziPropertyList::Type::array;
            if (selfClosing) return true;
            while (true) {
                skipSpaceAndComments();
                if (xml_.substr(at_).starts_with("</")) return closeTag("array");
                DuziPropertyList child;
                if (!valueInto(child, depth + 1)) return false;
                node.items.push_back(std::move(child));
            }
        }
        if (name == "true" || name == "false") {
            node.type = DuziPropertyList::Type::other;
            return selfClosing || closeTag(name);
        }
        if (name == "string" || name == "integer" || name == "real" || name == "date" || name == "data") {
            node.type = name == "string" ? DuziPropertyList::Type::string : DuziPropertyList::Type::other;
            if (selfClosing) return true;
            std::string text;
            if (!characters(text) || !closeTag(name)) return false;
            if (node.type == DuziPropertyList::Type::string) node.text = std::move(text);
            return true;
        }
        return false;
    }

    std::string_view xml_;
    std::size_t at_ = 0;
    std::size_t values_ = 0;
};

} // namespace

std::optional<DuziPropertyList> DuziPropertyList::parse(std::string_view xml)
{
    if (xml.size() > largestText) return std::nullopt;
    return Parser(xml).document();
}

std::optional<DuziPropertyList> DuziPropertyList::read(const std::string& path)
{
    const auto text = DuziActionEngine::readSmallText(path);
    if (!text) return std::nullopt;
    return parse(*text);
}

const DuziPropertyList* DuziPropertyList::value(std::string_view key) const
{
    if (type != Type::dictionary) return nullptr;
    for (const auto& [name, child] : entries)
        if (name == key) return &child;
    return nullptr;
}

} // namespace vorn
