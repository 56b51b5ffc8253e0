#include "kit/qt/DuziPromptLayer.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/DuziEditField.h"
#include "kit/qt/FloatingGlass.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/WidgetOpacity.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace vorn {

namespace {

QString paragraphHtml(const DialogParagraph& paragraph, const QColor& ink, const QColor& soft)
{
    QString html;
    if (!paragraph.label.empty())
        html += QStringLiteral("<span style=\"font-weight:600; color:%1\">%2</span>")
                    .arg(ink.name(QColor::HexArgb), qs(paragraph.label).toHtmlEscaped());
    html += QStringLiteral("<span style=\"color:%1\">%2</span>").arg(soft.name(QColor::HexArgb), qs(paragraph.rest).toHtmlEscaped());
    // A single line break stays a break inside its paragraph.
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

// A message paragraph laid out as the dialog draws it: wrapped to `width`, 2.5 between its lines.
constexpr double kDialogLineSpacing = 2.5;

void layOutDialogParagraph(QTextDocument& document, const QFont& font, const QString& html, double width, bool centred)
{
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setTextWidth(width);
    if (centred) document.setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    document.setHtml(html);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    spacing.setLineHeight(kDialogLineSpacing, QTextBlockFormat::LineDistanceHeight);
    cursor.mergeBlockFormat(spacing);
}

double textHeight(const QFont& font, const QString& html, double width, bool centred)
{
    QTextDocument document;
    layOutDialogParagraph(document, font, html, width, centred);
    return document.size().height();
}

constexpr double kMenuFadeSeconds = 0.14;
constexpr double kDialogFadeSeconds = 0.16;
constexpr double kDialogEntranceSeconds = 0.22;
constexpr double kDialogHeaderRise = 6;
constexpr double kDialogBodyRise = 8;
constexpr double kDialogCardStartScale = 0.98;
constexpr double kRowLightSeconds = 0.1;

// The picture of a prompt that just closed, fading out over the content; it takes no clicks and
// goes when the fade ends.
class PromptAfterimage : public QWidget {
public:
    PromptAfterimage(QWidget* parent, const QRect& geometry, QImage picture, double seconds)
        : QWidget(parent), picture_(std::move(picture)), seconds_(seconds), animator_(new KitAnimator(this))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(geometry);
        opacity_.set(0.0, animator_->now(), Transaction::animated(Animation::easeOut(seconds_)));
        animator_->run([this](double now) {
            if (opacity_.isAnimating(now)) return true;
            deleteLater();
            return false;
        });
        show();
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(std::clamp(opacity_.value(animator_->now()), 0.0, 1.0));
        painter.drawImage(QPointF(0, 0), picture_);
    }

private:
    QImage picture_;
    double seconds_;
    Animated<double> opacity_{1.0};
    KitAnimator* animator_;
};

} // namespace

DuziPromptLayer::DuziPromptLayer(DuziPromptCenter& center, QWidget* parent)
    : KitWidget(parent), center_(center)
{
    // The dialog's text field: an edit field without a placeholder, 13 points medium, 34 high, that
    // takes the focus when shown and confirms the dialog on Return.
    field_ = new DuziEditField({[this] { return fieldText_; }, [this](std::string text) { fieldText_ = std::move(text); }},
                               {QString(), 13, 500, 34, true}, this);
    field_->setOnSubmit([this] { confirmDialog(); });
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    field_->hide();
    field_->lineEdit()->installEventFilter(this);
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    menuSubscription_ = center_.menu().subscribe([this](const auto&) { promptsChanged(); });
    dialogSubscription_ = center_.dialog().subscribe([this](const auto&) { promptsChanged(); });
    promptsChanged();
}

bool DuziPromptLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    if (watched == field_->lineEdit() && event->type() == QEvent::KeyPress) {
        // Escape in the field cancels the dialog like Escape anywhere on it.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            center_.cancel();
            return true;
        }
    }
    return KitWidget::eventFilter(watched, event);
}

