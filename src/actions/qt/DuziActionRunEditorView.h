#pragma once
// The run slot editor of the settings window, drawn with the settings kit: the engine picker, the
// section of the engine (shortcut or Quick Action menu, or the ready-made menu, the command box with
// its placeholder buttons and hint, and the show menu), and the file manager switch. Every rule and
// edit is DuziActionRunEditor's; this only draws it and forwards input.

#include "actions/DuziActionRunEditor.h"
#include "kit/qt/KitWidget.h"

#include <QString>

#include <memory>
#include <vector>

class QPlainTextEdit;
class QVBoxLayout;

namespace vorn {

class DuziPromptCenter;
class DuziSegmentedPicker;
class DuziMenuPill;
class VDButton;
class VDToggle;

class DuziActionRunEditorView : public KitWidget {
public:
    // `promptSpace` is the widget the prompt layer covers (the menus open there); may be null.
    DuziActionRunEditorView(DuziAction slot, DuziActionRunEditor::Edit edit, DuziRunEditorServices services,
                            DuziPromptCenter& prompts, QWidget* promptSpace, QWidget* parent = nullptr);
    ~DuziActionRunEditorView() override;

    // The host hands the slot back after each edit, and another slot when one is chosen.
    void setSlot(const DuziAction& slot);
    DuziActionRunEditor& model() { return *model_; }

    // For tests: the controls as they stand.
    DuziSegmentedPicker* enginePicker() const { return picker_; }
    std::vector<DuziMenuPill*> menuPills() const { return pills_; }
    QPlainTextEdit* commandBox() const { return commandBox_; }
    std::vector<VDButton*> placeholderButtons() const { return placeholders_; }
    VDToggle* finderSwitch() const { return finderSwitch_; }
    std::vector<QString> rowTitles() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void refresh();
    void place();
    static double heightOf(QWidget* widget, double contentWidth);
    QString shape() const;
    QWidget* menu(const QString& label, std::function<std::vector<DuziRunMenuEntry>()> entries);
    QWidget* commandSection();

    std::unique_ptr<DuziActionRunEditor> model_;
    DuziPromptCenter& prompts_;
    QWidget* promptSpace_;
    std::vector<QWidget*> items_;
    double placedHeight_ = 0;
    QString shape_;
    DuziSegmentedPicker* picker_ = nullptr;
    std::vector<DuziMenuPill*> pills_;
    QPlainTextEdit* commandBox_ = nullptr;
    std::vector<VDButton*> placeholders_;
    VDToggle* finderSwitch_ = nullptr;
    bool writingBox_ = false;
    bool rebuildQueued_ = false;
    bool rebuilding_ = false;
    DuziActionRunEditor::Section shownSection_ = DuziActionRunEditor::Section::shortcut;
    bool sectionShown_ = false;
};

} // namespace vorn
