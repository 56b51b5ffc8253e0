#include "menubar/qt/DuziTrayStatusItem.h"

#include "duzi/panel/DuziDisplayChoice.h"

#include <algorithm>
#include <vector>

#include "base/Scheduler.h"
#include "diagnostics/DuziLog.h"
#include "menubar/DuziCardPlacement.h"
#include "menubar/qt/DuziStatusPanel.h"
#include "menubar/qt/DuziStatusSymbol.h"
#include "model/DuziBrand.h"
#include "kit/VornInterface.h"
#include "platform/SystemAppearance.h"
#include "kit/qt/VornAppearanceFollower.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSystemTrayIcon>

namespace vorn {

namespace {

constexpr double kIconSide = 18;
constexpr double kFadeIn = 0.12, kFadeOut = 0.1;

} // namespace

DuziTrayStatusItem::DuziTrayStatusItem(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), menu_(services_.scheduler, *this)
{
    animator_ = std::make_unique<DuziStatusIconAnimator>(
        services_.scheduler,
        [this] {
            DuziStatusIconSample sample = services_.sample ? services_.sample() : DuziStatusIconSample{};
            sample.itemVisible = sample.itemVisible && icon_ && icon_->isVisible()
                              && QSystemTrayIcon::isSystemTrayAvailable();
            return sample;
        },
        [this](int frame) { show(frame); });
    menu_.willOpen = [this](bool byMouse, double x, double y) {
        // The pointer's screen (or the nearest) when a click opened the card, else the icon's, else
        // the main screen. Qt's frames are y-down throughout, which leaves containment and nearness as they are.
        const QList<QScreen*> screens = QGuiApplication::screens();
        std::vector<DuziRect> frames;
        for (const QScreen* screen : screens) {
            const QRect g = screen->geometry();
            frames.push_back({double(g.x()), double(g.y()), double(g.width()), double(g.height())});
        }
        const auto indexOf = [&screens](QScreen* screen) {
            const auto at = screen ? screens.indexOf(screen) : -1;
            return at >= 0 ? std::optional<int>(static_cast<int>(at)) : std::nullopt;
        };
        const std::optional<int> iconScreen =
            icon_ ? indexOf(QGuiApplication::screenAt(icon_->geometry().center())) : std::nullopt;
        using DuziDisplayChoice::MenuInvocation;
        ringScreen_ = DuziDisplayChoice::menuBarDisplay(byMouse ? MenuInvocation::mouse : MenuInvocation::other,
                                                        DuziPoint{x, y}, iconScreen,
                                                        indexOf(QGuiApplication::primaryScreen()), frames);
    };
}

DuziTrayStatusItem::~DuziTrayStatusItem()
{
    animator_->stop();
    if (panel_) {
        panel_->dismissed = nullptr;
        delete panel_.data();
    }
}

bool DuziTrayStatusItem::dark() const
{
    return VornAppearanceFollower::isDark(services_.interface.scheme().value(), services_.appearance.dark().value());
}

bool DuziTrayStatusItem::install()
{
    // The icon is made and shown even without a tray: the toolkit docks it whenever a tray appears
    // (a panel that starts after the program at login) and again when the panel restarts.
    const bool trayNow = QSystemTrayIcon::isSystemTrayAvailable();
    if (!trayNow)
        services_.log.info("status item: no system tray yet; the " + DuziBrand::name
                           + " icon appears when the desktop shows one");
    if (icon_) return trayNow;
    icon_ = new QSystemTrayIcon(this);
    shownFrame_ = 0;
    show(0);
    icon_->setToolTip(QString::fromStdString(DuziBrand::name));
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::Context) return;
        const QPoint pointer = QCursor::pos();
        menu_.click(pointer.x(), pointer.y());
    });
    icon_->show();
    animator_->stop();
    animator_->sessionBecameActive();
    return trayNow;
}

QImage DuziTrayStatusItem::iconImage(int frame) const
{
    const double dpr = 2;
    const DuziStatusIconPose pose = frame > 0 ? statusIconPose(frame) : DuziStatusIconPose{};
    QImage image = statusSymbolImage(kIconSide, pose.rotation, pose.scale, trayInk(dark()), dpr);
    if (updateVersion_) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(dark() ? QColor(30, 30, 30) : QColor(246, 246, 246), 1));
        painter.setBrush(QColor(10, 132, 255));
        painter.drawEllipse(QPointF(kIconSide - 3.5, 3.5), 3, 3);
    }
    return image;
}

