#include "settings/general/qt/VDTabBarView.h"

#include "kit/ContentScale.h"
#include "kit/DuziPromptCenter.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/FloatingGlass.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"
#include "settings/general/qt/VDTabInfoBubble.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vorn {

namespace {

constexpr double kPadding = 4;
constexpr double kSpacing = 2;
constexpr double kTabHeight = 28.4;
constexpr double kMarkSize = 16;

QFont tabFont(const QPaintDevice* device) { return kitFont(device, shownAs(12.5), 500); }

} // namespace

VDTabBarView::VDTabBarView(QStringList titles, Binding<int> selection, Options options, DuziPromptCenter& prompts,
                           QWidget* parent)
    : KitWidget(parent), titles_(std::move(titles)), selection_(std::move(selection)), options_(std::move(options)),
      prompts_(prompts)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    setAccessibleName("Sub-tabs");
    if (const auto hint = tabAccessibilityHint(0, options_.info)) setAccessibleDescription(qs(*hint));
}

VDTabBarView::~VDTabBarView()
{
    // The bubble lives beside the bar, in the bar's host.
    if (bubble_) bubble_->deleteLater();
}

void VDTabBarView::setShowsInfo(bool shows)
{
    showsInfo_ = shows;
    if (!options_.info) return;
    if (!bubble_) bubble_ = new VDTabInfoBubble(*options_.info, parentWidget() ? parentWidget() : this);
    QRect bar = geometry();
    if (bubble_->parentWidget() == this) bar.moveTopLeft(QPoint(0, 0));
    bubble_->setShown(shows, bar);
}

double VDTabBarView::tabWidth(int index) const
{
    const QFontMetricsF metrics(tabFont(this));
    double text = metrics.horizontalAdvance(titles_[index]);
    if (index == 0 || (options_.renamable && *options_.renamable == index)) text = std::min(text, 150.0);
    double width = 24 + text;
    if (index == 0 && (options_.leadingSymbol || !options_.leadingIcon.isNull())) width += kMarkSize + 6;
    if (index == 0 && options_.info) width += 6 + 6;
    return width;
}

QRectF VDTabBarView::tabRect(int index) const
{
    double x = kPadding;
    for (int i = 0; i < index; ++i) x += tabWidth(i) + kSpacing;
    return QRectF(x, kPadding, tabWidth(index), kTabHeight);
}

void VDTabBarView::setLeadingSymbol(std::optional<QString> symbol)
{
    if (symbol == options_.leadingSymbol) return;
    // Only its presence sizes the first tab: the bar keeps its size when one symbol replaces another.
    const bool sized = options_.leadingSymbol.has_value() != symbol.has_value();
    options_.leadingSymbol = std::move(symbol);
    if (sized) updateGeometry();
    update();
}

QSize VDTabBarView::sizeHint() const
{
    double width = kPadding * 2;
    for (int i = 0; i < titles_.size(); ++i) width += tabWidth(i) + (i > 0 ? kSpacing : 0);
    return pixels(width, kTabHeight + kPadding * 2);
}

int VDTabBarView::tabAt(QPointF point) const
{
    for (int i = 0; i < titles_.size(); ++i)
        if (roundedPath(tabRect(i), kTabHeight / 2).contains(point)) return i;
    return -1;
}

QRectF VDTabBarView::dotRect() const
{
    const QRectF first = tabRect(0);
    return QRectF(first.right() - 12 - 6, first.center().y() - 3, 6, 6);
}

void VDTabBarView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const int tab = tabAt(event->position() / kContentScale);
    if (tab >= 0) keyTab_ = tab;
    if (tab >= 0 && selection_.set) selection_.set(tab);
    update();
}

int VDTabBarView::keyboardTab() const
{
    return hasFocus() && keyTab_ >= 0 && keyTab_ < titles_.size() ? keyTab_ : -1;
}

void VDTabBarView::focusInEvent(QFocusEvent* event)
{
    // The keyboard arrives on the chosen tab, as it would in any tab list.
    const int selected = selection_.get ? selection_.get() : 0;
    keyTab_ = selected >= 0 && selected < titles_.size() ? selected : 0;
    KitWidget::focusInEvent(event);
    if (keyboardTab() >= 0) kitAccessibleItemFocused(this, keyTab_);
}

bool VDTabBarView::keyActivate()
{
    const int tab = keyboardTab();
    if (tab < 0 || !selection_.set) return false;
    selection_.set(tab);
    update();
    return true;
}

bool VDTabBarView::keyMove(int dx, int dy)
{
    (void)dy;
    const int from = keyboardTab();
    if (dx == 0 || from < 0) return false;
    const int to = std::clamp(from + dx, 0, static_cast<int>(titles_.size()) - 1);
    if (to == from) return false;
    keyTab_ = to;
    update();
    kitAccessibleItemFocused(this, to);
    return true;
}

std::optional<KitWidget::FocusRing> VDTabBarView::focusRing() const
{
    const int tab = keyboardTab();
    if (tab < 0) return std::nullopt;
    return FocusRing{tabRect(tab), kTabHeight / 2};
}