void DuziPromptLayer::promptsChanged()
{
    const auto& menu = center_.menu().value();
    const auto& dialog = center_.dialog().value();
    const std::optional<Uuid> menuId = menu ? std::optional(menu->id) : std::nullopt;
    const std::optional<Uuid> dialogNow = dialog ? std::optional(dialog->id) : std::nullopt;
    fadeOut(shownMenu_ && menuId != shownMenu_, shownDialog_ && dialogNow != shownDialog_);
    KitAnimator& driver = animator();
    if (menuId != shownMenu_) {
        menuPresence_.reset(0.0);
        menuPresence_.set(1.0, driver.now(), Transaction::animated(Animation::easeOut(kMenuFadeSeconds)));
        rowLight_.assign(menu ? menu->items.size() : 0, Animated<double>(0.0));
        driver.run([this](double now) { return menuPresence_.isAnimating(now); });
        // A fresh card starts unlocked; a chosen card stays locked until it is gone.
        if (menuId) chosen_.reset();
        shownMenu_ = menuId;
        hoveredRow_ = -1;
    }
    const std::optional<Uuid> dialogId = dialog ? std::optional(dialog->id) : std::nullopt;
    if (dialogId != shownDialog_) {
        shownDialog_ = dialogId;
        dialogPresence_.reset(0.0);
        dialogPresence_.set(1.0, driver.now(), Transaction::animated(Animation::easeOut(kDialogFadeSeconds)));
        driver.run([this](double now) { return dialogPresence_.isAnimating(now); });
        // A new dialog enters afresh: header and body rise into place, the card grows to full size.
        dialogEntrance_.reset(0.0);
        dialogEntrance_.set(1.0, driver.now(), Transaction::animated(Animation::easeOut(kDialogEntranceSeconds)));
        driver.run([this](double now) {
            placeField(dialogEntrance_.value(now));
            return dialogEntrance_.isAnimating(now);
        });
        hoveredButton_ = pressedButton_ = DialogButton::none;
        confirmHover_.reset(0.0);
        cancelHover_.reset(0.0);
        fieldText_ = dialog && dialog->text ? *dialog->text : std::string();
        field_->refresh();
        if (dialog && dialog->text) field_->lineEdit()->selectAll(); // typing replaces the current text
    }
    const bool anything = menu || dialog;
    const bool wasVisible = isVisible();
    if (anything && !wasVisible) {
        QWidget* focused = QApplication::focusWidget();
        focusBefore_ = focused && focused != this && !isAncestorOf(focused) ? focused : nullptr;
    }
    setVisible(anything);
    if (!anything && wasVisible && focusBefore_ && focusBefore_->isVisible()) focusBefore_->setFocus(Qt::OtherFocusReason);
    if (anything) {
        raise();
        if (const auto geometry = dialogGeometry(); geometry && geometry->field) {
            placeField(dialogEntrance());
            field_->show();
            field_->lineEdit()->setFocus();
        } else {
            field_->hide();
            setFocus();
        }
    } else {
        field_->hide();
    }
    update();
    kitAccessibleItemsChanged(this);
}

KitAccessibleFacts DuziPromptLayer::accessibleFacts() const
{
    KitAccessibleFacts facts;
    if (const auto& dialog = center_.dialog().value()) {
        facts.role = QAccessible::Dialog;
        facts.name = qs(dialog->title);
        facts.description = qs(dialog->message);
    } else if (center_.menu().value()) {
        facts.role = QAccessible::PopupMenu;
        facts.name = QStringLiteral("Menu");
        facts.leaf = true; // the dialog's hidden field is no part of a menu
    } else {
        facts.invisible = true;
        facts.leaf = true;
    }
    return facts;
}

