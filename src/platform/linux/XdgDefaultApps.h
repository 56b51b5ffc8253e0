#pragma once
// The desktop's app for a purpose, found the freedesktop way: the mimeapps.list files of the XDG
// config and data folders in their order of precedence (a desktop's own list before the shared one
// in each folder), then the desktop entries that declare the type. Categories stand in where a
// purpose has no type (the settings app, chat).
//
// An entry is used only when it would appear in this desktop's menu and can start: an application
// with an Exec line, not Hidden or NoDisplay, allowed by OnlyShowIn/NotShowIn for the current
// desktop, and with its TryExec program present. Files come from outside: each is read only up to a
// size bound and the folder scan is bounded in depth and count.

#include "platform/DesktopDefaultApps.h"
#include "platform/XdgFolders.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class XdgDefaultApps final : public DesktopDefaultApps {
public:
    static constexpr std::size_t maxFileBytes = 256 * 1024;
    static constexpr std::size_t maxEntries = 20000;
    static constexpr int maxDepth = 4;

    explicit XdgDefaultApps(XdgFolders folders);

    std::optional<DesktopApp> defaultApp(AppPurpose purpose) const override;
    std::vector<std::string> currentDesktops() const override { return folders_.desktops; }

    // The default handler of a MIME type (what `xdg-mime query default` answers), when usable.
    std::optional<DesktopApp> handlerFor(std::string_view mimeType) const;
    // The first usable entry, in menu order, whose Categories hold all of the given ones.
    std::optional<DesktopApp> firstInCategories(const std::vector<std::string>& categories) const;
    // The first of the given desktop-file ids that is installed and usable.
    std::optional<DesktopApp> firstInstalled(const std::vector<std::string>& ids) const;

    struct Entry {
        std::string type, name, exec, tryExec;
        bool hidden = false, noDisplay = false;
        std::vector<std::string> onlyShowIn, notShowIn, mimeTypes, categories;
    };

private:
    void scan() const;
    const Entry* entry(const std::string& id) const;
    bool usable(const Entry& entry) const;
    std::optional<DesktopApp> usableApp(const std::string& id) const;
    std::vector<std::filesystem::path> mimeappsLists() const;

    XdgFolders folders_;
    mutable bool scanned_ = false;
    mutable std::vector<std::string> ids_;                        // menu order: folder precedence, then name
    mutable std::map<std::string, std::filesystem::path> paths_;  // id -> the file that wins
    mutable std::map<std::string, std::optional<Entry>> entries_; // parsed on first use
};

} // namespace vorn
