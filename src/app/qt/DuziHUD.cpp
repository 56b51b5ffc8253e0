/*
 * Puts caller-made content in a strip on the primary screen and takes it away again. Each show
 * first clears the strip and timer of the one before, then builds a fresh window around a painted
 * plate, places it and, unless it is sticky, posts a dismissal on the scheduler. The posted task
 * reaches the object through a shared cell that the destructor sets to null, so a task that runs
 * late finds nothing to call.
 */
#include "app/qt/DuziHUD.h"

#include "app/DuziHUDPlacement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPen>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

namespace vorn {
namespace {

// The pill behind the message: opaque grey of white level 0.09, edged inside by 0.75 of white at 0.14.
class StripPlate final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double edge = 0.75;
        // The pen straddles the outline, so the box is drawn in by half its width, 0.375 a side;
        // otherwise the outer half of the edge would be clipped.
        const QRectF box = QRectF(rect()).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2);
        // Capped at a half circle: a box 30 high takes at most 15.
        const double radius = std::min(DuziHUDPlacement::cornerRadius, box.height() / 2);
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.14), edge));
        painter.setBrush(QColor::fromRgbF(0.09, 0.09, 0.09, 1));
        painter.drawRoundedRect(box, radius, radius);
    }
};

} // namespace

DuziHUD::DuziHUD(Scheduler& scheduler) : scheduler_(scheduler), self_(std::make_shared<DuziHUD*>(this)) {}

DuziHUD::~DuziHUD()
{
    *self_ = nullptr;
    dismiss();
}

bool DuziHUD::show(double duration, bool sticky, const Content& content)
{
    // Comes before the rest, because the old timer would otherwise close the new strip early.
    dismiss();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return false;

    auto panel = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                                        | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    // The plate paints only the pill, so the corners around it must let the desktop through.
    panel->setAttribute(Qt::WA_TranslucentBackground);
    panel->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(panel.get());
    layout->setContentsMargins(static_cast<int>(DuziHUDPlacement::sidePadding), 0,
                               static_cast<int>(DuziHUDPlacement::sidePadding), 0);
    auto* plate = new StripPlate(panel.get());
    plate->setObjectName(QStringLiteral("plate"));
    plate->setFixedSize(static_cast<int>(DuziHUDPlacement::contentWidth), static_cast<int>(DuziHUDPlacement::height));
    auto* inner = new QHBoxLayout(plate);
    inner->setContentsMargins(0, 0, 0, 0);
    // Without content, or when it returns null, the bare plate is shown.
    if (content)
        if (QWidget* message = content(plate)) inner->addWidget(message, 0, Qt::AlignCenter);
    layout->addWidget(plate);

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
        // A weak reference to the cell, so a pending task does not keep it alive.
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