int DuziPromptLayer::accessibleItemCount() const
{
    if (const auto& dialog = center_.dialog().value()) return dialog->cancelTitle ? 2 : 1;
    if (const auto& menu = center_.menu().value()) return static_cast<int>(menu->items.size());
    return 0;
}

KitAccessibleFacts DuziPromptLayer::accessibleItem(int index) const
{
    KitAccessibleFacts facts;
    auto pixels = [](const QRectF& r) {
        return QRectF(toPixels(r.x()), toPixels(r.y()), toPixels(r.width()), toPixels(r.height())).toAlignedRect();
    };
    if (const auto& dialog = center_.dialog().value()) {
        const auto g = dialogGeometry();
        if (!g) return facts;
        facts.role = QAccessible::Button;
        facts.actions = {QAccessibleActionInterface::pressAction()};
        if (index == 0) {
            facts.name = qs(dialog->confirmTitle);
            facts.rect = pixels(g->confirm);
        } else if (dialog->cancelTitle && g->cancel) {
            facts.name = qs(*dialog->cancelTitle);
            facts.rect = pixels(*g->cancel);
        }
        return facts;
    }
    const auto& menu = center_.menu().value();
    if (!menu || index < 0 || static_cast<std::size_t>(index) >= menu->items.size()) return facts;
    const DuziGlassMenuItem& item = menu->items[static_cast<std::size_t>(index)];
    facts.rect = pixels(menuRowRect(static_cast<std::size_t>(index)));
    if (item.isSeparator) {
        facts.role = QAccessible::Separator;
        return facts;
    }
    facts.role = QAccessible::MenuItem;
    facts.name = qs(item.title);
    facts.checkable = item.checked;
    facts.checked = item.checked;
    facts.focused = index == hoveredRow_;
    facts.disabled = !item.enabled;
    if (item.enabled && !chosen_) facts.actions = {QAccessibleActionInterface::pressAction()};
    return facts;
}

void DuziPromptLayer::accessibleItemAction(int index, const QString& action)
{
    if (action != QAccessibleActionInterface::pressAction() || index < 0) return;
    if (center_.dialog().value()) {
        if (index == 0) confirmDialog();
        else center_.cancel();
        return;
    }
    chooseRow(static_cast<std::size_t>(index));
}

void DuziPromptLayer::chooseRow(std::size_t index)
{
    const auto& menu = center_.menu().value();
    if (!menu || chosen_ || index >= menu->items.size()) return;
    const DuziGlassMenuItem& item = menu->items[index];
    if (item.isSeparator || !item.enabled) return;
    chosen_ = item.id;
    center_.choose(menu->id, index);
}

bool DuziPromptLayer::keyActivate()
{
    if (!center_.menu().value() || hoveredRow_ < 0) return false;
    chooseRow(static_cast<std::size_t>(hoveredRow_));
    return true;
}

bool DuziPromptLayer::keyMove(int, int dy)
{
    const auto& menu = center_.menu().value();
    if (!menu || chosen_ || dy == 0) return false;
    // The next row that can be chosen, past separators and disabled rows; the ends hold.
    const int count = static_cast<int>(menu->items.size());
    for (int row = hoveredRow_ < 0 ? (dy > 0 ? 0 : count - 1) : hoveredRow_ + dy; row >= 0 && row < count; row += dy) {
        const DuziGlassMenuItem& item = menu->items[static_cast<std::size_t>(row)];
        if (item.isSeparator || !item.enabled) continue;
        highlightRow(row);
        kitAccessibleItemFocused(this, row);
        break;
    }
    return true;
}

QPointF DuziPromptLayer::contentPoint(const QPointF& pixels) const
{
    return {toContent(pixels.x()), toContent(pixels.y())};
}

