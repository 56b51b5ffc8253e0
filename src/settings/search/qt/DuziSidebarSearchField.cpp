#include "settings/search/qt/DuziSidebarSearchField.h"

#include "kit/ContentScale.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitPressableFacts.h"
#include "kit/qt/VornScrollIndicatorView.h"
#include "kit/qt/KitSymbols.h"
#include "settings/search/DuziSettingsSearchCatalogue.h"
#include "settings/search/qt/DuziInlineSearchField.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vorn {

namespace {

QColor grey(int level, double opacity = 1) { return QColor(level, level, level, static_cast<int>(opacity * 255 + 0.5)); }

struct Inks {
    QColor title, secondary, cap, hairline;
};

Inks inksFor(bool dark)
{
    return dark ? Inks{grey(246), grey(178), grey(203), QColor(255, 255, 255, 36)}
                : Inks{grey(30), grey(106), grey(53), QColor(0, 0, 0, 36)};
}

// The clear button over the search row: the panel paints it, this takes the keyboard and the clicks
// and tells assistive technology what it is. Made after the field, so Tab reaches it second; Escape
// on it does what Escape in the field does.
class SearchClearButton final : public KitWidget, public KitAccessibleSource {
public:
    SearchClearButton(std::function<void()> clear, std::function<void()> escape, QWidget* parent)
        : KitWidget(parent), clear_(std::move(clear)), escape_(std::move(escape))
    {
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Clear"));
    }

    KitAccessibleFacts accessibleFacts() const override
    {
        return kitPressableFacts(QAccessible::Button, QStringLiteral("Clear"), isEnabled());
    }
    void accessibleAction(const QString& action) override
    {
        if (action == QAccessibleActionInterface::pressAction()) clear_();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) clear_();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            escape_();
            event->accept();
            return;
        }
        KitWidget::keyPressEvent(event);
    }
    bool keyActivate() override
    {
        clear_();
        return true;
    }
    std::optional<FocusRing> focusRing() const override
    {
        const QSizeF size = contentSize();
        return FocusRing{QRectF(QPointF(0, 0), size), std::min(size.width(), size.height()) / 2};
    }

private:
    std::function<void()> clear_;
    std::function<void()> escape_;
};

} // namespace

DuziSidebarSearchField::DuziSidebarSearchField(DuziSearchPanelState::Outward outward, Scheduler& scheduler, QWidget* parent)
    : KitWidget(parent), state_(std::move(outward))
{
    indicator_ = new VornScrollIndicatorView(this, scheduler);
    setMouseTracking(true);
    setAccessibleName("Settings search");
    // The field's font is given in content units like every other length of the panel.
    field_ = new DuziInlineSearchField(
        toPixels(kFieldFontSize), {[this] { state_.moveDown(); stateChanged(true); }, [this] { state_.moveUp(); stateChanged(true); },
             [this] { state_.openSelected(); }, [this] { state_.escape(); stateChanged(false); },
             [this](bool focused) { state_.setWantsFocus(focused); }},
        this);
    field_->setPlaceholderText("Search settings");
    clear_ = new SearchClearButton([this] { clearQuery(); },
                                   [this] {
                                       field_->setFocus(Qt::OtherFocusReason);
                                       state_.escape();
                                       stateChanged(false);
                                   },
                                   this);
    clear_->hide();
    QObject::connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        state_.setQuery(text.toStdString());
        scrollTo(0, false);
        stateChanged(false);
    });
}

// The field tells this object when it loses the keyboard, which it does when it is deleted: deleted
// with the other children, after this object's own members are gone, it would call into them.
DuziSidebarSearchField::~DuziSidebarSearchField()
{
    delete field_;
}

void DuziSidebarSearchField::clearQuery()
{
    // The keyboard goes back to the field before the button hides, so it never falls out of the panel.
    if (clear_->hasFocus()) field_->setFocus(Qt::OtherFocusReason);
    state_.setQuery("");
    stateChanged(false);
}

