#include "settings/general/qt/VDTabInfoBubble.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/FloatingGlass.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Room around the card for its shadow (radius 18, 8 down).
constexpr double kMargin = 28;
constexpr double kBubblePadding = 20;

QFont titleFont(const QPaintDevice* device) { return kitFont(device, shownAs(11.5), 600); }
QFont detailFont(const QPaintDevice* device) { return kitFont(device, shownAs(11), 400); }

} // namespace

VDTabInfoBubble::VDTabInfoBubble(VDTabInfo info, QWidget* host) : KitWidget(host), info_(std::move(info))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

double VDTabInfoBubble::cardWidth() const
{
    const double title = QFontMetricsF(titleFont(this)).horizontalAdvance(qs(info_.title));
    const double detail = QFontMetricsF(detailFont(this)).horizontalAdvance(qs(info_.detail));
    return std::min(kMaxWidth, std::ceil(std::max(title, detail)) + 2 * kBubblePadding);
}

QRectF VDTabInfoBubble::cardRect() const
{
    return QRectF(kMargin, kMargin, cardWidth(), kHeight);
}

double VDTabInfoBubble::shownAmount() const
{
    return std::clamp(amount_.value(animator().now()), 0.0, 1.0);
}

void VDTabInfoBubble::setShown(bool shown, const QRect& bar)
{
    const double width = cardWidth() + 2 * kMargin;
    const double height = kHeight + 2 * kMargin;
    const double x = toContent(bar.center().x()) - width / 2;
    const double y = toContent(bar.top()) + kDrop - kMargin;
    setGeometry(static_cast<int>(std::round(toPixels(x))), static_cast<int>(std::round(toPixels(y))),
                static_cast<int>(std::ceil(toPixels(width))), static_cast<int>(std::ceil(toPixels(height))));
    if (shown == shown_) return;
    shown_ = shown;
    const double now = animator().now();
    amount_.set(shown ? 1.0 : 0.0, now, Transaction::animated(Animation::easeOut(kSeconds)));
    if (shown) {
        show();
        raise();
    }
    animator().run([this](double at) {
        if (amount_.isAnimating(at)) return true;
        if (!shown_) hide();
        return false;
    });
}

void VDTabInfoBubble::paintEvent(QPaintEvent*)
{
    const double amount = shownAmount();
    if (amount <= 0) return;
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    painter.setOpacity(amount);
    // It comes down 4 points into place as it fades in, and goes back up as it fades out.
    painter.translate(0, -4 * (1 - amount));
    const QRectF card = cardRect();
    const double radius = 18.2;
    paintShadow(painter, card, radius, {black(env.dark ? 0.45 : 0.18), 18, 8});
    paintFloatingGlass(painter, card, radius, VornBacking::inWindow, env);
    const QRectF text = card.adjusted(kBubblePadding, 0, -kBubblePadding, 0);
    const int ink = env.dark ? 246 : 30;
    const int soft = env.dark ? 203 : 53;
    const QFont title = titleFont(this);
    const QFont detail = detailFont(this);
    const double titleHeight = QFontMetricsF(title).height();
    const double detailHeight = QFontMetricsF(detail).height();
    const double top = card.center().y() - (titleHeight + 1 + detailHeight) / 2;
    painter.setFont(title);
    painter.setPen(QColor(ink, ink, ink));
    painter.drawText(QRectF(text.left(), top, text.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(title).elidedText(qs(info_.title), Qt::ElideRight, text.width()));
    painter.setFont(detail);
    painter.setPen(QColor(soft, soft, soft));
    painter.drawText(QRectF(text.left(), top + titleHeight + 1, text.width(), detailHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(detail).elidedText(qs(info_.detail), Qt::ElideRight, text.width()));
}

} // namespace vorn