std::optional<QRectF> DuziPromptLayer::menuCardRect() const
{
    const auto& menu = center_.menu().value();
    if (!menu) return std::nullopt;
    const GlassMenuSize size = glassMenuSize(menu->items, menu->fitsWords, menu->from);
    const QSizeF layer = contentSize();
    const Vec2 at = glassMenuPlacement(*menu, size, layer.width(), layer.height());
    return QRectF(at.x, at.y, size.width, size.height);
}

QRectF DuziPromptLayer::menuRowRect(std::size_t index) const
{
    const auto& menu = center_.menu().value();
    const auto card = menuCardRect();
    if (!menu || !card) return {};
    const bool single = glassMenuSize(menu->items, menu->fitsWords, menu->from).single;
    const double pad = single ? 5 : 6;
    double y = card->y() + pad;
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const double h = menu->items[i].isSeparator ? kMenuSeparatorHeight : kMenuRowHeight;
        if (i == index) return {card->x() + pad, y, card->width() - 2 * pad, h};
        y += h;
    }
    return {};
}

std::optional<DuziPromptLayer::DialogGeometry> DuziPromptLayer::dialogGeometry() const
{
    const auto& dialog = center_.dialog().value();
    if (!dialog) return std::nullopt;
    const GlassDialogLayout layout = glassDialogLayout(*dialog);
    const KitEnvironment env = environment();
    DialogGeometry g;
    const double W = layout.width;
    const QFont titleFont = kitFont(this, shownAs(19), 600);
    const double titleWidth = W - 52 - 40 - 14;
    const double titleHeight =
        QFontMetricsF(titleFont, this).boundingRect(QRectF(0, 0, titleWidth, 1e6), Qt::TextWordWrap, qs(dialog->title)).height();
    double y = 26;
    const double headerHeight = std::max(40.0, titleHeight);
    g.icon = QRectF(26, y + (headerHeight - 40) / 2, 40, 40);
    g.title = QRectF(26 + 40 + 14, y + (headerHeight - titleHeight) / 2, titleWidth, titleHeight);
    if (layout.centred) {
        const double titleNatural =
            std::min(titleWidth, QFontMetricsF(titleFont, this).horizontalAdvance(qs(dialog->title)) + 1);
        const double start = (W - (40 + 14 + titleNatural)) / 2;
        g.icon.moveLeft(start);
        g.title = QRectF(start + 54, g.title.y(), titleNatural, titleHeight);
    }
    y += headerHeight + 18;
    if (layout.hasBody) {
        g.firstDivider = y;
        y += 16;
        const QFont paragraphFont = kitFont(this, shownAs(12.5), 400);
        bool first = true;
        for (const DialogParagraph& paragraph : layout.paragraphs) {
            if (!first) y += 14;
            first = false;
            const double h = textHeight(paragraphFont, paragraphHtml(paragraph, Qt::white, Qt::white), W - 52, layout.centred);
            g.paragraphs.emplace_back(26, y, W - 52, h);
            y += h;
        }
        if (dialog->text) {
            if (!first) y += 14;
            g.field = QRectF((W - 210) / 2, y, 210, 34);
            y += 34;
        }
        y += 16;
    }
    g.secondDivider = y;
    y += 14;
    const double confirmX = layout.centred && !layout.cancelWidth ? (W - layout.confirmWidth) / 2
                            : layout.centred ? (W - layout.confirmWidth - 8 - *layout.cancelWidth) / 2 + *layout.cancelWidth + 8
                                             : W - 26 - layout.confirmWidth;
    g.confirm = QRectF(confirmX, y, layout.confirmWidth, 30);
    if (layout.cancelWidth) g.cancel = QRectF(confirmX - 8 - *layout.cancelWidth, y, *layout.cancelWidth, 30);
    y += 30 + 20;
    const QSizeF layer = contentSize();
    const double lift = layout.centred ? 4 : 0;
    g.card = QRectF((layer.width() - W) / 2, (layer.height() - y) / 2 - lift, W, y);
    // Everything so far was relative to the card.
    const QPointF offset = g.card.topLeft();
    g.icon.translate(offset), g.title.translate(offset), g.confirm.translate(offset);
    for (QRectF& p : g.paragraphs) p.translate(offset);
    if (g.field) g.field->translate(offset);
    if (g.cancel) g.cancel->translate(offset);
    if (g.firstDivider >= 0) g.firstDivider += offset.y();
    g.secondDivider += offset.y();
    (void)env;
    return g;
}

