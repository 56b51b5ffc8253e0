#pragma once
// The sheet that compares the icons that can stand for an app or file slot (the app's own icon, a
// designed library symbol, the mark traced from the icon, the same trace in colour) and takes one.
// Looking changes nothing: only the primary button calls back, Cancel and Escape call onCancel, and
// the sheet never changes the slot itself. This is the sheet's state and rules; the pictures are
// looked up by the widget's loader and only their presence reaches here.

#include "model/DuziIcon.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziGeneratedIconCallbacks {
    std::function<void()> onUseTraced;
    std::function<void()> onUseTracedColour;
    std::function<void(const std::string&)> onUseDesigned; // "lc." + library name
    std::function<void()> onKeepOriginal;
    std::function<void()> onCancel;
};

// What the loader found for the path, in the order it looks: the app picture, the traced mark, its
// coloured copy, the trace's quality (0 poor, 1 fair, 2 good, 3 nothing cached) and the designed
// symbols suggested (bare library names, best first).
struct DuziGeneratedIconCandidates {
    bool original = false;
    bool mark = false;
    bool markColour = false;
    std::uint8_t qualityKind = 3;
    std::vector<std::string> suggestions;
};

class DuziGeneratedIconSheet {
public:
    enum class Choice { app, designed, traced, tracedColour };
    enum class Quality { poor, fair, good };

    struct Tile {
        Choice candidate;
        std::string title;
        std::optional<std::string> subtitle;
        bool selected = false;
    };
    struct Chip {
        std::string name;              // "lc." + library name
        std::string accessibilityLabel; // bare name, "-" as blanks
        bool selected = false;
    };

    static constexpr std::string_view intro =
        "Compare, then choose. The app\u2019s own icon is never changed and is always one click away.";
    static constexpr std::string_view noSymbolMessage =
        "No clean symbol can be made from this icon. Keep the app icon, or choose a symbol of your own.";
    static constexpr std::string_view chipsCaption = "OTHER SYMBOLS FOR THIS APP";
    static constexpr std::size_t matchLimit = 4;

    DuziGeneratedIconSheet(std::string path, std::string name, DuziIcon current, DuziGeneratedIconCallbacks callbacks);

    // Steps 4, 6 to 8 of the loading, over what the loader found.
    void load(const DuziGeneratedIconCandidates& found);

    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }
    bool loaded() const { return loaded_; }
    Choice choice() const { return choice_; }
    const std::vector<std::string>& matches() const { return matches_; }
    const std::optional<Quality>& quality() const { return quality_; }
    bool hasOriginal() const { return original_; }
    bool hasMarkColour() const { return markColour_; }

    std::optional<std::string> designedName() const;
    bool traceUsable() const;
    std::string sheetTitle() const;
    std::string primaryTitle() const;
    bool primaryEnabled() const;
    bool showsNoSymbolMessage() const;
    bool showsChips() const { return matches_.size() >= 2; }
    std::vector<Tile> tiles() const;
    std::vector<Chip> chips() const;

    void pickTile(Choice candidate);
    void pickChip(const std::string& name);
    // Return: the primary button when it is enabled.
    void pressPrimary();
    // Cancel and Escape.
    void cancel();

private:
    std::string path_;
    std::string name_;
    DuziIcon current_;
    DuziGeneratedIconCallbacks callbacks_;
    bool original_ = false;
    bool mark_ = false;
    bool markColour_ = false;
    std::optional<Quality> quality_;
    bool loaded_ = false;
    std::vector<std::string> matches_;
    std::optional<std::string> designedPick_;
    Choice choice_ = Choice::app;
};

} // namespace vorn