void VDTabBarView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int tab = tabAt(event->position() / kContentScale);
    if (tab >= 0 && options_.renamable && *options_.renamable == tab) askForName(tab);
}

void VDTabBarView::contextMenuEvent(QContextMenuEvent* event)
{
    const int tab = tabAt(QPointF(event->pos()) / kContentScale);
    if (tab >= 0) openMenu(tab);
}

void VDTabBarView::openMenu(int tab)
{
    std::vector<DuziGlassMenuItem> items;
    for (const VDTabMenuEntry& entry : tabMenuEntries(tab, options_.renamable, static_cast<bool>(options_.onLeave))) {
        DuziGlassMenuItem item;
        item.title = entry.title;
        item.symbol = entry.symbol;
        if (entry.action == VDTabMenuEntry::Action::rename) item.run = [this, tab] { askForName(tab); };
        else item.run = options_.onLeave;
        items.push_back(std::move(item));
    }
    if (items.empty()) return;
    const QRectF frame = tabRect(tab);
    const QPointF origin = mapTo(window(), QPointF(0, 0)) / kContentScale;
    prompts_.showMenu(std::move(items),
                      Box{origin.x() + frame.x(), origin.y() + frame.y(), frame.width(), frame.height()}, true);
}

void VDTabBarView::askForName(int tab)
{
    prompts_.present(renameTabDialog(titles_[tab].toStdString(), options_.onRename));
}

void VDTabBarView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = event->position() / kContentScale;
    hoverTab(tabAt(point));
    if (options_.info) {
        const bool overDot = dotRect().adjusted(-5, -5, 5, 5).contains(point);
        if (overDot != showsInfo_) setShowsInfo(overDot);
    }
}

void VDTabBarView::hoverTab(int tab)
{
    if (tab == hovered_) return;
    KitAnimator& driver = animator();
    const Transaction curve = Transaction::animated(Animation::easeOut(kTabHoverSeconds));
    const int most = std::max(tab, hovered_);
    if (most >= static_cast<int>(tabHover_.size())) tabHover_.resize(static_cast<std::size_t>(most) + 1, Animated<double>(0.0));
    if (hovered_ >= 0) tabHover_[static_cast<std::size_t>(hovered_)].set(0.0, driver.now(), curve);
    if (tab >= 0) tabHover_[static_cast<std::size_t>(tab)].set(1.0, driver.now(), curve);
    hovered_ = tab;
    driver.run([this](double now) {
        return std::any_of(tabHover_.begin(), tabHover_.end(), [now](const auto& hover) { return hover.isAnimating(now); });
    });
}

double VDTabBarView::tabHover(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= tabHover_.size()) return 0;
    return std::clamp(tabHover_[static_cast<std::size_t>(index)].value(animator().now()), 0.0, 1.0);
}

void VDTabBarView::hoverChanged()
{
    if (!hovering()) {
        hoverTab(-1);
        if (showsInfo_) setShowsInfo(false);
    }
    update();
}

void VDTabBarView::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF bar(QPointF(0, 0), contentSize());
    paintSurface(painter, bar, bar.height() / 2, surfacePaint(VDRole::well, env.material, env.dark), env.dark);
    const int selected = selection_.get ? selection_.get() : 0;
    const QColor ink = env.dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    const QFont font = tabFont(this);
    for (int i = 0; i < titles_.size(); ++i) {
        const QRectF tab = tabRect(i);
        const bool on = i == selected;
        if (on) {
            painter.fillPath(roundedPath(tab, kTabHeight / 2), ink);
        } else if (const double hover = tabHover(i); hover > 0) {
            QColor faint = ink;
            faint.setAlphaF(0.07 * hover);
            painter.fillPath(roundedPath(tab, kTabHeight / 2), faint);
        }
        const int grey = tabLabelGrey(on, env.dark);
        const QColor label(grey, grey, grey);
        double x = tab.left() + 12;
        if (i == 0 && !options_.leadingIcon.isNull()) {
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(x, tab.center().y() - kMarkSize / 2, kMarkSize, kMarkSize), options_.leadingIcon);
            painter.restore();
            x += kMarkSize + 6;
        } else if (i == 0 && options_.leadingSymbol) {
            const VDSymbolSize size = tabLeadingSymbolSize(options_.leadingSymbol->toStdString());
            const double box = size.points + 2;
            symbolGlyph(painter, *options_.leadingSymbol, QRectF(x + (kMarkSize - box) / 2, tab.center().y() - box / 2, box, box), label);
            x += kMarkSize + 6;
        }
        double textWidth = tab.right() - 12 - x;
        if (i == 0 && options_.info) textWidth -= 12;
        painter.setFont(font);
        painter.setPen(label);
        painter.drawText(QRectF(x, tab.top(), textWidth, tab.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(font).elidedText(titles_[i], Qt::ElideRight, textWidth));
        if (i == 0 && options_.info) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().highlight());
            painter.drawEllipse(dotRect());
        }
    }
}

} // namespace vorn
