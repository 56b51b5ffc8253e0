#include "settings/preview/qt/DuziPreviewPill.h"

#include "kit/ContentScale.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitPressableFacts.h"
#include "kit/qt/KitSymbols.h"
#include "settings/preview/qt/DuziPreviewCapsule.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr double kHeight = 24;
constexpr double kSpacing = 8;
constexpr double kLeading = 10;
constexpr double kSymbol = 12;
constexpr double kTextSize = 11.5 / kContentScale;
constexpr double kActionHeight = 18;
constexpr double kActionPadding = 10;
constexpr double kDismiss = 18;

QRectF scaled(const QRectF& box)
{
    return {toPixels(box.x()), toPixels(box.y()), toPixels(box.width()), toPixels(box.height())};
}

} // namespace

DuziPreviewPill::DuziPreviewPill(DuziPreviewPillContent content, QWidget* parent) : KitWidget(parent)
{
    setCursor(Qt::ArrowCursor);
    setContent(std::move(content));
}

void DuziPreviewPill::setContent(DuziPreviewPillContent content)
{
    content_ = std::move(content);
    setToolTip(content_.help);
    setAccessibleName(content_.text);
    setAccessibleDescription(content_.actionLabel);
    setFixedSize(sizeHint());
    update();
}

DuziPreviewPill::Geometry DuziPreviewPill::geometry() const
{
    Geometry g;
    double x = kLeading;
    g.symbol = QRectF(x, (kHeight - kSymbol) / 2, kSymbol, kSymbol);
    x += kSymbol + kSpacing;
    const QFontMetricsF text(kitFont(this, kTextSize, 500));
    const double textWidth = std::ceil(text.horizontalAdvance(content_.text));
    g.text = QRectF(x, 0, textWidth, kHeight);
    x += textWidth;
    if (!content_.actionTitle.isEmpty()) {
        const QFontMetricsF label(kitFont(this, kTextSize, 600));
        const double width = std::ceil(label.horizontalAdvance(content_.actionTitle)) + 2 * kActionPadding;
        x += kSpacing;
        g.action = QRectF(x, (kHeight - kActionHeight) / 2, width, kActionHeight);
        x += width;
    }
    if (content_.dismiss) {
        x += kSpacing;
        g.dismiss = QRectF(x, (kHeight - kDismiss) / 2, kDismiss, kDismiss);
        x += kDismiss;
    }
    g.width = x + content_.trailingPadding;
    return g;
}

void DuziPreviewPill::setOpacity(double opacity)
{
    opacity_ = std::clamp(opacity, 0.0, 1.0);
    update();
}

QRectF DuziPreviewPill::actionRect() const { return scaled(geometry().action); }
QRectF DuziPreviewPill::dismissRect() const { return scaled(geometry().dismiss); }

QSize DuziPreviewPill::sizeHint() const
{
    // A little room below for the shadow.
    return {static_cast<int>(std::ceil(toPixels(geometry().width))) + 2,
            static_cast<int>(std::ceil(toPixels(kHeight))) + 3};
}

void DuziPreviewPill::paintEvent(QPaintEvent*)
{
    const Geometry g = geometry();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    painter.translate(1, 0.5);
    painter.scale(kContentScale, kContentScale);
    paintPreviewCapsule(painter, QRectF(0, 0, g.width, kHeight));

    symbolGlyph(painter, content_.symbol, g.symbol, QColor(255, 255, 255, 217));
    painter.setPen(Qt::white);
    painter.setFont(kitFont(this, kTextSize, 500));
    painter.drawText(g.text, Qt::AlignVCenter | Qt::AlignLeft, content_.text);
    if (!g.action.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(g.action, kActionHeight / 2, kActionHeight / 2);
        painter.setPen(Qt::black);
        painter.setFont(kitFont(this, kTextSize, 600));
        painter.drawText(g.action, Qt::AlignCenter, content_.actionTitle);
    }
    if (!g.dismiss.isEmpty()) {
        const QRectF cross = g.dismiss.adjusted(5.5, 5.5, -5.5, -5.5);
        paintKitSymbol(painter, KitSymbol::cross, cross, QColor(255, 255, 255, 179), 1.5);
    }
}

KitAccessibleFacts DuziPreviewPill::accessibleFacts() const
{
    KitAccessibleFacts facts;
    facts.role = QAccessible::StaticText;
    facts.name = content_.text;
    facts.description = content_.help;
    return facts;
}

std::vector<std::function<void()>> DuziPreviewPill::buttons() const
{
    std::vector<std::function<void()>> present;
    if (!content_.actionTitle.isEmpty() && content_.action) present.push_back(content_.action);
    if (content_.dismiss) present.push_back(content_.dismiss);
    return present;
}

int DuziPreviewPill::accessibleItemCount() const
{
    return static_cast<int>(buttons().size());
}

KitAccessibleFacts DuziPreviewPill::accessibleItem(int index) const
{
    if (index < 0 || index >= accessibleItemCount()) return {};
    const bool action = index == 0 && !content_.actionTitle.isEmpty() && content_.action;
    const QString label = content_.actionLabel.isEmpty() ? content_.actionTitle : content_.actionLabel;
    KitAccessibleFacts facts = kitPressableFacts(QAccessible::Button, action ? label : QStringLiteral("Dismiss"), true);
    facts.actions = {QAccessibleActionInterface::pressAction()};
    facts.rect = (action ? actionRect() : dismissRect()).translated(1, 0.5).toAlignedRect();
    return facts;
}

void DuziPreviewPill::accessibleItemAction(int index, const QString& action)
{
    const std::vector<std::function<void()>> present = buttons();
    if (action != QAccessibleActionInterface::pressAction() || index < 0 || index >= static_cast<int>(present.size())) return;
    // The handler may replace this pill: it runs from a copy.
    const std::function<void()> run = present[static_cast<std::size_t>(index)];
    run();
}

void DuziPreviewPill::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPointF at = event->position();
    const QRectF action = actionRect().translated(1, 0.5);
    const QRectF dismiss = dismissRect().translated(1, 0.5);
    if (!action.isEmpty() && action.contains(at)) {
        // The handler may replace this pill: run it from a copy.
        if (auto run = content_.action) run();
        return;
    }
    // The cross answers within its circle only.
    if (!dismiss.isEmpty() && QLineF(dismiss.center(), at).length() <= dismiss.width() / 2) {
        if (auto run = content_.dismiss) run();
    }
}

} // namespace vorn
