/*
 * Keeps one widget over its parent and redraws it from the prompt center's current menu and
 * dialog. A published change runs promptsChanged(), which shows or hides the layer, resets
 * per-prompt state and places the text field; painting and mouse handling then ask the same
 * geometry methods, so what is drawn and what can be hit agree. Geometry is computed on demand in
 * content units and is not stored, apart from the line edit's pixel frame. Clicks and keys go back
 * to the center as confirm, cancel, choose or close, and the visible result comes from what it
 * publishes next. A dialog takes precedence over a menu in drawing and in clicks and keys.
 */
#include "settings/kit/qt/DuziPromptLayer.h"

#include "settings/kit/ContentScale.h"
#include "settings/kit/KitColour.h"
#include "settings/kit/SurfacePaint.h"
#include "settings/kit/qt/FloatingGlass.h"
#include "settings/kit/qt/KitPainter.h"
#include "settings/kit/qt/KitSymbols.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace vorn {

namespace {

// Both texts are escaped, so characters such as < and & show literally. The two-argument arg()
// fills both places in one pass, so a "%1" inside a label stays as it is. HexArgb carries the
// colour's alpha along.
QString paragraphHtml(const DialogParagraph& paragraph, const QColor& ink, const QColor& soft)
{
    QString html;
    if (!paragraph.label.empty())
        html += QStringLiteral("<span style=\"font-weight:600; color:%1\">%2</span>")
                    .arg(ink.name(QColor::HexArgb), qs(paragraph.label).toHtmlEscaped());
    html += QStringLiteral("<span style=\"color:%1\">%2</span>").arg(soft.name(QColor::HexArgb), qs(paragraph.rest).toHtmlEscaped());
    return html;
}

// Measures a paragraph by laying it out as paintDialog() does. Font, zero margin, width and
// alignment have to match there, or the text would outgrow or underfill the space reserved for it.
double textHeight(const QFont& font, const QString& html, double width, bool centred)
{
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setTextWidth(width);
    document.setHtml(html);
    if (centred) document.setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    return document.size().height();
}

} // namespace

// The layer keeps a reference to the center, which therefore has to outlive it. The parent is
// watched for resizes so that the layer keeps covering it.
DuziPromptLayer::DuziPromptLayer(DuziPromptCenter& center, QWidget* parent)
    : KitWidget(parent), center_(center), field_(new QLineEdit(this))
{
    // Without tracking, move events would arrive only while a button is held, and rows would not
    // light up under a resting button.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    field_->setFrame(false);
    field_->hide();
    field_->installEventFilter(this);
    QObject::connect(field_, &QLineEdit::returnPressed, this, [this] { center_.confirm(field_->text().toStdString()); });
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    menuSubscription_ = center_.menu().subscribe([this](const auto&) { promptsChanged(); });
    dialogSubscription_ = center_.dialog().subscribe([this](const auto&) { promptsChanged(); });
    // Brings the layer in line with whatever is already published, and hides it when there is
    // nothing.
    promptsChanged();
}

bool DuziPromptLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        // Escape in the field cancels the dialog like Escape anywhere on it.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            center_.cancel();
            return true;
        }
    }
    return KitWidget::eventFilter(watched, event);
}

// Runs for both subscriptions and handles menu and dialog together, since they share visibility
// and keyboard focus.
void DuziPromptLayer::promptsChanged()
{
    const auto& menu = center_.menu().value();
    const auto& dialog = center_.dialog().value();
    const std::optional<Uuid> menuId = menu ? std::optional(menu->id) : std::nullopt;
    // Comparing ids separates a new prompt from the same one published again; the latter keeps its
    // hovered row.
    if (menuId != shownMenu_) {
        // A fresh card starts unlocked; a chosen card stays locked until it is gone.
        if (menuId) chosen_.reset();
        shownMenu_ = menuId;
        hoveredRow_ = -1;
    }
    const std::optional<Uuid> dialogId = dialog ? std::optional(dialog->id) : std::nullopt;
    // The field is filled only when the dialog's id changes, so publishing the same dialog again
    // does not overwrite what the user has typed.
    if (dialogId != shownDialog_) {
        shownDialog_ = dialogId;
        if (dialog && dialog->text) {
            field_->setText(qs(*dialog->text));
            field_->selectAll(); // typing replaces the current text
        }
    }
    const bool anything = menu || dialog;
    setVisible(anything);
    if (anything) {
        raise();
        if (const auto geometry = dialogGeometry(); geometry && geometry->field) {
            const QRectF f = *geometry->field;
            // The line edit is a child widget and needs pixels, while the geometry is in content
            // units. Ten units come off each side: a field 210 wide leaves 190 for the text.
            field_->setGeometry(QRect(static_cast<int>(toPixels(f.x() + 10)), static_cast<int>(toPixels(f.y())),
                                      static_cast<int>(toPixels(f.width() - 20)), static_cast<int>(toPixels(f.height()))));
            const KitEnvironment env = environment();
            field_->setFont(kitFont(field_, shownAs(13), 500));
            QPalette palette = field_->palette();
            palette.setColor(QPalette::Text, toQColor(primaryInk(env.dark)));
            // The line edit stays see-through because paintDialog() draws the field's surface
            // beneath it.
            palette.setColor(QPalette::Base, Qt::transparent);
            field_->setPalette(palette);
            field_->show();
            field_->setFocus();
        } else {
            field_->hide();
            // With no field the layer itself takes the focus, so that Return and Escape reach
            // keyPressEvent().
            setFocus();
        }
    } else {
        field_->hide();
    }
    update();
}

