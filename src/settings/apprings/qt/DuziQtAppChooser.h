#pragma once
// The panel of Browse on the App rings page: Qt's own file dialog (a bare X session has no desktop
// portal) opened in the first applications folder and offering only desktop entries.

#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace vorn {

std::optional<std::string> chooseDesktopEntry(QWidget* parent, std::string_view message, const std::string& startFolder);

// The object name the panel carries, so that tests can find it.
inline constexpr const char* appChooserPanelName = "DuziAppChooserPanel";

} // namespace vorn