void DuziSidebarSearchField::focusField()
{
    state_.setWantsFocus(true);
    field_->setFocus(Qt::OtherFocusReason);
    if (QWidget* top = window()) top->activateWindow();
}

double DuziSidebarSearchField::listContentHeight() const
{
    double height = 12; // padding 6 above and below
    if (state_.query().empty()) height += kHeadingHeight;
    const auto count = state_.shownItems().size();
    height += static_cast<double>(count) * kRowHeight + (count > 1 ? static_cast<double>(count - 1) * 3 : 0);
    if (state_.noMatchLine()) height += kNoMatchHeight;
    return height;
}

double DuziSidebarSearchField::listHeight() const
{
    return std::min(listContentHeight(), kListMaxHeight);
}

double DuziSidebarSearchField::contentHeight() const
{
    return kSearchRowHeight + 0.5 + listHeight() + 0.5 + kFooterHeight;
}

QRectF DuziSidebarSearchField::rowRect(int index) const
{
    double y = listTop() + 6 - listScroll() + (state_.query().empty() ? kHeadingHeight : 0);
    y += index * (kRowHeight + 3);
    return QRectF(6, y, contentSize().width() - 12, kRowHeight);
}

QRectF DuziSidebarSearchField::clearButtonRect() const
{
    const double right = contentSize().width() - 18;
    const QFont cap = kitFont(this, shownAs(11), 500);
    const double escWidth = QFontMetricsF(cap).horizontalAdvance("esc") + 14;
    return QRectF(right - escWidth - 12 - 18, (kSearchRowHeight - 18) / 2, 18, 18);
}

void DuziSidebarSearchField::resizeEvent(QResizeEvent*)
{
    const double width = contentSize().width();
    const double left = 18 + 16 + 12; // magnifier and its gap
    const double right = (state_.query().empty() ? clearButtonRect().right() : clearButtonRect().left() - 12) + 0;
    const double fieldRight = state_.query().empty() ? clearButtonRect().right() - 18 - 12 + 18 : clearButtonRect().left() - 12;
    (void)right;
    const double fieldWidth = std::max(40.0, fieldRight - left);
    field_->setGeometry(static_cast<int>(toPixels(left)), static_cast<int>(toPixels(12)),
                        static_cast<int>(toPixels(fieldWidth)), static_cast<int>(toPixels(kSearchRowHeight - 24)));
    const QRectF clear = clearButtonRect();
    clear_->setGeometry(QRectF(clear.topLeft() * kContentScale, clear.size() * kContentScale).toAlignedRect());
    clear_->setVisible(!state_.query().empty());
    (void)width;
    reportScroll();
}

double DuziSidebarSearchField::listScroll() const
{
    return scroll_.value(animator().now());
}

double DuziSidebarSearchField::highlightOf(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= light_.size()) return 0;
    return std::clamp(light_[static_cast<std::size_t>(row)].value(animator().now()), 0.0, 1.0);
}

void DuziSidebarSearchField::scrollTo(double offset, bool animated)
{
    scrollTarget_ = std::clamp(offset, 0.0, std::max(0.0, listContentHeight() - listHeight()));
    KitAnimator& driver = animator();
    if (!animated) {
        scroll_.reset(scrollTarget_);
        reportScroll();
        update();
        return;
    }
    scroll_.set(scrollTarget_, driver.now(), Transaction::animated(Animation::easeOut(kMotionSeconds)));
    driver.run([this](double now) {
        reportScroll();
        return scroll_.isAnimating(now);
    });
}

void DuziSidebarSearchField::reportScroll()
{
    const QRect frame(0, static_cast<int>(std::round(toPixels(listTop()))), width(),
                      static_cast<int>(std::round(toPixels(listHeight()))));
    indicator_->report(frame, {listScroll(), listContentHeight(), listHeight()});
}

