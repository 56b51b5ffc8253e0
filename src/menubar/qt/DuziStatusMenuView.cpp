#include "menubar/qt/DuziStatusMenuView.h"

#include "menubar/qt/DuziStatusSymbol.h"
#include "model/DuziBrand.h"
#include "kit/VornInterface.h"
#include "kit/qt/FloatingGlass.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/VornRunArrow.h"
#include "kit/qt/KitSymbols.h"
#include "toolkit/render/BrandMark.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace vorn {

namespace {

using Row = DuziStatusMenuModel::Row;

constexpr double kTop = 28, kSide = 64, kBottom = 64;
constexpr double kHeader = 56, kUpdate = 52, kPrimary = 50, kTiles = 106, kDivider = 11, kLooks = 62, kPlain = 40,
                 kVersion = 26;
constexpr double kLineHeight = 26, kLineGap = 6;

QColor grey(int level, double alpha = 1) { return QColor(level, level, level, static_cast<int>(std::lround(alpha * 255))); }
QColor strong(bool dark) { return dark ? grey(246) : grey(30); }
QColor caption(bool dark) { return dark ? grey(203) : grey(53); }
QColor body(bool dark) { return dark ? grey(178) : grey(106); }
QColor contrast(bool dark, double alpha = 1) { return dark ? grey(255, alpha) : grey(0, alpha); }
QColor primaryInk(bool dark, double alpha = 1) { return dark ? grey(255, alpha) : grey(0, alpha); }

QFont cardFont(double pixels, QFont::Weight weight = QFont::Normal)
{
    QFont f;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    f.setWeight(weight);
    return f;
}

void capsule(QPainter& p, const QRectF& rect, const QBrush& fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
}

void capsuleStroke(QPainter& p, const QRectF& rect, const QColor& colour, double width, double radius = -1)
{
    const QRectF inner = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    p.setPen(QPen(colour, width));
    p.setBrush(Qt::NoBrush);
    const double r = radius < 0 ? inner.height() / 2 : radius;
    p.drawRoundedRect(inner, r, r);
}

const char* rowTitle(Row row)
{
    switch (row) {
    case Row::settings: return "Settings…";
    case Row::updates: return "Check for Updates…";
    case Row::notifications: return "Turn On Update Notifications…";
    default: return "";
    }
}

// The keyboard-lock glyph: a keyboard with a sparkle.
void paintLockGlyph(QPainter& p, const QRectF& box, const QColor& ink)
{
    const QRectF keyboard(box.left(), box.top() + box.height() * 0.35, box.width() * 0.82, box.height() * 0.55);
    p.setPen(QPen(ink, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(keyboard, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(keyboard.left() + 2.2 + col * 2.8, keyboard.top() + 2 + row * 2.6, 1.6, 1.4));
    p.drawRect(QRectF(keyboard.left() + 3.5, keyboard.bottom() - 2.6, keyboard.width() - 7, 1.3));
    const QPointF star(box.right() - 2.5, box.top() + 3);
    QPainterPath sparkle;
    sparkle.moveTo(star + QPointF(0, -3));
    sparkle.quadTo(star, star + QPointF(3, 0));
    sparkle.quadTo(star, star + QPointF(0, 3));
    sparkle.quadTo(star, star + QPointF(-3, 0));
    sparkle.quadTo(star, star + QPointF(0, -3));
    p.drawPath(sparkle);
}

// The plain rows' symbols: a gear, two chasing arrows, a bell, the power sign.
void paintRowGlyph(QPainter& p, Row row, const QRectF& box, const QColor& ink)
{
    const QPointF c = box.center();
    p.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (row) {
    case Row::settings: {
        for (int i = 0; i < 8; ++i) {
            const double a = i * std::numbers::pi / 4;
            const QPointF d(std::cos(a), std::sin(a));
            p.drawLine(c + d * 4.6, c + d * 6.6);
        }
        p.drawEllipse(c, 4.6, 4.6);
        p.drawEllipse(c, 1.8, 1.8);
        break;
    }
    case Row::updates: {
        const QRectF ring(c.x() - 5.5, c.y() - 5.5, 11, 11);
        p.drawArc(ring, 20 * 16, 140 * 16);
        p.drawArc(ring, 200 * 16, 140 * 16);
        p.drawLine(c + QPointF(-5.2, -2.3), c + QPointF(-5.4, -5.0));
        p.drawLine(c + QPointF(-5.2, -2.3), c + QPointF(-2.6, -2.6));
        p.drawLine(c + QPointF(5.2, 2.3), c + QPointF(5.4, 5.0));
        p.drawLine(c + QPointF(5.2, 2.3), c + QPointF(2.6, 2.6));
        break;
    }
    case Row::notifications: {
        QPainterPath bell;
        bell.moveTo(c + QPointF(-5, 3.5));
        bell.cubicTo(c + QPointF(-4, 2), c + QPointF(-4.4, -5.8), c + QPointF(0, -5.8));
        bell.cubicTo(c + QPointF(4.4, -5.8), c + QPointF(4, 2), c + QPointF(5, 3.5));
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawLine(c + QPointF(-1.5, 5.6), c + QPointF(1.5, 5.6));
        break;
    }
    default: {
        p.drawArc(QRectF(c.x() - 5.5, c.y() - 5, 11, 11), 125 * 16, 290 * 16);
        p.drawLine(c + QPointF(0, -6.5), c + QPointF(0, -0.5));
        break;
    }
    }
}

// The scheme symbols: a half-filled circle, a crescent, a sun.
void paintSchemeSymbol(QPainter& p, int option, const QPointF& centre, const QColor& ink)
{
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::NoBrush);
    const double r = 5;
    if (option == 0) { // auto
        p.drawEllipse(centre, r, r);
        QPainterPath half;
        half.moveTo(centre + QPointF(0, -r));
        half.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 90, 180);
        half.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(half);
    } else if (option == 1) { // dark: a crescent
        QPainterPath moon;
        moon.addEllipse(centre, r, r);
        QPainterPath bite;
        bite.addEllipse(centre + QPointF(3.2, -2.4), r * 0.85, r * 0.85);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(moon.subtracted(bite));
    } else { // light: a sun
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(centre, 2.8, 2.8);
        p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            const double a = i * std::numbers::pi / 4;
            const QPointF d(std::cos(a), std::sin(a));
            p.drawLine(centre + d * 4.3, centre + d * 5.8);
        }
    }
}

