#include "updates/DuziParsedNotes.h"

#include "updates/DuziHtmlToText.h"

#include <utf8proc.h>

#include <algorithm>
#include <string_view>
#include <utility>

namespace vorn {

namespace {

std::string trimSpacesAndTabs(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string lowercased(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// One pass, so a heading made of thousands of markers costs no more than its length.
void removeAll(std::string& text, std::string_view what)
{
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, what.size(), what) == 0) {
            at += what.size();
            continue;
        }
        kept += text[at++];
    }
    text = std::move(kept);
}

// Lines split at every line separator: LF, CR, VT, FF, NEL, LS and PS. CR LF counts as one break
// (notes from Windows tools must not gain an empty line between every two lines).
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = text[i];
        std::size_t width = 0;
        if (c == '\n' || c == '\v' || c == '\f') width = 1;
        else if (c == '\r') width = (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) width = 2;
        else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80
                 && (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9))
            width = 3;
        if (width == 0) {
            current.push_back(text[i]);
            continue;
        }
        lines.push_back(std::move(current));
        current.clear();
        i += width - 1;
    }
    lines.push_back(std::move(current));
    return lines;
}

// Whether every character of `text` has a numeric value (digits of every script, numerals, fractions).
bool allNumeric(const std::string& text)
{
    if (text.empty()) return false;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t at = 0;
    while (at < static_cast<utf8proc_ssize_t>(text.size())) {
        utf8proc_int32_t cp = 0;
        const utf8proc_ssize_t n = utf8proc_iterate(bytes + at, text.size() - at, &cp);
        if (n <= 0) return false;
        const auto category = utf8proc_category(cp);
        if (category != UTF8PROC_CATEGORY_ND && category != UTF8PROC_CATEGORY_NL && category != UTF8PROC_CATEGORY_NO)
            return false;
        at += n;
    }
    return true;
}

} // namespace

std::optional<std::string> bulletText(const std::string& line)
{
    for (const std::string_view marker : {"- ", "* ", "\u2022 ", "+ "}) {
        if (line.starts_with(marker)) {
            std::string rest = trimSpacesAndTabs(line.substr(marker.size()));
            if (rest.empty()) return std::nullopt;
            return rest;
        }
    }
    const auto point = line.find('.');
    if (point == std::string::npos || point == 0) return std::nullopt;
    if (!allNumeric(line.substr(0, point))) return std::nullopt;
    if (point + 1 >= line.size() || line[point + 1] != ' ') return std::nullopt;
    std::string rest = trimSpacesAndTabs(line.substr(point + 1));
    if (rest.empty()) return std::nullopt;
    return rest;
}

DuziParsedNotes DuziParsedNotes::parse(std::string text, const std::string& format, const std::string& version)
{
    if (lowercased(format) == "html") text = htmlToText(text);

    DuziParsedNotes result;
    std::optional<std::string> title;
    std::vector<Item> items;
    std::vector<std::string> paragraph;
    bool fence = false;
    bool headingSeen = false;

    const auto flushParagraph = [&] {
        std::string joined;
        for (const std::string& line : paragraph) {
            if (!joined.empty()) joined += ' ';
            joined += line;
        }
        joined = trimSpacesAndTabs(joined);
        if (!joined.empty()) items.push_back({joined, false});
        paragraph.clear();
    };
    const auto flushSection = [&] {
        if (!items.empty()) result.sections.push_back({title, std::move(items)});
        items.clear();
    };

    for (const std::string& line : splitLines(text)) {
        const std::string t = trimSpacesAndTabs(line);
        if (t.starts_with("```")) {
            fence = !fence;
            continue;
        }
        if (fence) continue;
        if (t.empty()) {
            flushParagraph();
            continue;
        }
        if (t.size() >= 3 && t.find_first_not_of("-*_=") == std::string::npos) continue;
        if (t.starts_with('#')) {
            const std::string heading = trimSpacesAndTabs(t.substr(t.find_first_not_of('#') == std::string::npos ? t.size() : t.find_first_not_of('#')));
            if (!headingSeen && (heading.find(version) != std::string::npos || lowercased(heading).find("release") != std::string::npos)) {
                headingSeen = true;
                continue;
            }
            flushParagraph();
            flushSection();
            std::string cleaned = heading;
            removeAll(cleaned, "**");
            removeAll(cleaned, "__");
            removeAll(cleaned, "`");
            cleaned = trimSpacesAndTabs(cleaned);
            title = heading.empty() ? std::nullopt : std::optional<std::string>(cleaned);
            headingSeen = true;
            continue;
        }
        if (auto bullet = bulletText(t)) {
            flushParagraph();
            items.push_back({*bullet, true});
            continue;
        }
        paragraph.push_back(t);
    }
    flushParagraph();
    flushSection();
    return result;
}

