#include "settings/search/qt/DuziFreeGlowView.h"

#include "kit/ContentScale.h"
#include "kit/DuziSearchGlowState.h"

#include <QEvent>

#include <cmath>
#include <QPainter>
#include <QPainterPath>

namespace vorn {

DuziFreeGlowView::DuziFreeGlowView(QWidget* target, DuziFreeGlow glow, DuziSearchGlowState& state,
                                   std::function<bool()> dark)
    : QWidget(target->parentWidget()), target_(target), glow_(std::move(glow)), dark_(std::move(dark)),
      animator_(new KitAnimator(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
    pulse_ = state.pulse().subscribe([this](const std::optional<std::string>& id) { pulsed(id ? &*id : nullptr); });
    const auto& now = state.pulse().value();
    lit_ = glow_.litBy(now ? &*now : nullptr);
    amount_.reset(lit_ ? 1.0 : 0.0);
    follow();
}

double DuziFreeGlowView::amount() const { return amount_.value(animator_->now()); }

void DuziFreeGlowView::pulsed(const std::string* id)
{
    const bool lit = glow_.litBy(id);
    if (lit == lit_) return;
    lit_ = lit;
    amount_.set(lit ? 1.0 : 0.0, animator_->now(), Transaction::animated(Animation::spring(DuziFreeGlow::springResponse, 1)));
    animator_->run([this](double now) { return amount_.isAnimating(now); });
    update();
}

bool DuziFreeGlowView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == target_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide: follow(); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DuziFreeGlowView::follow()
{
    if (!target_) return;
    // Room for the hug and the halo's blur on every side.
    const int margin = static_cast<int>(std::ceil(toPixels(glow_.hug + 10)));
    setGeometry(target_->geometry().adjusted(-margin, -margin, margin, margin));
    setVisible(target_->isVisible());
    stackUnder(target_);
}

void DuziFreeGlowView::paintEvent(QPaintEvent*)
{
    const DuziFreeGlowLook look = DuziFreeGlow::look(amount());
    if (look.stroke <= 0.001 || !target_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF around = QRectF(target_->geometry().translated(-pos())).adjusted(
        -toPixels(glow_.hug), -toPixels(glow_.hug), toPixels(glow_.hug), toPixels(glow_.hug));
    painter.translate(around.center());
    painter.scale(look.scale, look.scale);
    painter.translate(-around.center());
    const QColor ink = !dark_ || dark_() ? Qt::white : Qt::black;
    const double radius = toPixels(glow_.cornerRadius());
    // The halo: a few widening outlines fading out, standing in for a blurred shadow.
    for (int ring = 1; ring <= 4; ++ring) {
        const double spread = look.blur * ring / 4.0;
        QColor halo = ink;
        halo.setAlphaF(look.shadow * (1 - ring / 5.0) / 2);
        painter.setPen(QPen(halo, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(around.adjusted(-spread, -spread, spread, spread), radius + spread, radius + spread);
    }
    QColor fill = ink;
    fill.setAlphaF(look.fill);
    QColor line = ink;
    line.setAlphaF(look.stroke);
    const double half = DuziFreeGlow::lineWidth / 2;
    painter.setBrush(fill);
    painter.setPen(QPen(line, DuziFreeGlow::lineWidth));
    painter.drawRoundedRect(around.adjusted(half, half, -half, -half), radius - half, radius - half);
}

} // namespace vorn
