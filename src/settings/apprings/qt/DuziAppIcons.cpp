#include "settings/apprings/qt/DuziAppIcons.h"

#include "platform/DesktopEntry.h"

#include <QHash>

namespace vorn {

QIcon appIconForFile(const std::string& desktopFile)
{
    static QHash<QString, QIcon> known;
    const QString key = QString::fromStdString(desktopFile);
    if (auto found = known.constFind(key); found != known.constEnd()) return *found;
    QIcon icon;
    if (const auto entry = DesktopEntry::read(desktopFile); entry && !entry->icon.empty()) {
        const QString name = QString::fromStdString(entry->icon);
        // An absolute Icon names a picture file; anything else is a theme name.
        icon = name.startsWith('/') ? QIcon(name) : QIcon::fromTheme(name);
    }
    if (icon.isNull()) icon = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    known.insert(key, icon);
    return icon;
}

} // namespace vorn
