#pragma once
// The slot editor's form drawn with the settings kit: the Type menu, the suggested commands, the rows
// of the slot's kind, the label, the icon rows and "Empty this slot". Every value is read from the
// live slot; every control writes through DuziSlotEditor. The rows are rebuilt only when the set of
// rows changes (a change of kind), so a field being typed in keeps its focus while each keystroke is
// published; otherwise the controls are handed the new values.

#include "base/Subscription.h"
#include "settings/slots/DuziSlotEditor.h"
#include "settings/slots/DuziSlotForm.h"
#include "settings/slots/qt/DuziSlotColumn.h"
#include "settings/slots/qt/DuziSlotViewHosts.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vorn {

class DuziEditField;
class DuziGlassMenu;
class DuziGroupSlotView;
class DuziKitLabel;
class DuziMenuPill;
class VDButton;

class DuziSlotEditorView : public DuziSlotColumn {
public:
    DuziSlotEditorView(DuziSlotEditorServices& services, DuziSlotViewHosts& hosts, Uuid groupID, DuziSlotIndex index,
                       DuziAction action, std::string position, bool isFanItem, std::function<void()> onDone,
                       QWidget* parent = nullptr);
    ~DuziSlotEditorView() override;

    DuziSlotEditor& model() { return *model_; }
    // Reads the live slot again (the host calls it after the configuration changed).
    void refresh();

    // For tests and the settings window's accessibility: the controls as they stand.
    std::vector<QString> rowTitles() const;
    const std::vector<DuziSlotFormRow>& rows() const { return rows_; }
    DuziGlassMenu* typeMenu() const { return typeMenu_; }
    DuziEditField* labelField() const { return labelField_; }
    DuziEditField* linkField() const { return linkField_; }
    DuziEditField* textField() const { return textField_; }
    VDButton* keysButton() const { return keysButton_; }
    VDButton* chooseButton() const { return chooseButton_; }
    VDButton* emptyButton() const { return emptyButton_; }
    DuziGroupSlotView* groupSection() const { return group_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void update(const DuziAction& live);
    QWidget* row(const QString& title, QWidget* control, std::optional<QString> caption = std::nullopt);
    DuziEditField* field(const char* placeholder, std::function<void(const std::string&)> write,
                         std::function<std::string()> read);

    DuziSlotEditorServices& services_;
    DuziSlotViewHosts& hosts_;
    std::unique_ptr<DuziSlotEditor> model_;
    Subscription configuration_;
    std::vector<DuziSlotFormRow> rows_;
    bool rebuilding_ = false;

    DuziGlassMenu* typeMenu_ = nullptr;
    DuziMenuPill* typePill_ = nullptr;
    DuziKitLabel* targetName_ = nullptr;
    VDButton* chooseButton_ = nullptr;
    DuziEditField* linkField_ = nullptr;
    DuziEditField* textField_ = nullptr;
    DuziKitLabel* textCounter_ = nullptr;
    DuziKitLabel* menuCaption_ = nullptr;
    VDButton* keysButton_ = nullptr;
    DuziEditField* labelField_ = nullptr;
    VDButton* emptyButton_ = nullptr;
    DuziGroupSlotView* group_ = nullptr;
    std::vector<DuziHostedSlotComponent> hosted_;
};

} // namespace vorn