void paintMaterialDisc(QPainter& p, int kind, const QPointF& centre, const QColor& ink)
{
    p.setPen(Qt::NoPen);
    if (kind == 1) { // frost: a soft disc
        QRadialGradient soft(centre, 7.1);
        QColor edge = ink;
        edge.setAlphaF(0);
        soft.setColorAt(0, ink);
        soft.setColorAt(0.62, ink);
        soft.setColorAt(1, edge);
        p.setBrush(soft);
        p.drawEllipse(centre, 7.1, 7.1);
    } else if (kind == 2) { // liquid: a glassy disc with a glint
        const QRectF disc(centre.x() - 6.5, centre.y() - 6.5, 13, 13);
        QLinearGradient glass(disc.topLeft(), disc.bottomRight());
        auto at = [&ink](double alpha) {
            QColor c = ink;
            c.setAlphaF(alpha);
            return c;
        };
        glass.setColorAt(0, at(0.95));
        glass.setColorAt(0.5, at(0.18));
        glass.setColorAt(1, at(0.75));
        p.setBrush(glass);
        p.drawEllipse(disc);
        capsuleStroke(p, disc, ink, 1.2);
        p.save();
        p.translate(centre + QPointF(-2.2, -2.6));
        p.rotate(-35);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QPointF(0, 0), 2.2, 1.1);
        p.restore();
    } else {
        p.setBrush(ink);
        p.drawEllipse(centre, 6, 6);
    }
}

} // namespace