namespace {

// Every place a marker starts, found in one pass, so each later "where does it next occur" is a
// binary search instead of a scan to the end of the text: a text of many unclosed markers stays
// linear in its length.
class MarkerPlaces {
public:
    MarkerPlaces(const std::string& text, std::string_view marker)
    {
        for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
            places_.push_back(at);
    }

    // The first place at or after `from`, like std::string::find.
    std::size_t next(std::size_t from) const
    {
        const auto found = std::lower_bound(places_.begin(), places_.end(), from);
        return found == places_.end() ? std::string::npos : *found;
    }

private:
    std::vector<std::size_t> places_;
};

struct InlineParser {
    const std::string& text;
    std::vector<DuziStyledRun> runs;
    bool failed = false;
    MarkerPlaces backticks{text, "`"};
    MarkerPlaces doubleStars{text, "**"};
    MarkerPlaces doubleUnderscores{text, "__"};
    MarkerPlaces stars{text, "*"};
    MarkerPlaces underscores{text, "_"};
    MarkerPlaces labelEnds{text, "]("};
    MarkerPlaces closingParentheses{text, ")"};

    void add(std::string piece, const DuziStyledRun& style)
    {
        if (piece.empty()) return;
        if (!runs.empty()) {
            DuziStyledRun& last = runs.back();
            if (last.strong == style.strong && last.emphasis == style.emphasis && last.code == style.code && last.link == style.link) {
                last.text += piece;
                return;
            }
        }
        DuziStyledRun run = style;
        run.text = std::move(piece);
        runs.push_back(std::move(run));
    }

    // Parses text[from, to) with the given style.
    void parse(std::size_t from, std::size_t to, DuziStyledRun style, int depth)
    {
        if (depth > 8) {
            add(text.substr(from, to - from), style);
            return;
        }
        std::string plain;
        const auto flush = [&] { add(std::exchange(plain, {}), style); };
        for (std::size_t i = from; i < to;) {
            const char c = text[i];
            if (c == '\\' && i + 1 < to && std::ispunct(static_cast<unsigned char>(text[i + 1]))) {
                plain += text[i + 1];
                i += 2;
                continue;
            }
            if (c == '`') {
                const auto close = backticks.next(i + 1);
                if (close != std::string::npos && close < to) {
                    flush();
                    DuziStyledRun codeStyle = style;
                    codeStyle.code = true;
                    add(text.substr(i + 1, close - i - 1), codeStyle);
                    i = close + 1;
                    continue;
                }
            }
            if ((c == '*' || c == '_') && i + 1 < to && text[i + 1] == c) {
                const auto close = (c == '*' ? doubleStars : doubleUnderscores).next(i + 2);
                if (close != std::string::npos && close + 2 <= to && close > i + 2) {
                    flush();
                    DuziStyledRun inner = style;
                    inner.strong = true;
                    parse(i + 2, close, inner, depth + 1);
                    i = close + 2;
                    continue;
                }
            }
            if (c == '*' || c == '_') {
                const auto close = (c == '*' ? stars : underscores).next(i + 1);
                if (close != std::string::npos && close < to && close > i + 1 && text[i + 1] != ' ') {
                    flush();
                    DuziStyledRun inner = style;
                    inner.emphasis = true;
                    parse(i + 1, close, inner, depth + 1);
                    i = close + 1;
                    continue;
                }
            }
            if (c == '[') {
                const auto closeLabel = labelEnds.next(i + 1);
                const auto closeAddress = closeLabel == std::string::npos ? std::string::npos : closingParentheses.next(closeLabel + 2);
                if (closeAddress != std::string::npos && closeAddress < to) {
                    flush();
                    DuziStyledRun inner = style;
                    inner.link = text.substr(closeLabel + 2, closeAddress - closeLabel - 2);
                    parse(i + 1, closeLabel, inner, depth + 1);
                    i = closeAddress + 1;
                    continue;
                }
            }
            plain += c;
            ++i;
        }
        flush();
    }
};

} // namespace

std::vector<DuziStyledRun> markdownText(const std::string& text)
{
    InlineParser parser{text};
    parser.parse(0, text.size(), {}, 0);
    if (parser.failed || parser.runs.empty()) return text.empty() ? std::vector<DuziStyledRun>{} : std::vector<DuziStyledRun>{{text, false, false, false, {}}};
    return parser.runs;
}

} // namespace vorn