void DuziTrayStatusItem::show(int frame)
{
    const bool changed = frame != shownFrame_;
    shownFrame_ = frame;
    if (!icon_) return;
    // Every turn shows the same 37 pictures: each is drawn once for the look in force (the ink follows
    // light or dark, the dot a waiting update), and the tray is handed a picture only when it differs
    // from the one it shows, since the tray draws its whole slot again for each.
    const IconLook look{dark(), updateVersion_.has_value()};
    if (look != iconLook_) {
        iconLook_ = look;
        icons_.assign(DuziStatusIconAnimator::frameCount + 1, QIcon());
    } else if (!changed && iconShown_) {
        return;
    }
    const auto at = static_cast<std::size_t>(std::clamp(frame, 0, DuziStatusIconAnimator::frameCount));
    if (icons_[at].isNull()) icons_[at] = QIcon(QPixmap::fromImage(iconImage(frame)));
    icon_->setIcon(icons_[at]);
    iconShown_ = true;
}

void DuziTrayStatusItem::setUpdateVersion(std::optional<std::string> version)
{
    updateVersion_ = version;
    menu_.model.card.updateVersion.set(version);
    if (!icon_) return;
    icon_->setToolTip(QString::fromStdString(version ? DuziBrand::name + ": version " + *version + " is available"
                                                     : DuziBrand::name));
    show(shownFrame_);
}

void DuziTrayStatusItem::fade(double from, double to, double seconds, std::function<void()> done)
{
    // A new fade replaces one still running.
    fadeToken_ = std::make_shared<int>(0);
    std::weak_ptr<int> token = fadeToken_;
    QPointer<DuziStatusPanel> panel = panel_;
    const double start = services_.scheduler.now();
    auto handle = std::make_shared<TimerHandle>();
    *handle = services_.scheduler.repeating(1.0 / 60, [this, token, panel, start, from, to, seconds, done, handle] {
        if (token.expired() || !panel) {
            // Replaced by a newer fade: this one ends where it was going.
            handle->cancel();
            if (done) done();
            return;
        }
        const double t = std::min(1.0, (services_.scheduler.now() - start) / seconds);
        panel->setWindowOpacity(from + (to - from) * t);
        if (t >= 1) {
            handle->cancel();
            if (done) done();
        }
    });
    if (panel) panel->setWindowOpacity(from);
}

void DuziTrayStatusItem::openPanel()
{
    auto* panel = new DuziStatusPanel();
    panel_ = panel;
    follower_ = std::make_unique<VornAppearanceFollower>(panel, services_.interface, services_.appearance);
    view_ = new DuziStatusMenuView({menu_, services_.interface, services_.editLook, services_.versionText}, panel);
    panel->handleKey = [this](const DuziMenuKey& key) { return menu_.handleKey(key); };
    panel->dismissed = [this] { menu_.closeCard(); };
    const QSize size = view_->sizeHint();
    panel->resize(size);
    view_->setGeometry(0, 0, size.width(), size.height());

    DuziCardRect anchor;
    if (icon_ && !icon_->geometry().isEmpty()) {
        const QRect r = icon_->geometry();
        anchor = {double(r.x()), double(r.y()), double(r.width()), double(r.height())};
    } else {
        const QPoint pointer = QCursor::pos();
        anchor = {double(pointer.x()), double(pointer.y()), 0, 0};
    }
    std::vector<DuziCardScreen> screens;
    std::optional<std::size_t> primary;
    const QList<QScreen*> all = QGuiApplication::screens();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QRect f = all[i]->geometry(), a = all[i]->availableGeometry();
        screens.push_back({{double(f.x()), double(f.y()), double(f.width()), double(f.height())},
                           {double(a.x()), double(a.y()), double(a.width()), double(a.height())}});
        if (all[i] == QGuiApplication::primaryScreen()) primary = static_cast<std::size_t>(i);
    }
    double x = 0, y = 0;
    DuziCardPlacement::origin(anchor, size.width(), size.height(), screens, primary, x, y);
    panel->move(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    panel->setWindowOpacity(0);
    panel->show();
    panel->raise();
    panel->activateWindow();
    panel->setFocus();
    fade(0, 1, kFadeIn, nullptr);
}

void DuziTrayStatusItem::closePanel()
{
    follower_.reset();
    QPointer<DuziStatusPanel> panel = panel_;
    panel_ = nullptr;
    view_ = nullptr;
    if (!panel) return;
    panel->handleKey = nullptr;
    panel->dismissed = nullptr;
    if (!panel->isVisible()) {
        panel->deleteLater();
        return;
    }
    panel_ = panel; // the fade works on the panel it was given
    fade(panel->windowOpacity(), 0, kFadeOut, [panel] {
        if (panel) {
            panel->hide();
            panel->deleteLater();
        }
    });
    panel_ = nullptr;
}

} // namespace vorn