DuziStatusMenuView::DuziStatusMenuView(Services services, QWidget* parent)
    : KitWidget(parent), services_(std::move(services))
{
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QString::fromStdString(DuziBrand::name));
    DuziStatusMenuModel& model = services_.menu.model;
    const auto repaint = [this](const auto&) { update(); };
    // Every row's model exists before anything can be highlighted, so each row shows the highlight.
    for (const Row row : {Row::update, Row::show, Row::tiles, Row::settings, Row::updates, Row::notifications, Row::quit}) {
        subscriptions_.push_back(model.rowModel(row).highlighted.subscribe(repaint));
        subscriptions_.push_back(model.rowModel(row).byKeyboard.subscribe(repaint));
    }
    const auto relayout = [this](const auto&) {
        layoutItems();
        updateGeometry();
        update();
    };
    subscriptions_.push_back(model.highlight.subscribe([this](const auto&) { highlightChanged(); }));
    subscriptions_.push_back(model.showsNotifications.subscribe(relayout));
    subscriptions_.push_back(model.card.updateVersion.subscribe(relayout));
    subscriptions_.push_back(model.card.subtitle.subscribe(repaint));
    subscriptions_.push_back(model.card.zararIruzLocked.subscribe(repaint));
    subscriptions_.push_back(model.tiles.focused.subscribe(repaint));
    subscriptions_.push_back(model.tiles.hovered.subscribe(repaint));
    subscriptions_.push_back(model.tiles.byKeyboard.subscribe(repaint));
    subscriptions_.push_back(model.look.duziScheme.subscribe(repaint));
    subscriptions_.push_back(model.look.duziMaterial.subscribe(repaint));
    subscriptions_.push_back(services_.interface.scheme().subscribe(repaint));
    subscriptions_.push_back(services_.interface.material().subscribe(repaint));
    layoutItems();
    resize(sizeHint());
}

DuziStatusMenuView::~DuziStatusMenuView() = default;

void DuziStatusMenuView::layoutItems()
{
    const DuziStatusMenuModel& model = services_.menu.model;
    items_.clear();
    double y = kTop + 4;
    const auto add = [&](Kind kind, double height, std::optional<Row> row = std::nullopt) {
        items_.push_back({kind, row, QRectF(kSide, y, cardWidth, height)});
        y += height;
    };
    add(Kind::header, kHeader);
    if (model.card.updateVersion.value()) add(Kind::row, kUpdate, Row::update);
    add(Kind::row, kPrimary, Row::show);
    add(Kind::tiles, kTiles, Row::tiles);
    add(Kind::divider, kDivider);
    add(Kind::looks, kLooks);
    add(Kind::divider, kDivider);
    add(Kind::row, kPlain, Row::settings);
    add(Kind::row, kPlain, Row::updates);
    if (model.showsNotifications.value()) add(Kind::row, kPlain, Row::notifications);
    add(Kind::divider, kDivider);
    add(Kind::row, kPlain, Row::quit);
    add(Kind::version, kVersion);
    y += 2;
    card_ = QRectF(kSide, kTop, cardWidth, y - kTop);
}

QSize DuziStatusMenuView::sizeHint() const
{
    return QSize(static_cast<int>(cardWidth + 2 * kSide), static_cast<int>(std::ceil(card_.bottom() + kBottom)));
}

void DuziStatusMenuView::resizeEvent(QResizeEvent*) { layoutItems(); }

std::optional<QRectF> DuziStatusMenuView::rowRect(Row row) const
{
    for (const Item& item : items_)
        if (item.row == row) return item.rect;
    return std::nullopt;
}

std::optional<QRectF> DuziStatusMenuView::tileRect(int tile) const
{
    const auto band = rowRect(Row::tiles);
    if (!band || tile < 0 || tile > 1) return std::nullopt;
    const double width = (cardWidth - 20 - 8) / 2;
    return QRectF(band->left() + 10 + tile * (width + 8), band->top() + 3, width, band->height() - 6);
}

