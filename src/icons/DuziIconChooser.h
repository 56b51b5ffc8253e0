#pragma once
// How a slot's icon is chosen: from the app's own icon, a generated icon, a symbol or a PNG picture
// of the user's own. The chooser stores nothing: the selected source is worked out from the slot's
// icon on every read, and every choice reaches the slot through the caller's edit, at most one edit
// per operation (a cancelled or refused one makes none). It opens the symbol picker and the
// generated-icon sheet as popouts of the settings window and asks for a PNG through a file chooser.

#include "icons/DuziGeneratedIconSheet.h"
#include "model/DuziAction.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorn {

// Where a slot's icon comes from. (DuziIconSource is the ring's picture source, hence the name.)
enum class DuziIconSourceKind { app, generated, symbol, image };

std::string_view title(DuziIconSourceKind source);

// The symbol picker as a popout: it calls onPick with the name and then onClose.
struct DuziSymbolPickRequest {
    std::string selection;
    std::function<void(const std::string&)> onPick;
    std::function<void()> onClose;
};

struct DuziGeneratedSheetRequest {
    std::string path;
    std::string name;
    DuziIcon current;
    DuziGeneratedIconCallbacks callbacks;
};

struct DuziIconPopout {
    std::string id; // "icon-symbol" or "generated-icon"
    std::variant<DuziSymbolPickRequest, DuziGeneratedSheetRequest> content;
};

struct DuziIconChooserServices {
    // Shows a popout over the settings window; none closes it. Empty where no presenter is installed.
    std::function<void(std::optional<DuziIconPopout>)> presentPopout;
    // The open panel: a chosen PNG's path, none when cancelled. Its message is `pngPrompt`.
    std::function<std::optional<std::string>(std::string_view message)> choosePNGFile;
    // The loader: the picture's PNG data, or the message that refuses the file.
    std::function<std::variant<std::vector<std::uint8_t>, std::string>(const std::string& path)> loadPNG;
    // An information dialog with one "OK" button.
    std::function<void(const std::string& title, const std::string& message)> inform;
    // The symbol search and the full list of slot symbols.
    std::function<std::vector<std::string>(std::string_view query)> searchSymbols;
    std::function<std::vector<std::string>()> symbolChoices;
    // The display name of a target: a desktop entry's Name, else the file's name.
    std::function<std::string(const std::string& path)> displayName;
    // Runs work on a later turn of the main loop (the chip's action runs after its click).
    std::function<void(std::function<void()>)> later;
};

class DuziIconChooser {
public:
    using Edit = std::function<void(const std::function<void(DuziAction&)>&)>;

    static constexpr std::string_view pngPrompt = "Choose a PNG icon with a transparent background.";
    static constexpr std::string_view symbolPopoutID = "icon-symbol";
    static constexpr std::string_view generatedPopoutID = "generated-icon";
    static constexpr std::string_view searchKey = "Icon";
    static constexpr std::string_view chipAccessibilityLabel = "Change icon";
    static constexpr int pictureButtonsIndent = 88;

    DuziIconChooser(DuziAction live, Edit edit, DuziIconChooserServices services);

    void setLive(const DuziAction& live) { live_ = live; }
    const DuziAction& live() const { return live_; }

    std::optional<std::string> appPath() const;
    DuziIconSourceKind currentSource() const;
    std::vector<DuziIconSourceKind> sourceOptions() const;
    // The selected segment: none when the current source is not offered.
    std::optional<DuziIconSourceKind> selectedOption() const;
    std::string chipHelp() const;
    bool showsPictureButtons() const { return currentSource() == DuziIconSourceKind::image; }
    // The stacked form's colour row.
    bool showsColour(bool includesColour) const { return includesColour && currentSource() != DuziIconSourceKind::symbol; }
    static int minimumHeight(int densityIndex);

    // The chooser's own symbol sheet, where no popout presenter is installed.
    bool showsSymbols() const { return showsSymbols_; }
    const std::string& query() const { return query_; }
    void setQuery(std::string query) { query_ = std::move(query); }
    std::vector<std::string> symbolResults() const;
    // The sheet's answer: a name picks it, none cancels; the sheet closes either way.
    void finishOwnSymbolSheet(const std::optional<std::string>& name);

    void choose(DuziIconSourceKind source);
    void reopenCurrentSource();
    void choosePNG();
    void openSymbolPicker();
    void openGeneratedSheet();
    void removePicture();

private:
    void setIcon(DuziIcon icon);
    void closePopout();

    DuziAction live_;
    Edit edit_;
    DuziIconChooserServices services_;
    bool showsSymbols_ = false;
    std::string query_;
};

} // namespace vorn
