#pragma once
// The status item as an icon in the desktop's system tray, with a menu of "Settings…" and "Quit".
// Where the desktop has no tray (a bare X server, some window managers) there is no icon, and one
// log line says so. A minimal stand-in until the tray card is built.

#include "app/ports/DuziStatusItemService.h"

#include <QObject>

class QMenu;
class QSystemTrayIcon;

namespace vorn {

class DuziLogFile;

class DuziTrayStatusItem final : public QObject, public DuziStatusItemService {
    Q_OBJECT
public:
    explicit DuziTrayStatusItem(DuziLogFile& logFile, QObject* parent = nullptr);
    ~DuziTrayStatusItem() override;

    void install(std::function<void(DuziStatusMenuCommand)> perform) override;
    bool isInstalled() const { return icon_ != nullptr; }

private:
    DuziLogFile& logFile_;
    std::function<void(DuziStatusMenuCommand)> perform_;
    QSystemTrayIcon* icon_ = nullptr;
    QMenu* menu_ = nullptr;
};

} // namespace vorn
