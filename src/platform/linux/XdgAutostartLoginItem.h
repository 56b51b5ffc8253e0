#pragma once
// LoginItem as an XDG autostart entry, $XDG_CONFIG_HOME/autostart/<application id>.desktop (~/.config/autostart
// when XDG_CONFIG_HOME is unset or not absolute), whose Exec line starts the program with "--login".
// The entry counts as enabled when it exists and is not hidden; it is written atomically (temporary
// file, then rename) and removed to switch the item off.

#include "platform/LoginItem.h"

#include <filesystem>
#include <string>

namespace vorn {

class XdgAutostartLoginItem final : public LoginItem {
public:
    static std::filesystem::path standardPath();

    XdgAutostartLoginItem(std::filesystem::path entry, std::string programPath, std::string name);

    LoginItemStatus status() const override;
    std::optional<std::string> registerItem() override;
    std::optional<std::string> unregisterItem() override;

    // The entry's text for the program at `programPath`.
    static std::string entryText(const std::string& programPath, const std::string& name);
    // A program path as one argument of a desktop entry's Exec key (quoted, escaped, % doubled).
    static std::string quotedExecArgument(const std::string& path);

private:
    std::filesystem::path entry_;
    std::string programPath_;
    std::string name_;
};

} // namespace vorn