std::optional<QRectF> DuziStatusMenuView::segmentRect(int line, int control, int segment) const
{
    for (const Item& item : items_) {
        if (item.kind != Kind::looks) continue;
        const double top = item.rect.top() + 2 + line * (kLineHeight + kLineGap);
        const double left = item.rect.left() + 16 + 28 + 8;
        const double controlLeft = control == 0 ? left : left + 92 + 8;
        const double controlWidth = control == 0 ? 92 : cardWidth - 32 - 28 - 8 - 92 - 8;
        const double segmentWidth = (controlWidth - 4 - 2) / 3;
        return QRectF(controlLeft + 2 + segment * (segmentWidth + 1), top + 2, segmentWidth, 22);
    }
    return std::nullopt;
}

std::optional<Row> DuziStatusMenuView::rowAt(const QPointF& point) const
{
    for (const Item& item : items_)
        if (item.row && item.rect.contains(point)) return item.row;
    return std::nullopt;
}

std::optional<int> DuziStatusMenuView::tileAt(const QPointF& point) const
{
    for (int tile = 0; tile < 2; ++tile)
        if (const auto rect = tileRect(tile); rect && rect->contains(point)) return tile;
    return std::nullopt;
}

void DuziStatusMenuView::hoverAt(const QPointF& point)
{
    DuziStatusMenuModel& model = services_.menu.model;
    const std::optional<Row> row = rowAt(point);
    if (row != pointerRow_) {
        // Leaving: only a highlight that is still this row's goes; the keyboard may have moved it.
        if (pointerRow_ && model.highlight.value() == pointerRow_) model.setHighlight(std::nullopt, false);
        pointerRow_ = row;
        if (row) model.setHighlight(row, false);
    }
    const std::optional<int> tile = row == Row::tiles ? tileAt(point) : std::nullopt;
    if (tile != pointerTile_) {
        if (pointerTile_ && model.tiles.hovered.value() == pointerTile_) model.tiles.hovered.set(std::nullopt);
        pointerTile_ = tile;
        if (tile) {
            model.tiles.byKeyboard.set(false);
            model.tiles.hovered.set(tile);
            model.tiles.focused.set(*tile); // Return afterwards runs the tile last pointed at
        }
    }
}

void DuziStatusMenuView::mouseMoveEvent(QMouseEvent* event) { hoverAt(event->position()); }

void DuziStatusMenuView::leaveEvent(QEvent* event)
{
    hoverAt(QPointF(-1, -1));
    KitWidget::leaveEvent(event);
}

void DuziStatusMenuView::mousePressEvent(QMouseEvent* event)
{
    // The window's margins around the card are transparent but still the card's window, and they
    // cover the tray icon under which the card hangs: a press there counts as a press outside.
    if (!card_.contains(event->position())) services_.menu.closeCard();
}

void DuziStatusMenuView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPointF point = event->position();
    for (int line = 0; line < 2; ++line)
        for (int control = 0; control < 2; ++control)
            for (int segment = 0; segment < 3; ++segment)
                if (const auto rect = segmentRect(line, control, segment); rect && rect->contains(point)) {
                    chooseSegment(line, control, segment);
                    return;
                }
    const std::optional<Row> row = rowAt(point);
    if (!row) return;
    if (*row == Row::tiles) {
        if (const auto tile = tileAt(point)) services_.menu.activate(Row::tiles, *tile);
        return;
    }
    services_.menu.activate(*row, std::nullopt);
}

namespace {
constexpr double kArrowSeconds = 0.2;
}

void DuziStatusMenuView::highlightChanged()
{
    const bool lit = services_.menu.model.highlight.value() == Row::show;
    if (lit != arrowLit_) {
        arrowLit_ = lit;
        KitAnimator& driver = animator();
        arrowActive_.set(lit ? 1.0 : 0.0, driver.now(), Transaction::animated(Animation::easeOut(kArrowSeconds)));
        driver.run([this](double now) { return arrowActive_.isAnimating(now); });
    }
    update();
}

