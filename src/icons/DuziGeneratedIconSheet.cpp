/*
 * Turns the loader's findings into a default choice, then into what the sheet shows and which
 * callback its button fires. load() fills the state once the findings are in; designedName() and
 * traceUsable() are worked out from it on each call, and the tiles, button state and message all
 * rest on these two. Picking a tile or chip only changes the stored choice, and pressPrimary()
 * hands that choice to the matching callback.
 */
#include "icons/DuziGeneratedIconSheet.h"

#include <algorithm>

namespace vorn {

DuziGeneratedIconSheet::DuziGeneratedIconSheet(std::string path, std::string name, DuziIcon current,
                                               DuziGeneratedIconCallbacks callbacks)
    : path_(std::move(path)), name_(std::move(name)), current_(std::move(current)), callbacks_(std::move(callbacks))
{
}

void DuziGeneratedIconSheet::load(const DuziGeneratedIconCandidates& found)
{
    original_ = found.original;
    mark_ = found.mark;
    markColour_ = found.markColour;
    // The cast relies on Quality listing poor, fair, good in that order: 1 becomes fair, while 3
    // or more leaves no quality.
    quality_ = found.qualityKind <= 2 ? std::optional<Quality>(static_cast<Quality>(found.qualityKind)) : std::nullopt;
    matches_.clear();
    for (const std::string& name : found.suggestions) {
        // Suggestions come best first, so stopping at the limit keeps the best: of six names the
        // first four stay.
        if (matches_.size() == matchLimit) break;
        matches_.push_back("lc." + name);
    }
    loaded_ = true;
    // Runs after matches_, mark_ and quality_ are set, because both tests read them. A designed
    // symbol wins over a trace; with neither, choice_ keeps its value, which starts as app.
    if (designedName()) choice_ = Choice::designed;
    else if (traceUsable()) choice_ = Choice::traced;
}

std::optional<std::string> DuziGeneratedIconSheet::designedName() const
{
    if (designedPick_) return designedPick_;
    if (!matches_.empty()) return matches_.front();
    return std::nullopt;
}

// An empty quality_ also differs from poor, so a mark without a cached quality still counts as
// usable.
bool DuziGeneratedIconSheet::traceUsable() const { return mark_ && quality_ != Quality::poor; }

std::string DuziGeneratedIconSheet::sheetTitle() const { return "Symbol for " + (name_.empty() ? "this app" : name_); }

std::string DuziGeneratedIconSheet::primaryTitle() const
{
    switch (choice_) {
    case Choice::app: return current_.filePath() ? "Keep the app icon" : "Back to the app icon";
    case Choice::designed: return "Use designed symbol";
    case Choice::traced: return "Use traced symbol";
    case Choice::tracedColour: return "Use coloured trace";
    }
    return {};
}

bool DuziGeneratedIconSheet::primaryEnabled() const
{
    switch (choice_) {
    case Choice::app: return true;
    case Choice::designed: return designedName().has_value();
    case Choice::traced:
    case Choice::tracedColour: return traceUsable();
    }
    return false;
}

// Waits for loaded_, since before load() there are no matches and no mark, and the message would
// show too early.
bool DuziGeneratedIconSheet::showsNoSymbolMessage() const { return loaded_ && !traceUsable() && !designedName(); }

std::vector<DuziGeneratedIconSheet::Tile> DuziGeneratedIconSheet::tiles() const
{
    std::vector<Tile> tiles;
    tiles.push_back({Choice::app, "App icon", std::nullopt, choice_ == Choice::app});
    if (designedName())
        tiles.push_back({Choice::designed, "Designed symbol",
                         designedPick_ ? std::nullopt : std::optional<std::string>("Best match"),
                         choice_ == Choice::designed});
    if (traceUsable()) {
        tiles.push_back({Choice::traced, "Traced from icon", std::nullopt, choice_ == Choice::traced});
        tiles.push_back({Choice::tracedColour, "Traced, in colour", std::nullopt, choice_ == Choice::tracedColour});
    }
    return tiles;
}

std::vector<DuziGeneratedIconSheet::Chip> DuziGeneratedIconSheet::chips() const
{
    std::vector<Chip> chips;
    const std::optional<std::string> designed = designedName();
    for (const std::string& name : matches_) {
        // Cuts the three characters of "lc." that load() put in front: "lc.arrow-up" reads "arrow
        // up" after the replacement.
        std::string label = name.size() > 3 ? name.substr(3) : std::string();
        std::ranges::replace(label, '-', ' ');
        // Selection follows designedName(), not choice_, so a chip stays marked while the app or
        // traced tile is chosen.
        chips.push_back({name, std::move(label), designed == name});
    }
    return chips;
}

void DuziGeneratedIconSheet::pickTile(Choice candidate)
{
    // Asks tiles() for what is on offer, so a choice without a tile, such as a trace of poor
    // quality, leaves choice_ unchanged.
    const bool shown = std::ranges::any_of(tiles(), [&](const Tile& tile) { return tile.candidate == candidate; });
    if (shown) choice_ = candidate;
}

void DuziGeneratedIconSheet::pickChip(const std::string& name)
{
    if (std::ranges::find(matches_, name) == matches_.end()) return;
    // The first match is stored as no pick at all, which brings back the "Best match" subtitle in
    // tiles().
    if (name == matches_.front()) designedPick_.reset();
    else designedPick_ = name;
    choice_ = Choice::designed;
}

void DuziGeneratedIconSheet::pressPrimary()
{
    if (!primaryEnabled()) return;
    switch (choice_) {
    case Choice::app:
        if (callbacks_.onKeepOriginal) callbacks_.onKeepOriginal();
        break;
    case Choice::designed:
        if (const auto name = designedName(); name && callbacks_.onUseDesigned) callbacks_.onUseDesigned(*name);
        break;
    case Choice::traced:
        if (callbacks_.onUseTraced) callbacks_.onUseTraced();
        break;
    case Choice::tracedColour:
        if (callbacks_.onUseTracedColour) callbacks_.onUseTracedColour();
        break;
    }
}

void DuziGeneratedIconSheet::cancel()
{
    if (callbacks_.onCancel) callbacks_.onCancel();
}

} // namespace vorn