void DuziSidebarSearchField::syncHighlight()
{
    const std::size_t count = state_.shownItems().size();
    const int selection = state_.selection();
    KitAnimator& driver = animator();
    if (light_.size() != count) {
        // A new list: its highlight stands at once where the selection is.
        light_.assign(count, Animated<double>(0.0));
        if (selection >= 0 && static_cast<std::size_t>(selection) < count) light_[static_cast<std::size_t>(selection)].reset(1.0);
        litRow_ = selection;
        return;
    }
    if (selection == litRow_) return;
    const Transaction curve = Transaction::animated(Animation::easeOut(kMotionSeconds));
    for (std::size_t i = 0; i < count; ++i)
        light_[i].set(static_cast<int>(i) == selection ? 1.0 : 0.0, driver.now(), curve);
    litRow_ = selection;
    driver.run([this](double now) {
        return std::any_of(light_.begin(), light_.end(), [now](const auto& light) { return light.isAnimating(now); });
    });
}

void DuziSidebarSearchField::reportToAssistiveTechnology()
{
    const std::size_t count = state_.shownItems().size();
    const int selection = state_.selection();
    if (state_.query() != toldQuery_ || count != toldCount_) {
        // Other rows: listeners read the list again, and the highlight with it.
        toldQuery_ = state_.query();
        toldCount_ = count;
        toldSelection_ = selection;
        kitAccessibleItemsChanged(this);
        return;
    }
    if (selection == toldSelection_) return;
    QAccessible::State changed;
    changed.selected = true;
    if (toldSelection_ >= 0) kitAccessibleItemStateChanged(this, toldSelection_, changed);
    toldSelection_ = selection;
    if (selection < 0 || static_cast<std::size_t>(selection) >= count) return;
    kitAccessibleItemStateChanged(this, selection, changed);
    // The keyboard stays in the field while the arrows move the highlight: the row is where it reads.
    QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == this || isAncestorOf(focused))) kitAccessibleItemFocused(this, selection);
}

void DuziSidebarSearchField::stateChanged(bool keepSelectionVisible)
{
    syncHighlight();
    reportToAssistiveTechnology();
    if (keepSelectionVisible && state_.scrollsToSelection()) {
        // The least scroll that brings the row into view, from where the list is heading.
        const double from = scrollTarget_;
        const QRectF row = rowRect(state_.selection()).translated(0, listScroll());
        const double top = listTop();
        const double bottom = top + listHeight();
        double to = from;
        if (row.top() - from < top) to = row.top() - top;
        else if (row.bottom() - from > bottom) to = row.bottom() - bottom + 6;
        if (to != from) scrollTo(to, true);
    }
    if (field_->text().toStdString() != state_.query()) field_->setText(QString::fromStdString(state_.query()));
    resizeEvent(nullptr);
    // The overlay sizes the panel to its content.
    const int wanted = static_cast<int>(toPixels(contentHeight()) + 0.5);
    if (height() != wanted) resize(width(), wanted);
    reportScroll();
    update();
}

int DuziSidebarSearchField::rowAt(QPointF point) const
{
    if (point.y() < listTop() || point.y() > listTop() + listHeight()) return -1;
    const int count = static_cast<int>(state_.shownItems().size());
    for (int i = 0; i < count; ++i)
        if (rowRect(i).contains(point)) return i;
    return -1;
}

void DuziSidebarSearchField::mouseMoveEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position() / kContentScale);
    if (row >= 0 && row != state_.selection()) {
        state_.pointerEntered(row);
        syncHighlight();
        update();
    }
}

void DuziSidebarSearchField::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPointF point = event->position() / kContentScale;
    if (!state_.query().empty() && clearButtonRect().contains(point)) {
        clearQuery();
        return;
    }
    const int row = rowAt(point);
    if (row >= 0) state_.clicked(row);
}

void DuziSidebarSearchField::wheelEvent(QWheelEvent* event)
{
    // The wheel moves the list at once.
    scrollTo(scrollTarget_ - event->angleDelta().y() / 4.0, false);
}

