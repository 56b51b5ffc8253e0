#pragma once
// The program's item in the desktop's system tray: the symbol (turning now and then, with a dot while
// an update waits), and a click that drops the card under it. The icon docks in a tray whenever one
// appears, also after start and again when the panel restarts; while there is none, one log line says
// so and the icon holds still. The card's commands go to `perform` after the card has closed.

#include "menubar/DuziStatusIconAnimator.h"
#include "menubar/DuziStatusMenu.h"
#include "menubar/qt/DuziStatusMenuView.h"
#include "menubar/qt/DuziStatusPanel.h"

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSystemTrayIcon;

namespace vorn {

class DuziLog;
class DuziStatusPanel;
class Scheduler;
class SystemAppearance;
class VornAppearanceFollower;
class VornInterface;

class DuziTrayStatusItem final : public QObject, private DuziStatusMenuHost {
public:
    struct Services {
        Scheduler& scheduler;
        DuziLog& log;
        VornInterface& interface;
        SystemAppearance& appearance;
        std::function<void(std::function<void(DuziAppearance&)>)> editLook;
        std::function<DuziStatusIconSample()> sample; // the icon's pause conditions
        QString versionText;
    };

    explicit DuziTrayStatusItem(Services services, QObject* parent = nullptr);
    ~DuziTrayStatusItem() override;

    DuziStatusMenu& menu() { return menu_; }
    DuziStatusIconAnimator& animator() { return *animator_; }
    // Puts the icon in the tray and starts its turns; false when the desktop has no tray yet (the
    // icon then appears with the first tray).
    bool install();
    bool isInstalled() const { return icon_ != nullptr; }
    // The waiting update's version: the card's row, the dot and the tool tip follow it.
    void setUpdateVersion(std::optional<std::string> version);
    // The screen (index among the desktop's screens) the ring opens on after the card's "Show the ring":
    // the pointer's (or the nearest to it) when a click opened the card, else the icon's, else the main one.
    std::optional<int> ringScreen() const { return ringScreen_; }

    // The card's window while shown (for tests and screenshots).
    DuziStatusPanel* panel() const { return panel_; }
    DuziStatusMenuView* view() const { return view_; }
    // What the tray shows now: 0 still, 1…36 a frame of the turn.
    int shownFrame() const { return shownFrame_; }
    QSystemTrayIcon* icon() const { return icon_; }
    // The icon's picture for a frame, with the update dot when one waits.
    QImage iconImage(int frame) const;

private:
    void openPanel() override;
    void closePanel() override;
    void show(int frame);
    void fade(double from, double to, double seconds, std::function<void()> done);
    bool dark() const;

    Services services_;
    DuziStatusMenu menu_;
    std::unique_ptr<DuziStatusIconAnimator> animator_;
    QSystemTrayIcon* icon_ = nullptr;
    QPointer<DuziStatusPanel> panel_;
    DuziStatusMenuView* view_ = nullptr;
    std::unique_ptr<VornAppearanceFollower> follower_;
    std::optional<int> ringScreen_;
    std::optional<std::string> updateVersion_;
    int shownFrame_ = 0;
    // The look the kept pictures were drawn for, and the pictures (none until first shown).
    struct IconLook {
        bool dark = false;
        bool updateDot = false;
        bool operator==(const IconLook&) const = default;
    };
    std::optional<IconLook> iconLook_;
    std::vector<QIcon> icons_;
    bool iconShown_ = false;
    std::shared_ptr<int> fadeToken_;
};

} // namespace vorn