void DuziPromptLayer::placeField(double entrance)
{
    const auto geometry = dialogGeometry();
    if (!geometry || !geometry->field) return;
    const QRectF f = geometry->field->translated(0, kDialogBodyRise * (1 - entrance));
    field_->setGeometry(QRect(static_cast<int>(std::round(toPixels(f.x()))), static_cast<int>(std::round(toPixels(f.y()))),
                              static_cast<int>(std::round(toPixels(f.width()))), static_cast<int>(std::round(toPixels(f.height())))));
    setWidgetOpacity(field_, entrance);
}

double DuziPromptLayer::dialogEntrance() const
{
    return dialogEntrance_.value(animator().now());
}

std::vector<QRectF> DuziPromptLayer::dialogParagraphRects() const
{
    const auto g = dialogGeometry();
    return g ? g->paragraphs : std::vector<QRectF>{};
}

std::optional<QRectF> DuziPromptLayer::dialogCardRect() const
{
    const auto g = dialogGeometry();
    return g ? std::optional(g->card) : std::nullopt;
}

std::optional<QRectF> DuziPromptLayer::confirmButtonRect() const
{
    const auto g = dialogGeometry();
    return g ? std::optional(g->confirm) : std::nullopt;
}

std::optional<QRectF> DuziPromptLayer::cancelButtonRect() const
{
    const auto g = dialogGeometry();
    return g ? g->cancel : std::nullopt;
}

void DuziPromptLayer::paintMenu(QPainter& painter, const KitEnvironment& env)
{
    const auto& menu = center_.menu().value();
    const auto card = menuCardRect();
    if (!menu || !card) return;
    const bool single = glassMenuSize(menu->items, menu->fitsWords, menu->from).single;
    const double radius = single ? 20 : 18;
    paintShadow(painter, *card, radius, {black(env.dark ? 0.45 : 0.2), 18, 8});
    paintFloatingGlass(painter, *card, radius, VornBacking::inWindow, env);
    const Rgba ink = primaryInk(env.dark);
    const QFont font = kitFont(this, shownAs(13), 500);
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const DuziGlassMenuItem& item = menu->items[i];
        const QRectF row = menuRowRect(i);
        if (item.isSeparator) {
            painter.fillRect(QRectF(row.x() + 6, row.y() + 5, row.width() - 12, 1), toQColor(ink, 0.12));
            continue;
        }
        const bool isChosen = chosen_ && *chosen_ == item.id;
        const bool lit = item.enabled && (isChosen || (!chosen_ && static_cast<int>(i) == hoveredRow_));
        // The hover highlight eases in and out; the chosen row stays lit at once.
        const double light = isChosen ? 1.0 : i < rowLight_.size() ? rowLight_[i].value(animator().now()) : (lit ? 1.0 : 0.0);
        if (item.enabled && light > 0) painter.fillPath(roundedPath(row, single ? 15 : 12), toQColor(tint(env.dark, 0.1 * light)));
        painter.save();
        painter.setOpacity(item.enabled ? 1 : 0.4);
        double x = row.x() + 10;
        if (item.symbol) {
            symbolGlyph(painter, qs(*item.symbol), QRectF(x, row.center().y() - 8, 16, 16), toQColor(ink, 0.85));
            x += 16 + 9;
        }
        double right = row.right() - 10;
        if (item.checked) {
            paintKitSymbol(painter, KitSymbol::checkmark, QRectF(right - 11, row.center().y() - 5.5, 11, 11), toQColor(ink), 1.6);
            right -= 11 + 8;
        }
        painter.setFont(font);
        painter.setPen(toQColor(ink));
        const QFontMetricsF metrics(font, this);
        painter.drawText(QRectF(x, row.y(), right - x, row.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(qs(item.title), Qt::ElideRight, right - x));
        painter.restore();
    }
}

