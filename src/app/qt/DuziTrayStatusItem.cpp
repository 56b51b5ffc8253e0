#include "app/qt/DuziTrayStatusItem.h"

#include "diagnostics/DuziLogFile.h"
#include "model/DuziBrand.h"

#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace vorn {

namespace {

// A ring: the program's mark until the real status symbol is drawn.
QIcon ringIcon()
{
    QIcon icon;
    for (int side : {16, 22, 32, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal width = side / 8.0;
        painter.setPen(QPen(QColor(0xE8, 0xE8, 0xE8), width));
        painter.drawEllipse(QRectF(width, width, side - 2 * width, side - 2 * width));
        painter.setBrush(QColor(0x7A, 0xA2, 0xFF));
        painter.setPen(Qt::NoPen);
        const qreal dot = side / 4.0;
        painter.drawEllipse(QRectF((side - dot) / 2, (side - dot) / 2, dot, dot));
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

DuziTrayStatusItem::DuziTrayStatusItem(DuziLogFile& logFile, QObject* parent) : QObject(parent), logFile_(logFile) {}

DuziTrayStatusItem::~DuziTrayStatusItem()
{
    delete menu_; // a menu has no parent object
}

void DuziTrayStatusItem::install(std::function<void(DuziStatusMenuCommand)> perform)
{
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
    icon_ = new QSystemTrayIcon(ringIcon(), this);
    icon_->setToolTip(brand);
    icon_->setContextMenu(menu_);
    icon_->show();
}

} // namespace vorn