void DuziSidebarSearchField::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    const Inks inks = inksFor(env.dark);
    // The field's text in the title ink, its placeholder in the secondary ink.
    if (field_->palette().color(QPalette::Text) != inks.title) {
        QPalette palette = field_->palette();
        palette.setColor(QPalette::Text, inks.title);
        palette.setColor(QPalette::PlaceholderText, inks.secondary);
        field_->setPalette(palette);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const double width = contentSize().width();

    // Search row: magnifier, (field), clear button, the esc cap.
    paintKitSymbol(painter, KitSymbol::magnifier, QRectF(18, (kSearchRowHeight - 16) / 2, 16, 16), inks.secondary, 1.6);
    const QFont capFont = kitFont(this, shownAs(11), 500);
    const auto keyCap = [&](const QString& text, double x, double centreY) {
        const double w = QFontMetricsF(capFont).horizontalAdvance(text) + 14;
        const QRectF cap(x, centreY - 9, w, 18);
        paintSurface(painter, cap, 6, surfacePaint(VDRole::button, env.material, env.dark), env.dark);
        painter.setFont(capFont);
        painter.setPen(inks.cap);
        painter.drawText(cap, Qt::AlignCenter, text);
        return w;
    };
    {
        const double escWidth = QFontMetricsF(capFont).horizontalAdvance("esc") + 14;
        keyCap("esc", width - 18 - escWidth, kSearchRowHeight / 2);
    }
    if (!state_.query().empty()) {
        const QRectF clear = clearButtonRect();
        QColor ink = inks.secondary;
        ink.setAlphaF(0.8);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(clear.adjusted(2, 2, -2, -2));
        paintKitSymbol(painter, KitSymbol::cross, clear.adjusted(6, 6, -6, -6), env.dark ? QColor(30, 30, 30) : QColor(245, 245, 245), 1.4);
    }
    painter.fillRect(QRectF(0, kSearchRowHeight, width, 0.5), inks.hairline);

    // The list.
    const double top = listTop();
    const double height = listHeight();
    // The list is drawn into a layer of its own, so its edges can fade where it scrolls on.
    const qreal ratio = devicePixelRatioF();
    QImage layer((QSizeF(this->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    painter.setClipRect(QRectF(0, top, width, height));
    const double scroll = listScroll();
    const auto& items = state_.shownItems();
    if (state_.query().empty()) {
        QFont heading = kitFont(this, shownAs(11), 400);
        heading.setLetterSpacing(QFont::AbsoluteSpacing, 1.76);
        painter.setFont(heading);
        painter.setPen(inks.secondary);
        painter.drawText(QRectF(18, top + 6 + 8 - scroll, width - 36, 13), Qt::AlignLeft | Qt::AlignVCenter, "SUGGESTIONS");
    }
    const QFont titleFont = kitFont(this, shownAs(14.5), 500);
    const QFont chipFont = kitFont(this, shownAs(11), 400);
    const QFont sectionFont = kitFont(this, shownAs(12), 400);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const auto& item = items[static_cast<std::size_t>(i)];
        const QRectF row = rowRect(i);
        // The highlight (and its return glyph) eases from row to row.
        if (const double light = highlightOf(i); light > 0) {
            painter.save();
            painter.setOpacity(light);
            paintSurface(painter, row, 14, surfacePaint(VDRole::button, env.material, env.dark), env.dark);
            QFont glyph = kitFont(this, 12, 500);
            painter.setFont(glyph);
            painter.setPen(inks.secondary);
            painter.drawText(QRectF(row.right() - 14 - 14, row.top(), 14, row.height()), Qt::AlignCenter, QString::fromUtf8("\u21B5"));
            painter.restore();
        }
        const QString title = QString::fromStdString(item.title);
        painter.setFont(titleFont);
        painter.setPen(inks.title);
        const QFontMetricsF titleMetrics(titleFont);
        const double titleY = row.top() + 10;
        const double titleHeight = 18;
        const double titleMax = row.width() - 12 - 40 - 80;
        const QString shownTitle = titleMetrics.elidedText(title, Qt::ElideRight, titleMax);
        double x = row.left() + 12;
        const auto highlight = searchTitleHighlight(item.title, state_.query());
        if (highlight && shownTitle == title) {
            const QString before = QString::fromStdString(item.title.substr(0, highlight->first));
            const QString match = QString::fromStdString(item.title.substr(highlight->first, highlight->second - highlight->first));
            const QString after = QString::fromStdString(item.title.substr(highlight->second));
            painter.drawText(QPointF(x, titleY + 14), before);
            x += titleMetrics.horizontalAdvance(before);
            QFont underlined = titleFont;
            underlined.setUnderline(true);
            painter.setFont(underlined);
            painter.drawText(QPointF(x, titleY + 14), match);
            x += titleMetrics.horizontalAdvance(match);
            painter.setFont(titleFont);
            painter.drawText(QPointF(x, titleY + 14), after);
            x += titleMetrics.horizontalAdvance(after);
        } else {
            painter.drawText(QPointF(x, titleY + 14), shownTitle);
            x += titleMetrics.horizontalAdvance(shownTitle);
        }
        // The page chip beside the title.
        const QString pageName = QString::fromStdString(settingsPageName(item.page));
        const double chipWidth = QFontMetricsF(chipFont).horizontalAdvance(pageName) + 16;
        const QRectF chip(x + 10, titleY + 1, chipWidth, 16);
        paintSurface(painter, chip, 8, surfacePaint(VDRole::well, env.material, env.dark), env.dark);
        painter.setFont(chipFont);
        painter.setPen(inks.cap);
        painter.drawText(chip, Qt::AlignCenter, pageName);
        // The section line.
        painter.setFont(sectionFont);
        painter.setPen(inks.secondary);
        painter.drawText(QRectF(row.left() + 12, titleY + titleHeight + 3, row.width() - 52, 15), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(item.section));
    }
    if (const auto line = state_.noMatchLine()) {
        painter.setFont(kitFont(this, shownAs(13), 400));
        painter.setPen(inks.secondary);
        painter.drawText(QRectF(6, top + 6 + 22 - scroll, width - 12, 16), Qt::AlignCenter, QString::fromStdString(*line));
    }
    // 10 at the top while scrolled, 22 at the bottom while more follows.
    const bool above = scroll > 0.5;
    const bool below = scroll + height < listContentHeight() - 0.5;
    if (above || below) {
        QLinearGradient fade(0, top, 0, top + height);
        fade.setColorAt(0, QColor(0, 0, 0, above ? 0 : 255));
        fade.setColorAt(std::min(0.5, 10 / height), QColor(0, 0, 0, 255));
        fade.setColorAt(std::max(0.5, 1 - 22 / height), QColor(0, 0, 0, 255));
        fade.setColorAt(1, QColor(0, 0, 0, below ? 0 : 255));
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(QRectF(0, top, width, height), fade);
    }
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(0, 0), layer);
    painter.restore();

    // Footer: the key hints and the count.
    const double footerTop = top + height;
    painter.fillRect(QRectF(0, footerTop, width, 0.5), inks.hairline);
    const double centre = footerTop + 0.5 + kFooterHeight / 2;
    const QFont words = kitFont(this, shownAs(12), 400);
    double x = 18;
    x += keyCap(QString::fromUtf8("\u2191"), x, centre) + 4;
    x += keyCap(QString::fromUtf8("\u2193"), x, centre) + 4;
    painter.setFont(words);
    painter.setPen(inks.secondary);
    painter.drawText(QPointF(x, centre + 4), "navigate");
    x += QFontMetricsF(words).horizontalAdvance("navigate") + 16;
    x += keyCap(QString::fromUtf8("\u21B5"), x, centre) + 4;
    painter.setFont(words);
    painter.setPen(inks.secondary);
    painter.drawText(QPointF(x, centre + 4), "open");
    if (const auto count = state_.resultCount()) {
        const QString text = QString::fromStdString(*count);
        painter.drawText(QRectF(0, footerTop, width - 18, kFooterHeight), Qt::AlignRight | Qt::AlignVCenter, text);
    }
}

} // namespace vorn