// Mouse positions come in pixels and have to pass through here before they are compared with any
// of the rectangles below.
QPointF DuziPromptLayer::contentPoint(const QPointF& pixels) const
{
    return {toContent(pixels.x()), toContent(pixels.y())};
}

// Size and placement are worked out again on each call from the menu and the layer's present size,
// so the card follows a resized parent.
std::optional<QRectF> DuziPromptLayer::menuCardRect() const
{
    const auto& menu = center_.menu().value();
    if (!menu) return std::nullopt;
    const GlassMenuSize size = glassMenuSize(menu->items, menu->fitsWords, menu->from);
    const QSizeF layer = contentSize();
    const Vec2 at = glassMenuPlacement(*menu, size, layer.width(), layer.height());
    return QRectF(at.x, at.y, size.width, size.height);
}

// Finds a row by adding up the heights above it, because separators have a height of their own. In
// a menu of entry, separator, entry, the last row starts at the card's top plus the padding,
// kMenuRowHeight and kMenuSeparatorHeight. Without a menu, or with an index past the end, the
// result is an empty rectangle, which contains no point.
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

// Lays the dialog out from top to bottom with y as a running position, first relative to the
// card's own corner. The card's height is known only once y has passed the buttons, so the card is
// placed last and the parts are moved by its corner afterwards.
std::optional<DuziPromptLayer::DialogGeometry> DuziPromptLayer::dialogGeometry() const
{
    const auto& dialog = center_.dialog().value();
    if (!dialog) return std::nullopt;
    const GlassDialogLayout layout = glassDialogLayout(*dialog);
    const KitEnvironment env = environment();
    DialogGeometry g;
    const double W = layout.width;
    const QFont titleFont = kitFont(this, shownAs(19), 600);
    // Margins of 26 on both sides, the 40 icon and a gap of 14 come off the width: a card 400 wide
    // leaves 294 for the title.
    const double titleWidth = W - 52 - 40 - 14;
    const double titleHeight =
        QFontMetricsF(titleFont, this).boundingRect(QRectF(0, 0, titleWidth, 1e6), Qt::TextWordWrap, qs(dialog->title)).height();
    double y = 26;
    // The header is at least as tall as the icon, and the shorter of icon and title is centred
    // against the other. A title 24 high starts 8 below the header's top.
    const double headerHeight = std::max(40.0, titleHeight);
    g.icon = QRectF(26, y + (headerHeight - 40) / 2, 40, 40);
    g.title = QRectF(26 + 40 + 14, y + (headerHeight - titleHeight) / 2, titleWidth, titleHeight);
    if (layout.centred) {
        // Icon and title are centred as one group, using the title's unwrapped width plus one unit
        // of slack. With W at 400 and a title width of 146, the group is 200 wide, so the icon
        // starts at 100 and the title at 154.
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
            // The colours are placeholders, as ink does not affect the height.
            const double h = textHeight(paragraphFont, paragraphHtml(paragraph, Qt::white, Qt::white), W - 52, layout.centred);
            g.paragraphs.emplace_back(26, y, W - 52, h);
            y += h;
        }
        if (dialog->text) {
            // The gap separates the field from paragraphs above it; a field that comes first in
            // the body gets none.
            if (!first) y += 14;
            g.field = QRectF((W - 210) / 2, y, 210, 34);
            y += 34;
        }
        y += 16;
    }
    g.secondDivider = y;
    y += 14;
    // There are three cases: a lone button in the middle, a centred pair with cancel on the left,
    // or buttons against the right margin. With W at 400, confirm 90 and cancel 80, the pair
    // starts at 111 and confirm at 199; in the right-aligned form confirm starts at 284 and cancel
    // at 196.
    const double confirmX = layout.centred && !layout.cancelWidth ? (W - layout.confirmWidth) / 2
                            : layout.centred ? (W - layout.confirmWidth - 8 - *layout.cancelWidth) / 2 + *layout.cancelWidth + 8
                                             : W - 26 - layout.confirmWidth;
    g.confirm = QRectF(confirmX, y, layout.confirmWidth, 30);
    if (layout.cancelWidth) g.cancel = QRectF(confirmX - 8 - *layout.cancelWidth, y, *layout.cancelWidth, 30);
    // The button height and the bottom margin complete y, which from here on is the card's full
    // height.
    y += 30 + 20;
    const QSizeF layer = contentSize();
    const double lift = layout.centred ? 4 : 0;
    // A centred layout sits 4 units above the middle: a card 148 high in a layer of 600 starts at
    // 222 instead of 226.
    g.card = QRectF((layer.width() - W) / 2, (layer.height() - y) / 2 - lift, W, y);
    // Everything so far was relative to the card.
    const QPointF offset = g.card.topLeft();
    g.icon.translate(offset), g.title.translate(offset), g.confirm.translate(offset);
    for (QRectF& p : g.paragraphs) p.translate(offset);
    if (g.field) g.field->translate(offset);
    if (g.cancel) g.cancel->translate(offset);
    // A negative value means the dialog has no body, and paintDialog() tests for it. Moving it
    // with the rest could turn it into a visible line.
    if (g.firstDivider >= 0) g.firstDivider += offset.y();
    g.secondDivider += offset.y();
    (void)env;
    return g;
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