void DuziPromptLayer::paintDialog(QPainter& painter, const KitEnvironment& env)
{
    const auto& dialog = center_.dialog().value();
    const auto g = dialogGeometry();
    if (!dialog || !g) return;
    const GlassDialogLayout layout = glassDialogLayout(*dialog);
    painter.fillRect(QRectF(QPointF(0, 0), contentSize()), toQColor(black(env.dark ? 0.46 : 0.26)));
    const double now = animator().now();
    const double entrance = std::clamp(dialogEntrance_.value(now), 0.0, 1.0);
    // The card grows about its centre while it enters.
    const double scale = kDialogCardStartScale + (1 - kDialogCardStartScale) * entrance;
    painter.save();
    painter.translate(g->card.center());
    painter.scale(scale, scale);
    painter.translate(-g->card.center());
    paintShadow(painter, g->card, 30, {black(env.dark ? 0.5 : 0.22), 30, 14});
    paintFloatingGlass(painter, g->card, 30, VornBacking::behindWindow, env);

    const QColor ink = toQColor(primaryInk(env.dark));
    const QColor soft = toQColor(captionInk(env.dark));
    const double baseOpacity = painter.opacity();
    // The header: transparent and 6 lower at the start of the entrance.
    painter.save();
    painter.setOpacity(baseOpacity * entrance);
    painter.translate(0, kDialogHeaderRise * (1 - entrance));
    paintSurface(painter, g->icon, 20, surfacePaint(VDRole::button, env.material, env.dark), env.dark);
    symbolGlyph(painter, qs(layout.icon), g->icon.adjusted(11, 11, -11, -11), ink);
    painter.setPen(ink);
    painter.setFont(kitFont(this, shownAs(19), 600));
    painter.drawText(g->title, Qt::TextWordWrap | (layout.centred ? Qt::AlignHCenter : Qt::AlignLeft), qs(dialog->title));
    painter.restore();

    const QColor hairline = toQColor(hairlineColour(env.dark));
    if (g->firstDivider >= 0) painter.fillRect(QRectF(g->card.x() + 26, g->firstDivider - 0.25, g->card.width() - 52, 0.5), hairline);
    painter.fillRect(QRectF(g->card.x() + 26, g->secondDivider - 0.25, g->card.width() - 52, 0.5), hairline);

    // The body: transparent and 8 lower at the start.
    painter.save();
    painter.setOpacity(baseOpacity * entrance);
    painter.translate(0, kDialogBodyRise * (1 - entrance));
    const QFont paragraphFont = kitFont(this, shownAs(12.5), 400);
    for (std::size_t i = 0; i < g->paragraphs.size(); ++i) {
        QTextDocument document;
        layOutDialogParagraph(document, paragraphFont, paragraphHtml(layout.paragraphs[i], ink, soft), g->paragraphs[i].width(),
                              layout.centred);
        painter.save();
        painter.translate(g->paragraphs[i].topLeft());
        document.drawContents(&painter);
        painter.restore();
    }
    painter.restore();

    // The buttons fade in where they stand.
    painter.save();
    painter.setOpacity(baseOpacity * entrance);
    const bool enabled = isEnabled();
    paintButtonFace(painter, this, VDButton::Style::popoutPrimary, g->confirm, qs(dialog->confirmTitle), {}, env,
                    {confirmHover_.value(now), pressedButton_ == DialogButton::confirm, enabled, false});
    if (g->cancel)
        paintButtonFace(painter, this, VDButton::Style::pill, *g->cancel, qs(*dialog->cancelTitle), {}, env,
                        {cancelHover_.value(now), pressedButton_ == DialogButton::cancel, enabled, false});
    painter.restore();
    painter.restore();
}

