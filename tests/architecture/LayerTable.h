#pragma once
// The folders of src/ as layers: each row names the folders directly below it that its files may
// include, and through those rows everything further down. Whatever the rows do not reach is a
// forbidden include. Rows also say which families of system headers (Qt, X11, ...) a folder may
// include, so logic folders stay testable without a window or a desktop.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::architecture {

// System headers that tie code to a toolkit, a display server or a device stack.
enum class HeaderFamily { Qt, X11, Udev, Hidraw, PulseAudio, DBus, AtSpi };

// The family of a header named in angle brackets; none for the language's and other libraries'.
std::optional<HeaderFamily> headerFamily(std::string_view header);
std::string_view familyName(HeaderFamily family);

struct Layer {
    std::string folder;              // relative to src/, "" for the files directly in src/
    std::vector<std::string> uses;   // folders directly below this one
    std::set<HeaderFamily> headers;  // system header families its files may include
};

class LayerTable {
public:
    explicit LayerTable(std::vector<Layer> layers);

    const Layer* find(std::string_view folder) const;
    // A folder may include its own files and every folder its rows reach downwards.
    bool mayInclude(std::string_view from, std::string_view to) const;
    // Everything below the folder, for messages and for checks on the table itself.
    std::set<std::string> below(std::string_view folder) const;

    // Faults of the table itself: a row using a folder without a row, a folder listed twice, and
    // rows that reach themselves (a cycle has no "down").
    std::vector<std::string> faults() const;

    const std::vector<Layer>& layers() const { return layers_; }

private:
    void collect(const std::string& folder, std::set<std::string>& seen) const;

    std::vector<Layer> layers_;
    std::map<std::string, std::size_t, std::less<>> byFolder_; // row index by folder
};

} // namespace vorn::architecture
