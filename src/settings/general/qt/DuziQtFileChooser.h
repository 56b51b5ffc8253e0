#pragma once
// The save and open panels of the settings window: Qt's own file dialog (not the desktop's portal,
// which a bare X session may lack), modal over the window, JSON files only, one file at a time.

#include "apprings/DuziFileChooser.h"

class QWidget;

namespace vorn {

class DuziQtFileChooser final : public DuziFileChooser {
public:
    // `parent` is the window the panels are modal over; may be null.
    explicit DuziQtFileChooser(QWidget* parent) : parent_(parent) {}

    std::optional<std::string> chooseFileToOpen(std::string_view message) override;
    std::optional<std::string> chooseFileToSave(std::string_view proposedName, std::string_view message) override;
    // Slot targets: any file (or folder when allowed), or only desktop entries for apps.
    std::vector<std::string> chooseItems(const DuziItemChoice& choice) override;

    // The object name the panels carry, so that tests and the window can find the one shown.
    static constexpr const char* panelName = "DuziFilePanel";

private:
    QWidget* parent_;
};

} // namespace vorn
