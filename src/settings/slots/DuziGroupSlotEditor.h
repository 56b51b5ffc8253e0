#pragma once
// The group section of the slot editor: which ring a group slot opens, "New ring", and the contents
// of that ring (its first layer) with additions, removals and the seat open in a nested editor. It
// keeps nothing of the configuration: the slot is read through `slot` and written through `edit`,
// the opened ring is looked up anew on every use and written through the controller.

#include "base/Uuid.h"
#include "model/DuziAction.h"
#include "model/DuziGroup.h"
#include "model/DuziSlotIndex.h"
#include "kit/DuziGlassMenuItem.h"
#include "settings/slots/DuziSlotEditorServices.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziFanContentItem {
    DuziSlotIndex seat;
    DuziAction slot;
};

// What the nested editor of a fan item is made with.
struct DuziFanItemEditing {
    Uuid ringID;
    DuziSlotIndex seat;
    DuziAction slot;
    std::string position; // "3 in Tools"
};

class DuziGroupSlotEditor {
public:
    using Change = std::function<void(DuziAction&)>;
    using Edit = std::function<void(const Change&)>;

    static constexpr const char* addTileTooltip = "Add apps, files, shortcuts, links or text";
    static constexpr std::size_t cellsPerRow = 10;
    static constexpr const char* newRingSymbol = "square.grid.2x2.fill";

    DuziGroupSlotEditor(DuziSlotEditorServices& services, Uuid ownerID, std::function<DuziAction()> slot, Edit edit);
    ~DuziGroupSlotEditor() { *alive_ = false; }

    const Uuid& ownerID() const { return ownerID_; }
    // The ring the slot opens, looked up in the live configuration.
    std::optional<DuziGroup> target() const;
    // The ring's name, or "Choose…".
    std::string chooserTitle() const;
    std::vector<DuziGlassMenuItem> targetMenuItems() const;
    void makeTargetDuzi();
    void addAppsToTarget();

    // --- Contents ---------------------------------------------------------------------------------
    static std::vector<DuziFanContentItem> contentItems(const DuziGroup& ring);
    // "4 of 6 filled".
    static std::string countLine(const DuziGroup& ring);
    // The cells cut into rows of ten: item indices, and `itemCount` for the add tile, always last.
    static std::vector<std::vector<std::size_t>> cellRows(std::size_t itemCount);
    std::vector<DuziGlassMenuItem> addMenuItems();

    const std::optional<DuziSlotIndex>& editing() const { return editing_; }
    void toggleEditing(DuziSlotIndex seat);
    void closeEditing() { setEditing(std::nullopt); }
    void removeItem(const DuziFanContentItem& item, const Uuid& ring);
    void addSlot(DuziActionKind kind, const Uuid& ring);
    // Asks for apps or files and puts them into the ring; tells when some did not fit.
    static void chooseItemsForDuzi(DuziActionKind kind, const DuziGroup& ring, DuziSlotEditorServices& services);
    // The nested editor's slot, when `editing` names a seat the target has.
    std::optional<DuziFanItemEditing> nestedEditing() const;

    // The slot made for a kind of the add menu.
    static DuziAction slotForKind(DuziActionKind kind);
    // The kinds the add menu offers, in order.
    static const std::vector<DuziActionKind>& addKinds();

    std::function<void()> onStateChange;

private:
    void setEditing(std::optional<DuziSlotIndex> seat);
    const DuziConfiguration& configuration() const { return services_.controller.configuration().value(); }

    DuziSlotEditorServices& services_;
    Uuid ownerID_;
    std::function<DuziAction()> slot_;
    Edit edit_;
    std::optional<DuziSlotIndex> editing_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorn
