/*
 * Puts an icon with a two-entry menu in the system tray and passes the chosen entry to the
 * callback given to install. Without a tray, install logs a line and creates nothing, so
 * isInstalled stays false.
 */
#include "app/qt/DuziTrayStatusItem.h"

#include "diagnostics/DuziLogFile.h"
#include "model/DuziBrand.h"
#include "toolkit/render/BrandMark.h"

#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace vorn {


DuziTrayStatusItem::DuziTrayStatusItem(DuziLogFile& logFile, QObject* parent) : QObject(parent), logFile_(logFile) {}

DuziTrayStatusItem::~DuziTrayStatusItem()
{
    delete menu_; // a menu has no parent object
}

void DuziTrayStatusItem::install(std::function<void(DuziStatusMenuCommand)> perform)
{
    // The menu entries call this member later without testing it, so `perform` must not be empty.
    perform_ = std::move(perform);
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        logFile_.logLine("info", "status item: this desktop has no system tray; " + DuziBrand::name
                                     + " runs without a tray icon");
        return;
    }
    const QString brand = QString::fromStdString(DuziBrand::name);
    menu_ = new QMenu();
    menu_->addAction(QStringLiteral("Settings…"), [this] { perform_(DuziStatusMenuCommand::settings); });
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Quit ") + brand, [this] { perform_(DuziStatusMenuCommand::quit); });
    icon_ = new QSystemTrayIcon(brandMarkIcon(), this);
    icon_->setToolTip(brand);
    // The icon does not take ownership of the menu, hence the delete in the destructor.
    icon_->setContextMenu(menu_);
    icon_->show();
}

} // namespace vorn