DuziPromptLayer::DialogButton DuziPromptLayer::dialogButtonAt(const QPointF& p) const
{
    const auto g = dialogGeometry();
    if (!g) return DialogButton::none;
    if (roundedPath(g->confirm, g->confirm.height() / 2).contains(p)) return DialogButton::confirm;
    if (g->cancel && roundedPath(*g->cancel, g->cancel->height() / 2).contains(p)) return DialogButton::cancel;
    return DialogButton::none;
}

void DuziPromptLayer::hoverDialogButton(DialogButton button)
{
    if (!isEnabled()) button = DialogButton::none; // a disabled dialog takes no hover
    if (button == hoveredButton_) return;
    hoveredButton_ = button;
    KitAnimator& driver = animator();
    const Transaction curve = Transaction::animated(Animation::easeOut(kHoverSeconds));
    confirmHover_.set(button == DialogButton::confirm ? 1.0 : 0.0, driver.now(), curve);
    cancelHover_.set(button == DialogButton::cancel ? 1.0 : 0.0, driver.now(), curve);
    driver.run([this](double now) { return confirmHover_.isAnimating(now) || cancelHover_.isAnimating(now); });
}

namespace {

// A transparent picture of the widget's size at its pixel ratio, painted in content units.
void paintPicture(QImage& picture, const QWidget& widget, const std::function<void(QPainter&)>& paint)
{
    const double ratio = widget.devicePixelRatioF();
    const QSize size(static_cast<int>(std::ceil(widget.width() * ratio)), static_cast<int>(std::ceil(widget.height() * ratio)));
    if (picture.size() != size) {
        picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
    }
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    paint(painter);
}

} // namespace

void DuziPromptLayer::paintEvent(QPaintEvent*)
{
    // Drawn through pictures that are kept: a prompt that closes fades out on its last frame.
    const KitEnvironment env = environment();
    paintPicture(menuFrame_, *this, [&](QPainter& picture) { paintMenu(picture, env); });
    paintPicture(dialogFrame_, *this, [&](QPainter& picture) { paintDialog(picture, env); });
    QPainter painter(this);
    painter.setOpacity(std::clamp(menuPresence(), 0.0, 1.0));
    painter.drawImage(QPointF(0, 0), menuFrame_); // the dialog lies above the menu
    painter.setOpacity(std::clamp(dialogPresence(), 0.0, 1.0));
    painter.drawImage(QPointF(0, 0), dialogFrame_);
}

void DuziPromptLayer::fadeOut(bool menu, bool dialog)
{
    if (!parentWidget() || !isVisible() || (!menu && !dialog)) return;
    if (menu && !menuFrame_.isNull()) {
        new PromptAfterimage(parentWidget(), geometry(), menuFrame_, kMenuFadeSeconds);
        menuFrame_.fill(Qt::transparent);
    }
    if (dialog && !dialogFrame_.isNull()) {
        QImage picture = dialogFrame_;
        if (field_->isVisible()) {
            // The field draws itself; lay its last look into the picture too.
            QPainter over(&picture);
            over.drawPixmap(field_->geometry().topLeft(), field_->grab());
        }
        new PromptAfterimage(parentWidget(), geometry(), std::move(picture), kDialogFadeSeconds);
        dialogFrame_.fill(Qt::transparent);
    }
}

void DuziPromptLayer::confirmDialog()
{
    // A copy: closing the dialog clears the field before onConfirm runs.
    const std::string text = fieldText_;
    center_.confirm(text);
}

double DuziPromptLayer::menuPresence() const
{
    return menuPresence_.value(animator().now());
}

double DuziPromptLayer::dialogPresence() const
{
    return dialogPresence_.value(animator().now());
}

