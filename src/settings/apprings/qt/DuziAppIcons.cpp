#include "settings/apprings/qt/DuziAppIcons.h"

#include "platform/DesktopEntry.h"
#include "toolkit/layer/KeptMemo.h"

namespace vorn {

namespace {

QIcon readAppIcon(const std::string& desktopFile)
{
    QIcon icon;
    if (const auto entry = DesktopEntry::read(desktopFile); entry && !entry->icon.empty()) {
        const QString name = QString::fromStdString(entry->icon);
        // An absolute Icon names a picture file; anything else is a theme name.
        icon = name.startsWith('/') ? QIcon(name) : QIcon::fromTheme(name);
    }
    if (icon.isNull()) icon = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    return icon;
}

} // namespace

QIcon appIconForFile(const std::string& desktopFile)
{
    // An icon loads its pictures as they are drawn and keeps them: counted as the two sizes the page
    // draws (a 64-pixel tile, a 44-pixel disclosure row).
    constexpr std::size_t kDrawnBytes = 4 * (64 * 64 + 44 * 44);
    thread_local KeptMemo<std::string, QIcon> known(
        "app-ring page icons", 512, [](const std::string& file, const QIcon&) { return file.capacity() + sizeof(QIcon) + kDrawnBytes; },
        std::size_t(12) << 20);
    return known.get(desktopFile, [&] { return readAppIcon(desktopFile); });
}

} // namespace vorn