double DuziStatusMenuView::arrowActive() const
{
    return std::clamp(arrowActive_.value(animator().now()), 0.0, 1.0);
}

std::array<std::optional<int>, 4> DuziStatusMenuView::selectedSegments() const
{
    const auto schemeIndex = [](VornScheme s) { return s == VornScheme::automatic ? 0 : s == VornScheme::dark ? 1 : 2; };
    std::array<std::optional<int>, 4> selected;
    selected[0] = schemeIndex(services_.interface.scheme().value());
    selected[1] = static_cast<int>(services_.interface.material().value());
    if (const auto palette = services_.menu.model.look.duziScheme.value())
        selected[2] = *palette == DuziPalette::dark ? 1 : *palette == DuziPalette::light ? 2 : 0;
    if (const auto material = services_.menu.model.look.duziMaterial.value()) selected[3] = static_cast<int>(*material);
    return selected;
}

std::optional<int> DuziStatusMenuView::selectedSegment(int line, int control) const
{
    if (line < 0 || line > 1 || control < 0 || control > 1) return std::nullopt;
    return selectedSegments()[static_cast<std::size_t>(line * 2 + control)];
}

std::optional<double> DuziStatusMenuView::thumbPosition(int line, int control) const
{
    if (line < 0 || line > 1 || control < 0 || control > 1) return std::nullopt;
    const std::size_t k = static_cast<std::size_t>(line * 2 + control);
    Thumb& thumb = thumbs_[k];
    const std::optional<int> selected = selectedSegments()[k];
    if (thumb.at != selected) {
        // Changed elsewhere (or not by a tap on the card): the thumb stands there at once.
        thumb.at = selected;
        if (selected) thumb.position.reset(*selected);
    }
    if (!thumb.at) return std::nullopt;
    return thumb.position.value(animator().now());
}

void DuziStatusMenuView::chooseSegment(int line, int control, int segment)
{
    // The thumb slides from where it stands to the chosen segment (it appears there when none was
    // selected).
    const std::optional<double> from = thumbPosition(line, control);
    const auto slide = [this, from, k = static_cast<std::size_t>(line * 2 + control), segment] {
        Thumb& thumb = thumbs_[k];
        thumb.at = segment;
        KitAnimator& driver = animator();
        if (!from) {
            thumb.position.reset(segment);
            return;
        }
        thumb.position.reset(*from);
        thumb.position.set(segment, driver.now(), Transaction::animated(Animation::spring(0.22, 0.85)));
        driver.run([this, k](double now) { return thumbs_[k].position.isAnimating(now); });
    };
    // The scheme controls read Auto, Dark, Light; the materials Plain, Frost, Liquid.
    if (line == 0 && control == 0) {
        services_.interface.setScheme(std::array{VornScheme::automatic, VornScheme::dark, VornScheme::light}[segment]);
    } else if (line == 0) {
        services_.interface.setMaterial(std::array{VornMaterial::plain, VornMaterial::frost, VornMaterial::liquid}[segment]);
    } else if (control == 0) {
        const DuziPalette palette = std::array{DuziPalette::automatic, DuziPalette::dark, DuziPalette::light}[segment];
        services_.menu.model.look.duziScheme.set(palette);
        if (services_.editLook) services_.editLook([palette](DuziAppearance& look) { look.palette = palette; });
    } else {
        const DuziMenuMaterial material =
            std::array{DuziMenuMaterial::plain, DuziMenuMaterial::frost, DuziMenuMaterial::liquid}[segment];
        services_.menu.model.look.duziMaterial.set(material);
        if (services_.editLook) services_.editLook([material](DuziAppearance& look) { apply(material, look); });
    }
    if (selectedSegments()[static_cast<std::size_t>(line * 2 + control)] == segment) slide();
    update();
}