QLineEdit* DuziPromptLayer::field() const
{
    return field_->lineEdit();
}

void DuziPromptLayer::mousePressEvent(QMouseEvent* event)
{
    event->accept(); // nothing under an open prompt gets the click
    if (event->button() == Qt::LeftButton && isEnabled() && center_.dialog().value()) {
        pressedButton_ = dialogButtonAt(contentPoint(event->position()));
        update();
    }
}

void DuziPromptLayer::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const QPointF p = contentPoint(event->position());
    if (center_.dialog().value()) {
        // A button acts when the press began and ended on it.
        const DialogButton pressed = std::exchange(pressedButton_, DialogButton::none);
        update();
        if (event->button() != Qt::LeftButton || pressed == DialogButton::none || dialogButtonAt(p) != pressed) return;
        if (pressed == DialogButton::confirm) confirmDialog();
        else center_.cancel();
        return; // the backdrop swallows everything else
    }
    const auto& menu = center_.menu().value();
    const auto card = menuCardRect();
    if (!menu || !card) return;
    if (!card->contains(p)) {
        center_.closeMenu(menu->id);
        return;
    }
    if (chosen_) return; // locked after the first choice
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const DuziGlassMenuItem& item = menu->items[i];
        if (!menuRowRect(i).contains(p) || item.isSeparator || !item.enabled) continue;
        chooseRow(i);
        return;
    }
}

void DuziPromptLayer::mouseMoveEvent(QMouseEvent* event)
{
    if (center_.dialog().value()) {
        hoverDialogButton(dialogButtonAt(contentPoint(event->position())));
        if (pressedButton_ != DialogButton::none) update();
        return;
    }
    const auto& menu = center_.menu().value();
    if (!menu || chosen_) return;
    const QPointF p = contentPoint(event->position());
    int hovered = -1;
    for (std::size_t i = 0; i < menu->items.size(); ++i)
        if (menuRowRect(i).contains(p) && menu->items[i].enabled && !menu->items[i].isSeparator) hovered = static_cast<int>(i);
    highlightRow(hovered);
}

void DuziPromptLayer::leaveEvent(QEvent* event)
{
    KitWidget::leaveEvent(event);
    hoverDialogButton(DialogButton::none);
}

void DuziPromptLayer::changeEvent(QEvent* event)
{
    KitWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange) return;
    // A disabled dialog shows its buttons dimmed, neither lit nor held down.
    pressedButton_ = DialogButton::none;
    hoverDialogButton(DialogButton::none);
    update();
}

void DuziPromptLayer::highlightRow(int hovered)
{
    if (hovered == hoveredRow_) return;
    KitAnimator& driver = animator();
    const Transaction curve = Transaction::animated(Animation::easeOut(kRowLightSeconds));
    if (hoveredRow_ >= 0 && static_cast<std::size_t>(hoveredRow_) < rowLight_.size())
        rowLight_[static_cast<std::size_t>(hoveredRow_)].set(0.0, driver.now(), curve);
    if (hovered >= 0 && static_cast<std::size_t>(hovered) < rowLight_.size())
        rowLight_[static_cast<std::size_t>(hovered)].set(1.0, driver.now(), curve);
    hoveredRow_ = hovered;
    driver.run([this](double now) {
        return std::any_of(rowLight_.begin(), rowLight_.end(), [now](const auto& light) { return light.isAnimating(now); });
    });
}

void DuziPromptLayer::keyPressEvent(QKeyEvent* event)
{
    const auto& dialog = center_.dialog().value();
    if (dialog) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) confirmDialog();
        else if (event->key() == Qt::Key_Escape) center_.cancel();
        return event->accept();
    }
    if (const auto& menu = center_.menu().value(); menu && event->key() == Qt::Key_Escape) {
        center_.closeMenu(menu->id);
        return event->accept();
    }
    KitWidget::keyPressEvent(event);
}

} // namespace vorn