// The result is empty both when no dialog is open and when the open one has no cancel button.
std::optional<QRectF> DuziPromptLayer::cancelButtonRect() const
{
    const auto g = dialogGeometry();
    return g ? g->cancel : std::nullopt;
}

// Paints shadow, glass and then rows, each row in the rectangle that the mouse handlers test.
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
        // Once an entry is chosen, it alone stays lit and the hovered row no longer counts. A
        // disabled entry is not lit in either case.
        const bool lit = item.enabled && (isChosen || (!chosen_ && static_cast<int>(i) == hoveredRow_));
        if (lit) painter.fillPath(roundedPath(row, single ? 15 : 12), toQColor(tint(env.dark, 0.1)));
        painter.save();
        painter.setOpacity(item.enabled ? 1 : 0.4);
        double x = row.x() + 10;
        if (item.symbol) {
            symbolGlyph(painter, qs(*item.symbol), QRectF(x, row.center().y() - 8, 16, 16), toQColor(ink, 0.85));
            x += 16 + 9;
        }
        // The title gets what the symbol and checkmark leave over. In a row 200 wide with both, it
        // starts at 35 and ends at 171, so 136 units remain before it is elided.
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

// Draws from the back to the front: the dimming over the whole layer, the card's shadow and glass,
// then its contents. An open menu is dimmed too, having been painted before.
void DuziPromptLayer::paintDialog(QPainter& painter, const KitEnvironment& env)
{
    const auto& dialog = center_.dialog().value();
    const auto g = dialogGeometry();
    if (!dialog || !g) return;
    const GlassDialogLayout layout = glassDialogLayout(*dialog);
    painter.fillRect(QRectF(QPointF(0, 0), contentSize()), toQColor(black(env.dark ? 0.46 : 0.26)));
    paintShadow(painter, g->card, 30, {black(env.dark ? 0.5 : 0.22), 30, 14});
    paintFloatingGlass(painter, g->card, 30, VornBacking::behindWindow, env);

    const QColor ink = toQColor(primaryInk(env.dark));
    const QColor soft = toQColor(captionInk(env.dark));
    paintSurface(painter, g->icon, 20, surfacePaint(VDRole::button, env.material, env.dark), env.dark);
    symbolGlyph(painter, qs(layout.icon), g->icon.adjusted(11, 11, -11, -11), ink);
    painter.setPen(ink);
    painter.setFont(kitFont(this, shownAs(19), 600));
    painter.drawText(g->title, Qt::TextWordWrap | (layout.centred ? Qt::AlignHCenter : Qt::AlignLeft), qs(dialog->title));

    const QColor hairline = toQColor(hairlineColour(env.dark));
    // The half-unit line is centred on the divider's position, hence the shift by 0.25.
    if (g->firstDivider >= 0) painter.fillRect(QRectF(g->card.x() + 26, g->firstDivider - 0.25, g->card.width() - 52, 0.5), hairline);
    painter.fillRect(QRectF(g->card.x() + 26, g->secondDivider - 0.25, g->card.width() - 52, 0.5), hairline);

    const QFont paragraphFont = kitFont(this, shownAs(12.5), 400);
    for (std::size_t i = 0; i < g->paragraphs.size(); ++i) {
        QTextDocument document;
        document.setDefaultFont(paragraphFont);
        document.setDocumentMargin(0);
        document.setTextWidth(g->paragraphs[i].width());
        if (layout.centred) document.setDefaultTextOption(QTextOption(Qt::AlignHCenter));
        // Index i is valid in both lists because dialogGeometry() adds one rectangle for each
        // paragraph of the same layout, in the same order.
        document.setHtml(paragraphHtml(layout.paragraphs[i], ink, soft));
        painter.save();
        // A text document draws from its own origin, so the painter is moved to the paragraph and
        // restored afterwards.
        painter.translate(g->paragraphs[i].topLeft());
        document.drawContents(&painter);
        painter.restore();
    }
    if (g->field) paintSurface(painter, *g->field, 10, surfacePaint(VDRole::field, env.material, env.dark), env.dark);

    // The confirming button: a filled capsule in the tint with the inverse ink.
    painter.fillPath(roundedPath(g->confirm, 15), toQColor(tint(env.dark, 1)));
    painter.setPen(toQColor(env.dark ? black() : white()));
    painter.setFont(kitFont(this, shownAs(12.5), 600));
    painter.drawText(g->confirm, Qt::AlignCenter | Qt::TextSingleLine, qs(dialog->confirmTitle));
    // A cancel rectangle exists when the layout gives a cancel width; the dereference below relies
    // on cancelTitle being set in that case.
    if (g->cancel) {
        paintSurface(painter, *g->cancel, 15, surfacePaint(VDRole::button, env.material, env.dark), env.dark);
        painter.setPen(ink);
        painter.setFont(kitFont(this, shownAs(12.5), 500));
        painter.drawText(*g->cancel, Qt::AlignCenter | Qt::TextSingleLine, qs(*dialog->cancelTitle));
    }
}

