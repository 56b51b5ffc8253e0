#include "app/qt/DuziHUD.h"

#include "app/DuziHUDPlacement.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace vorn {

DuziHUD::DuziHUD(Scheduler& scheduler) : scheduler_(scheduler), self_(std::make_shared<DuziHUD*>(this)) {}

DuziHUD::~DuziHUD()
{
    *self_ = nullptr;
    dismiss();
}

bool DuziHUD::show(double duration, bool sticky, const std::string& message)
{
    dismiss();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return false;

    auto panel = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                                        | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    panel->setAttribute(Qt::WA_TranslucentBackground);
    panel->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(panel.get());
    layout->setContentsMargins(static_cast<int>(DuziHUDPlacement::sidePadding), 0,
                               static_cast<int>(DuziHUDPlacement::sidePadding), 0);
    auto* label = new QLabel(QString::fromStdString(message), panel.get());
    label->setObjectName(QStringLiteral("message"));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(static_cast<int>(DuziHUDPlacement::contentWidth), static_cast<int>(DuziHUDPlacement::height));
    // Near-black strip with a faint light edge, rounded to a pill.
    label->setStyleSheet(QStringLiteral("background: rgb(23, 23, 23); color: white; border-radius: 18px;"
                                        " border: 0.75px solid rgba(255, 255, 255, 36);"));
    layout->addWidget(label);

    const QRect full = screen->geometry();
    const QRect visible = screen->availableGeometry();
    const auto frame = DuziHUDPlacement::frame({double(full.x()), double(full.y()), double(full.width()), double(full.height())},
                                               {double(visible.x()), double(visible.y()), double(visible.width()),
                                                double(visible.height())});
    panel->setGeometry(static_cast<int>(frame.x), static_cast<int>(frame.y), static_cast<int>(frame.width),
                       static_cast<int>(frame.height));
    panel->show();
    panel_ = std::move(panel);

    if (!sticky) {
        std::weak_ptr<DuziHUD*> weak = self_;
        dismissal_ = scheduler_.postAfter(duration, [weak] {
            if (const auto self = weak.lock(); self && *self) (*self)->dismiss();
        });
    }
    return true;
}

void DuziHUD::dismiss()
{
    dismissal_.cancel();
    dismissal_ = {};
    if (panel_) {
        panel_->hide();
        panel_.reset();
    }
}

} // namespace vorn
