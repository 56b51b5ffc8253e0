// Release notes parsed into titled sections of items, and the inline Markdown of one item as styled
// runs of plain text.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziParsedNotes {
    struct Item {
        std::string text;
        bool isBullet = false;
        bool operator==(const Item&) const = default;
    };
    struct Section {
        std::optional<std::string> title;
        std::vector<Item> items; // never empty
        std::string id() const { return title.value_or("") + (items.empty() ? "" : items.front().text); }
        bool operator==(const Section&) const = default;
    };

    std::vector<Section> sections;
    bool operator==(const DuziParsedNotes&) const = default;

    // `version` is the version the notes belong to; a first heading naming it is the document's title.
    static DuziParsedNotes parse(std::string text, const std::string& format, const std::string& version);
};

// The text of a list item ("- ", "* ", "• ", "+ " or "12. "), none for any other line.
std::optional<std::string> bulletText(const std::string& line);

// A run of text with its inline style.
struct DuziStyledRun {
    std::string text;
    bool strong = false;
    bool emphasis = false;
    bool code = false;
    std::optional<std::string> link;
    bool operator==(const DuziStyledRun&) const = default;
};

// Inline Markdown (emphasis, strong, code spans, links); every space and line break stays. Text that
// is not well-formed Markdown comes back as one plain run.
std::vector<DuziStyledRun> markdownText(const std::string& text);

} // namespace vorn
