#include "settings/apprings/qt/DuziDisclosureRowView.h"

#include "settings/apprings/DuziAppTileModel.h"
#include "settings/apprings/qt/DuziAppIcons.h"
#include "settings/apprings/qt/DuziAppRingsInks.h"
#include "settings/apprings/qt/DuziSectionHeaderView.h"
#include "kit/ContentScale.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitPressableFacts.h"
#include "kit/qt/KitSymbols.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace vorn {

DuziDisclosureRowView::DuziDisclosureRowView(std::string symbol, QString title, const std::vector<DuziAppRingsEntry>& entries,
                                             bool open, std::function<void()> toggled, QWidget* parent)
    : KitWidget(parent), symbol_(std::move(symbol)), title_(std::move(title)), count_(entries.size()), open_(open),
      toggled_(std::move(toggled))
{
    for (const DuziAppRingsEntry& entry : disclosureIcons(entries)) iconFiles_.push_back(entry.app.path);
    setAccessibleName(title_);
    setFixedHeight(static_cast<int>(toPixels(height)));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void DuziDisclosureRowView::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()) && toggled_) toggled_();
}

KitAccessibleFacts DuziDisclosureRowView::accessibleFacts() const
{
    KitAccessibleFacts facts = kitPressableFacts(QAccessible::Button, title_, isEnabled() && toggled_ != nullptr);
    facts.value = QString::number(count_);
    facts.expandable = true;
    facts.expanded = open_;
    return facts;
}

void DuziDisclosureRowView::accessibleAction(const QString& action)
{
    if (action == QAccessibleActionInterface::pressAction()) keyActivate();
}

bool DuziDisclosureRowView::keyActivate()
{
    if (!toggled_) return false;
    toggled_();
    return true;
}

void DuziDisclosureRowView::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(kContentScale, kContentScale);
    const QSizeF size = contentSize();
    const QRectF capsule(0.5, 0.5, size.width() - 1, size.height() - 1);
    SurfacePaint face = surfacePaint(VDRole::button, env.material, env.dark);
    face.shadow = {};
    paintSurface(painter, capsule, capsule.height() / 2, face, env.dark);
    if (hovering()) painter.fillPath(roundedPath(capsule, capsule.height() / 2), QColor(env.dark ? 255 : 0, env.dark ? 255 : 0, env.dark ? 255 : 0, 10));

    const QColor ink = appRingsBrightGrey(env.dark);
    const double mid = size.height() / 2;
    paintSectionSymbol(painter, symbol_, QRectF(20, mid - 8, 16, 16), ink);
    const QFont titleFont = kitFont(this, 13 / kContentScale, 600);
    painter.setFont(titleFont);
    painter.setPen(ink);
    const double titleWidth = QFontMetricsF(titleFont).horizontalAdvance(title_);
    painter.drawText(QRectF(44, 0, titleWidth + 2, size.height()), Qt::AlignLeft | Qt::AlignVCenter, title_);
    painter.setFont(kitFont(this, 12 / kContentScale, 500));
    QColor countInk = appRingsGrey(env.dark);
    countInk.setAlphaF(0.75);
    painter.setPen(countInk);
    painter.drawText(QRectF(44 + titleWidth + 8, 0, 60, size.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::number(count_));

    // The chevron, turned a quarter while open; before it, while closed, the first icons overlapping.
    const QRectF chevron(size.width() - 20 - 10, mid - 5, 10, 10);
    paintKitSymbol(painter, open_ ? KitSymbol::chevronDown : KitSymbol::chevronRight, chevron, ink, 1.8);
    if (open_) return;
    double x = chevron.left() - 8 - 22;
    for (auto it = iconFiles_.rbegin(); it != iconFiles_.rend(); ++it, x -= 16) {
        const QPixmap picture = appIconForFile(*it).pixmap(QSize(44, 44));
        painter.drawPixmap(QRectF(x, mid - 11, 22, 22), picture, QRectF(picture.rect()));
    }
}

} // namespace vorn