void DuziStatusMenuView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const KitEnvironment env = environment();
    const bool dark = env.dark;

    // The shadow: a soft dark rounded band under the card, offset downwards.
    for (int i = 8; i >= 1; --i) {
        const double spread = i * 2.75;
        QColor shade(0, 0, 0, static_cast<int>((dark ? 0.45 : 0.22) * 255 / 10.0 * (9 - i) / 8.0));
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        const QRectF r = card_.translated(0, 12).adjusted(-spread, -spread, spread, spread);
        p.drawRoundedRect(r, 24 + spread, 24 + spread);
    }
    paintFloatingGlass(p, card_, 24, VornBacking::behindWindow, env);

    for (const Item& item : items_) {
        switch (item.kind) {
        case Kind::header: paintHeader(p, item.rect, dark); break;
        case Kind::row:
            if (item.row == Row::show) paintPrimary(p, item.rect, dark);
            else if (item.row == Row::update) paintUpdate(p, item.rect, dark);
            else paintPlain(p, item.rect, *item.row, dark);
            break;
        case Kind::tiles: paintTiles(p, item.rect, dark); break;
        case Kind::divider:
            p.fillRect(QRectF(item.rect.left() + (cardWidth - 312) / 2, item.rect.top() + 5, 312, 1), primaryInk(dark, 0.12));
            break;
        case Kind::looks: paintLooks(p, item.rect, dark); break;
        case Kind::version:
            p.setFont(cardFont(11));
            p.setPen(body(dark));
            p.drawText(item.rect, Qt::AlignCenter, services_.versionText);
            break;
        }
    }
}

