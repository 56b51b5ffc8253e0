#pragma once
// One shortcut row as drawn: its title, its caption (the row model's note), the keys as key caps or
// "Not set", Record and the clear button. The card makes a new one whenever something it shows
// changed; the row model, which holds the recording, lives on in the card.

#include "kit/qt/DuziRow.h"
#include "settings/opening/DuziShortcutRowModel.h"

#include <string>
#include <vector>

namespace vorn {

class VDButton;

class DuziShortcutRowView : public DuziRow {
public:
    // `owner` outlives the row and runs the buttons' actions after the click.
    DuziShortcutRowView(DuziShortcutRowModel& model, QObject* owner, QWidget* parent = nullptr);
    VDButton* recordButton() const { return record_; }
    VDButton* clearButton() const { return clear_; }
    // The caps the row shows; empty when the shortcut is not set.
    std::vector<std::string> keyCaps() const;

private:
    VDButton* record_ = nullptr;
    VDButton* clear_ = nullptr;
};

} // namespace vorn
