/*
 * Works out what a slot's icon chooser offers from a copy of the slot's action, and turns each
 * choice into a change passed to edit_. Choosing the app icon edits at once, a PNG first goes
 * through the file and load services, and symbols and generated icons open a popout whose
 * callbacks make the edit later. An edit does not touch live_ here, so the owner has to call
 * setLive() before the answers reflect it. Most services may be left empty and are tested before
 * use, but edit_ is called without a test and must be set.
 */
#include "icons/DuziIconChooser.h"

#include "model/DuziActionKind.h"
#include "model/DuziBrand.h"
#include "model/DuziText.h"

#include <algorithm>

namespace vorn {

std::string_view title(DuziIconSourceKind source)
{
    switch (source) {
    case DuziIconSourceKind::app: return "App icon";
    case DuziIconSourceKind::generated: return "Generated";
    case DuziIconSourceKind::symbol: return "Symbol";
    case DuziIconSourceKind::image: return "Image";
    }
    return {};
}

DuziIconChooser::DuziIconChooser(DuziAction live, Edit edit, DuziIconChooserServices services)
    : live_(std::move(live)), edit_(std::move(edit)), services_(std::move(services))
{
}

// Gives the target only for app and file slots with a non-empty one. This result decides whether
// the app and generated sources are offered, and what they point to.
std::optional<std::string> DuziIconChooser::appPath() const
{
    if ((live_.kind == DuziActionKind::app || live_.kind == DuziActionKind::file) && !live_.target.empty())
        return live_.target;
    return std::nullopt;
}

DuziIconSourceKind DuziIconChooser::currentSource() const
{
    struct Visitor {
        DuziIconSourceKind operator()(const DuziIcon::Symbol&) const { return DuziIconSourceKind::symbol; }
        DuziIconSourceKind operator()(const DuziIcon::File&) const { return DuziIconSourceKind::app; }
        DuziIconSourceKind operator()(const DuziIcon::Flat&) const { return DuziIconSourceKind::generated; }
        DuziIconSourceKind operator()(const DuziIcon::Image&) const { return DuziIconSourceKind::image; }
    };
    // The visitor needs an overload for each alternative of the icon variant; adding an
    // alternative without one stops the build.
    return std::visit(Visitor{}, live_.icon.value);
}

std::vector<DuziIconSourceKind> DuziIconChooser::sourceOptions() const
{
    if (appPath())
        return {DuziIconSourceKind::app, DuziIconSourceKind::generated, DuziIconSourceKind::symbol, DuziIconSourceKind::image};
    return {DuziIconSourceKind::symbol, DuziIconSourceKind::image};
}

std::optional<DuziIconSourceKind> DuziIconChooser::selectedOption() const
{
    const auto options = sourceOptions();
    const DuziIconSourceKind current = currentSource();
    // A slot that is neither app nor file can still hold a file or flat icon; its source is then
    // not among the options, and no segment is selected.
    if (std::ranges::find(options, current) == options.end()) return std::nullopt;
    return current;
}

std::string DuziIconChooser::chipHelp() const
{
    switch (currentSource()) {
    case DuziIconSourceKind::symbol: return "Choose another symbol";
    case DuziIconSourceKind::app:
    case DuziIconSourceKind::generated: return "Choose how this icon looks";
    case DuziIconSourceKind::image: return "Choose another image";
    }
    return {};
}

int DuziIconChooser::minimumHeight(int densityIndex)
{
    static constexpr int heights[] = {42, 62, 74};
    // Clamping keeps the index inside the table: -1 gives 42 and 5 gives 74.
    return heights[std::clamp(densityIndex, 0, 2)];
}

// Lists the search service's hits first, in their order, then names from the full list that
// contain the query. A blank query gives the full list unchanged.
std::vector<std::string> DuziIconChooser::symbolResults() const
{
    const std::string query = duzi_text::lowerCased(duzi_text::trimmed(query_, true));
    const std::vector<std::string> all = services_.symbolChoices ? services_.symbolChoices() : std::vector<std::string>{};
    if (query.empty()) return all;
    std::vector<std::string> results;
    auto add = [&](const std::string& name) {
        // A name found by both passes keeps its first place, so search hits stay ahead of plain
        // substring matches.
        if (std::ranges::find(results, name) == results.end()) results.push_back(name);
    };
    if (services_.searchSymbols)
        for (const std::string& name : services_.searchSymbols(query)) add(name);
    for (const std::string& name : all)
        if (name.find(query) != std::string::npos) add(name);
    return results;
}

void DuziIconChooser::finishOwnSymbolSheet(const std::optional<std::string>& name)
{
    if (name) setIcon(DuziIcon::symbol(*name));
    showsSymbols_ = false;
}

void DuziIconChooser::setIcon(DuziIcon icon)
{
    // The function moves from the local icon by reference, so edit_ must run it before returning,
    // and only once.
    edit_([&icon](DuziAction& action) { action.icon = std::move(icon); });
}

void DuziIconChooser::closePopout()
{
    if (services_.presentPopout) services_.presentPopout(std::nullopt);
}

void DuziIconChooser::choose(DuziIconSourceKind source)
{
    switch (source) {
    case DuziIconSourceKind::app:
        // Without an app path there is nothing to point the icon at, so no edit is made.
        if (const auto path = appPath()) setIcon(DuziIcon::file(*path));
        return;
    case DuziIconSourceKind::generated: openGeneratedSheet(); return;
    case DuziIconSourceKind::symbol: openSymbolPicker(); return;
    case DuziIconSourceKind::image: choosePNG(); return;
    }
}

void DuziIconChooser::reopenCurrentSource()
{
    // The source is read when the work runs, not when it is queued, so a setLive() in between
    // counts. It captures this, so the chooser must still exist by then.
    auto work = [this] {
        switch (currentSource()) {
        case DuziIconSourceKind::symbol: openSymbolPicker(); return;
        case DuziIconSourceKind::app:
        case DuziIconSourceKind::generated: openGeneratedSheet(); return;
        case DuziIconSourceKind::image: choosePNG(); return;
        }
    };
    if (services_.later) services_.later(work);
    else work();
}

void DuziIconChooser::choosePNG()
{
    if (!services_.choosePNGFile || !services_.loadPNG) return;
    const std::optional<std::string> file = services_.choosePNGFile(pngPrompt);
    if (!file || file->empty()) return;
    auto loaded = services_.loadPNG(*file);
    // A string in the result is the loader's refusal: it is shown if a dialog service exists, and
    // the slot keeps its icon.
    if (auto* message = std::get_if<std::string>(&loaded)) {
        if (services_.inform) services_.inform(DuziBrand::name, *message);
        return;
    }
    setIcon(DuziIcon::image(std::move(std::get<std::vector<std::uint8_t>>(loaded))));
}

void DuziIconChooser::openSymbolPicker()
{
    // With no presenter the chooser raises its own sheet through showsSymbols_;
    // finishOwnSymbolSheet() lowers it again.
    if (!services_.presentPopout) {
        showsSymbols_ = true;
        return;
    }
    const std::string selection = live_.icon.symbolName().value_or(std::string());
    // The callbacks hold copies of the edit and the presenter instead of this, so they do not
    // depend on the chooser while the popout is open.
    Edit edit = edit_;
    auto present = services_.presentPopout;
    DuziSymbolPickRequest request{
        selection,
        [edit](const std::string& name) { edit([&name](DuziAction& action) { action.icon = DuziIcon::symbol(name); }); },
        [present] { present(std::nullopt); },
    };
    present(DuziIconPopout{std::string(symbolPopoutID), std::move(request)});
}

void DuziIconChooser::openGeneratedSheet()
{
    const std::optional<std::string> path = appPath();
    // Unlike the symbol picker this has no fallback sheet: without a target or a presenter nothing
    // opens.
    if (!path || !services_.presentPopout) return;
    const std::string name = services_.displayName ? services_.displayName(*path) : std::string();
    // The callbacks keep the target and the edit as they were when the sheet opened.
    Edit edit = edit_;
    auto present = services_.presentPopout;
    const std::string target = *path;
    auto close = [present] { present(std::nullopt); };
    DuziGeneratedIconCallbacks callbacks;
    callbacks.onUseTraced = [edit, target, close] {
        // Icon and tint change inside one edit, so the slot gets both together. The edit comes
        // before close(), and the captures by reference require it to run at once.
        edit([&](DuziAction& action) {
            action.icon = DuziIcon::flat(target);
            action.tint = DuziTint::white;
        });
        close();
    };
    callbacks.onUseTracedColour = [edit, target, close] {
        // Sets the same flat icon as the plain trace, but asks for original colours through
        // iconColour and leaves the tint alone.
        edit([&](DuziAction& action) {
            action.icon = DuziIcon::flat(target);
            action.iconColour = DuziIconColour::original;
        });
        close();
    };
    callbacks.onUseDesigned = [edit, close](const std::string& symbol) {
        edit([&](DuziAction& action) {
            action.icon = DuziIcon::symbol(symbol);
            action.tint = DuziTint::white;
        });
        close();
    };
    callbacks.onKeepOriginal = [edit, target, close] {
        // Only the icon is replaced; a tint or colour mode stored earlier stays in the slot.
        edit([&](DuziAction& action) { action.icon = DuziIcon::file(target); });
        close();
    };
    // Cancelling only closes the popout; no edit is made.
    callbacks.onCancel = close;
    present(DuziIconPopout{std::string(generatedPopoutID),
                           DuziGeneratedSheetRequest{target, name, live_.icon, std::move(callbacks)}});
}

void DuziIconChooser::removePicture()
{
    // The replacement depends on the slot: an app or file slot with a target returns to that
    // target's icon, others get the default symbol of their kind.
    const std::optional<std::string> path = appPath();
    DuziIcon icon = path ? DuziIcon::file(*path) : DuziIcon::symbol(std::string(defaultIconSymbol(live_.kind)));
    setIcon(std::move(icon));
}

} // namespace vorn