void DuziStatusMenuView::paintHeader(QPainter& p, const QRectF& band, bool dark) const
{
    const QRectF mark(band.left() + 14, band.top() + 10, 38, 38);
    paintBrandMark(p, mark);
    const double textLeft = mark.right() + 10;
    const double textWidth = band.right() - 14 - 8 - textLeft;
    p.setFont(cardFont(14, QFont::DemiBold));
    p.setPen(strong(dark));
    p.drawText(QRectF(textLeft, mark.top() + 2, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(DuziBrand::name));
    const QFont small = cardFont(11);
    p.setFont(small);
    p.setPen(body(dark));
    const QString subtitle = QFontMetricsF(small).elidedText(
        QString::fromStdString(services_.menu.model.card.subtitle.value()), Qt::ElideRight, textWidth);
    p.drawText(QRectF(textLeft, mark.top() + 21, textWidth, 15), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
}

void DuziStatusMenuView::paintPrimary(QPainter& p, const QRectF& band, bool dark) const
{
    const QRectF pill = band.adjusted(10, 3, -10, -3);
    capsule(p, pill, dark ? grey(255) : grey(0));
    const QColor ink = dark ? grey(0) : grey(255);
    const QImage symbol = statusSymbolImage(26, 0, 1, ink, devicePixelRatioF());
    p.drawImage(QRectF(pill.left() + 14, pill.center().y() - 13, 26, 26), symbol);
    p.setFont(cardFont(14, QFont::DemiBold));
    p.setPen(ink);
    p.drawText(QRectF(pill.left() + 50, pill.top(), pill.width() - 100, pill.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Show the ring"));
    // The kit's run arrow, in the capsule's opposite colours; it turns active while the row is
    // highlighted.
    const QRectF disc(pill.right() - 8 - 26, pill.center().y() - 13, 26, 26);
    paintRunArrow(p, disc, arrowActive(), ink, dark ? grey(255) : grey(0), 11);
}

void DuziStatusMenuView::paintUpdate(QPainter& p, const QRectF& band, bool dark) const
{
    const DuziMenuRowModel& row = services_.menu.model.rowModel(Row::update);
    const QRectF pill = band.adjusted(10, 3, -10, -3);
    capsule(p, pill, primaryInk(dark, row.highlighted.value() ? 0.13 : 0.07));
    if (row.highlighted.value() && row.byKeyboard.value())
        capsuleStroke(p, pill.adjusted(-2, -2, 2, 2), primaryInk(dark, 0.9), 1.5);
    else
        capsuleStroke(p, pill, primaryInk(dark, 0.1), 0.75);
    const auto& version = services_.menu.model.card.updateVersion.value();
    const QString title = version ? QString::fromStdString(DuziBrand::name + " " + *version + " is ready")
                                  : QStringLiteral("Update available");
    const QFont viewFont = cardFont(12, QFont::DemiBold);
    const double viewWidth = QFontMetricsF(viewFont).horizontalAdvance(QStringLiteral("View")) + 24;
    const QRectF view(pill.right() - 10 - viewWidth, pill.center().y() - 11, viewWidth, 22);
    const double textWidth = view.left() - 8 - (pill.left() + 20);
    p.setFont(cardFont(13, QFont::DemiBold));
    p.setPen(strong(dark));
    p.drawText(QRectF(pill.left() + 20, pill.top() + 6, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(cardFont(13, QFont::DemiBold)).elidedText(title, Qt::ElideRight, textWidth));
    p.setFont(cardFont(11));
    p.setPen(body(dark));
    p.drawText(QRectF(pill.left() + 20, pill.top() + 23, textWidth, 15), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("A new version is available"));
    capsule(p, view, contrast(dark));
    p.setFont(viewFont);
    p.setPen(dark ? grey(0) : grey(255));
    p.drawText(view, Qt::AlignCenter, QStringLiteral("View"));
}

void DuziStatusMenuView::paintPlain(QPainter& p, const QRectF& band, Row which, bool dark) const
{
    const DuziMenuRowModel& row = services_.menu.model.rowModel(which);
    const QRectF pill = band.adjusted(10, 1, -10, -1);
    capsule(p, pill, primaryInk(dark, row.highlighted.value() ? 0.12 : 0));
    if (which == Row::notifications) capsuleStroke(p, pill, primaryInk(dark, 0.12), 0.75);
    QString title = rowTitle(which);
    QString shortcut;
    QString symbol;
    switch (which) {
    case Row::settings: shortcut = QStringLiteral("Ctrl+,"); symbol = QStringLiteral("gearshape"); break;
    case Row::updates: symbol = QStringLiteral("arrow.triangle.2.circlepath"); break;
    case Row::notifications: symbol = QStringLiteral("bell"); break;
    case Row::quit:
        title = QString::fromStdString("Quit " + DuziBrand::name);
        shortcut = QStringLiteral("Ctrl+Q");
        symbol = QStringLiteral("power");
        break;
    default: break;
    }
    const QRectF icon(pill.left() + 18, pill.center().y() - 7, 14, 14);
    paintRowGlyph(p, which, icon, caption(dark));
    p.setFont(cardFont(12.5));
    const double shortcutWidth = shortcut.isEmpty() ? 0 : QFontMetricsF(cardFont(12.5)).horizontalAdvance(shortcut);
    if (!shortcut.isEmpty()) {
        p.setPen(body(dark));
        p.drawText(QRectF(pill.right() - 18 - shortcutWidth, pill.top(), shortcutWidth + 1, pill.height()),
                   Qt::AlignRight | Qt::AlignVCenter, shortcut);
    }
    p.setFont(cardFont(14));
    p.setPen(strong(dark));
    const double titleLeft = pill.left() + 18 + 18 + 12;
    p.drawText(QRectF(titleLeft, pill.top(), pill.right() - 18 - shortcutWidth - 8 - titleLeft, pill.height()),
               Qt::AlignLeft | Qt::AlignVCenter, title);
}

void DuziStatusMenuView::paintTiles(QPainter& p, const QRectF&, bool dark) const
{
    const DuziStatusMenuModel& model = services_.menu.model;
    for (int tile = 0; tile < 2; ++tile) {
        const QRectF rect = *tileRect(tile);
        const bool active = (model.tiles.byKeyboard.value() && model.tiles.rowHighlighted.value()
                             && model.tiles.focused.value() == tile)
                         || model.tiles.hovered.value() == tile;
        const bool locked = tile == 1 && model.card.zararIruzLocked.value();
        const QColor ink = locked ? (dark ? grey(0) : grey(255)) : strong(dark);
        p.setPen(Qt::NoPen);
        p.setBrush(locked ? contrast(dark) : contrast(dark, active ? 0.14 : 0.08));
        p.drawRoundedRect(rect, 30, 30);
        if (!locked) {
            if (active) {
                QColor ring = ink;
                ring.setAlphaF(0.9);
                capsuleStroke(p, rect.adjusted(-2.5, -2.5, 2.5, 2.5), ring, 1.5, 32.5);
            } else {
                capsuleStroke(p, rect, contrast(dark, 0.1), 0.75, 30);
            }
        }
        const QRectF iconBox(rect.left() + 20, rect.top() + 16, 20, 20);
        if (tile == 0) paintKitSymbol(p, KitSymbol::magnifier, iconBox.adjusted(2, 2, -2, -2), ink, 1.6);
        else paintLockGlyph(p, iconBox.adjusted(1, 1, -2, -2), ink);
        if (tile == 0) {
            p.setFont(cardFont(11.5));
            QColor faint = ink;
            faint.setAlphaF(0.6);
            p.setPen(faint);
            p.drawText(QRectF(rect.right() - 20 - 60, rect.top() + 16, 60, 16), Qt::AlignRight | Qt::AlignTop,
                       QStringLiteral("Ctrl+F"));
        }
        p.setFont(cardFont(14, QFont::DemiBold));
        p.setPen(ink);
        p.drawText(QRectF(rect.left() + 20, rect.top() + 40, rect.width() - 40, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   tile == 0 ? QStringLiteral("Search…") : QStringLiteral("Zarar Iruz"));
        p.setFont(cardFont(12));
        QColor soft = ink;
        soft.setAlphaF(0.62);
        p.setPen(soft);
        const QString subtitle = tile == 0 ? QStringLiteral("Find anything")
                               : locked    ? QStringLiteral("Locked · tap to unlock")
                                           : QStringLiteral("Lock to wipe");
        p.drawText(QRectF(rect.left() + 20, rect.top() + 61, rect.width() - 40, 17), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(cardFont(12)).elidedText(subtitle, Qt::ElideRight, rect.width() - 40));
    }
}

void DuziStatusMenuView::paintLooks(QPainter& p, const QRectF& band, bool dark) const
{
    const std::array<std::optional<int>, 4> selected = selectedSegments();

    for (int line = 0; line < 2; ++line) {
        const double top = band.top() + 2 + line * (kLineHeight + kLineGap);
        p.setFont(cardFont(287.5 / 28, QFont::Medium));
        p.setPen(body(dark));
        p.drawText(QRectF(band.left() + 16, top, 28, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   line == 0 ? QStringLiteral("App") : QString::fromStdString(DuziBrand::name));
        for (int control = 0; control < 2; ++control) {
            const QRectF first = *segmentRect(line, control, 0);
            const QRectF last = *segmentRect(line, control, 2);
            capsule(p, QRectF(first.left() - 2, first.top() - 2, last.right() - first.left() + 4, 26), contrast(dark, 0.07));
            // The thumb, between segments while it slides.
            if (const auto at = thumbPosition(line, control)) {
                const double step = segmentRect(line, control, 1)->left() - first.left();
                capsule(p, first.translated(*at * step, 0), contrast(dark, 0.94));
            }
            for (int segment = 0; segment < 3; ++segment) {
                const QRectF rect = *segmentRect(line, control, segment);
                const bool on = selected[static_cast<std::size_t>(line * 2 + control)] == segment;
                const QColor ink = on ? (dark ? grey(0) : grey(255)) : body(dark);
                if (control == 0) paintSchemeSymbol(p, segment, rect.center(), ink);
                else paintMaterialDisc(p, segment, rect.center(), ink);
            }
        }
    }
}

} // namespace vorn
