#pragma once
// The group section of the slot editor drawn with the settings kit: "Opens" with the ring chooser
// and "New ring", then the contents of the opened ring (or "Add apps…" while there is none), and the
// nested editor of the seat open among them.

#include "settings/slots/DuziGroupSlotEditor.h"
#include "settings/slots/qt/DuziSlotColumn.h"
#include "settings/slots/qt/DuziSlotViewHosts.h"

#include <memory>
#include <optional>

namespace vorn {

class DuziFanItemView;
class DuziMenuPill;
class DuziSlotEditorView;
class VDButton;

class DuziGroupSlotView : public DuziSlotColumn {
public:
    DuziGroupSlotView(DuziSlotEditorServices& services, DuziSlotViewHosts& hosts, Uuid ownerID,
                      std::function<DuziAction()> slot, DuziSlotEdit edit, QWidget* parent = nullptr);
    ~DuziGroupSlotView() override;

    DuziGroupSlotEditor& model() { return *model_; }
    void refresh();

    VDButton* newRingButton() const { return newRing_; }
    DuziSlotEditorView* nestedEditor() const { return nested_; }
    std::vector<DuziFanItemView*> items() const { return items_; }

private:
    void rebuildContents();

    DuziSlotEditorServices& services_;
    DuziSlotViewHosts& hosts_;
    std::unique_ptr<DuziGroupSlotEditor> model_;
    DuziMenuPill* chooserPill_ = nullptr;
    VDButton* newRing_ = nullptr;
    DuziSlotColumn* contents_ = nullptr;
    DuziSlotEditorView* nested_ = nullptr;
    std::optional<std::pair<Uuid, DuziSlotIndex>> nestedKey_;
    std::vector<DuziFanItemView*> items_;
};

} // namespace vorn