void DuziPromptLayer::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One scale for the whole painter lets both paint methods work in the content units of the
    // geometry.
    painter.scale(kContentScale, kContentScale);
    paintMenu(painter, env); // the dialog lies above the menu
    paintDialog(painter, env);
}

void DuziPromptLayer::mousePressEvent(QMouseEvent* event)
{
    event->accept(); // nothing under an open prompt gets the click
}

// Actions happen on release. An open dialog is handled first and returns in every case, so a menu
// beneath it cannot be reached.
void DuziPromptLayer::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const QPointF p = contentPoint(event->position());
    if (const auto g = dialogGeometry()) {
        if (g->confirm.contains(p)) center_.confirm(field_->text().toStdString());
        else if (g->cancel && g->cancel->contains(p)) center_.cancel();
        return; // the backdrop swallows everything else
    }
    const auto& menu = center_.menu().value();
    const auto card = menuCardRect();
    if (!menu || !card) return;
    // This comes before the lock check, so a click outside still closes a menu in which an entry
    // has been chosen.
    if (!card->contains(p)) {
        center_.closeMenu(menu->id);
        return;
    }
    if (chosen_) return; // locked after the first choice
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const DuziGlassMenuItem& item = menu->items[i];
        if (!menuRowRect(i).contains(p) || item.isSeparator || !item.enabled) continue;
        // The lock is set before the center is told: should choose() publish a new menu at once,
        // promptsChanged() clears the lock for it, and setting it afterwards would lock the wrong
        // card. The center receives the row's index with separators counted, so the entry after
        // one entry and a separator is 2.
        chosen_ = item.id;
        center_.choose(menu->id, i);
        return;
    }
}

// Separators, disabled entries and points outside the rows give -1. A repaint is asked for only
// when the row changes, and after a choice the hover is left alone.
void DuziPromptLayer::mouseMoveEvent(QMouseEvent* event)
{
    const auto& menu = center_.menu().value();
    if (!menu || chosen_) return;
    const QPointF p = contentPoint(event->position());
    int hovered = -1;
    for (std::size_t i = 0; i < menu->items.size(); ++i)
        if (menuRowRect(i).contains(p) && menu->items[i].enabled && !menu->items[i].isSeparator) hovered = static_cast<int>(i);
    if (hovered != hoveredRow_) {
        hoveredRow_ = hovered;
        update();
    }
}

void DuziPromptLayer::keyPressEvent(QKeyEvent* event)
{
    const auto& dialog = center_.dialog().value();
    if (dialog) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) center_.confirm(field_->text().toStdString());
        else if (event->key() == Qt::Key_Escape) center_.cancel();
        // An open dialog consumes all keys that reach the layer, so none of them acts on the
        // window behind. With only a menu open, Escape alone is consumed and other keys take the
        // base class's path.
        return event->accept();
    }
    if (const auto& menu = center_.menu().value(); menu && event->key() == Qt::Key_Escape) {
        center_.closeMenu(menu->id);
        return event->accept();
    }
    KitWidget::keyPressEvent(event);
}

} // namespace vorn
