#include "icons/qt/DuziGeneratedIconSheetView.h"

#include "duzi/view/DuziIconCaches.h"
#include "icons/DuziDesignedSymbol.h"
#include "icons/qt/DuziLibraryIcon.h"
#include "icons/qt/DuziSymbolFeatures.h"
#include "icons/qt/DuziSymbolGlyph.h"
#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/FloatingGlass.h"
#include "kit/qt/KitOffscreen.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/WidgetOpacity.h"
#include "toolkit/render/LayerRenderer.h"
#include "toolkit/render/PixelBufferImage.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

constexpr double kPad = 26;
constexpr double kTile = 126;
constexpr double kSquare = 110;
constexpr double kTileGap = 14;
constexpr double kChip = 48;
constexpr double kChipGap = 8;
constexpr double kCircle = 44;
constexpr double kTitleSize = 22 / 1.12;
constexpr double kIntroSize = 12.5 / 1.12;
// The entrance: a soft spring a moment after the sheet shows; before it the header sits 6 points
// lower and the body 8, both transparent.
const Animation kEntrance = Animation::spring(0.5, 0.85).delayed(0.05);
constexpr double kHeaderDrop = 6;
constexpr double kBodyDrop = 8;

QColor greyOf(bool dark, int darkLevel, int lightLevel)
{
    const int level = dark ? darkLevel : lightLevel;
    return QColor(level, level, level);
}

std::optional<QImage> imageOf(const std::optional<DuziIconImage>& image)
{
    if (!image || !image->pixels) return std::nullopt;
    return toQImage(*image->pixels);
}

QImage tinted(const QImage& mark, const QColor& ink)
{
    QImage out = mark.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), ink);
    return out;
}

void paintLibraryIcon(QPainter& painter, const std::string& name, const QRectF& box, const QColor& ink)
{
    static LayerRenderer renderer(std::size_t(8) << 20);
    LayerTree tree;
    tree.size = {box.width(), box.height()};
    tree.layers.push_back(libraryIconLayer(name.size() > 3 ? std::string_view(name).substr(3) : std::string_view(name), 2,
                                           Box{0, 0, box.width(), box.height()},
                                           Rgba{ink.redF(), ink.greenF(), ink.blueF(), 1}));
    paintOffscreen(painter, box, [&](QPainter& inner, const QRectF&) { renderer.render(inner, tree); });
}

QRect toWidget(const QRectF& box)
{
    return QRectF(box.x() * kContentScale, box.y() * kContentScale, box.width() * kContentScale, box.height() * kContentScale)
        .toAlignedRect();
}

} // namespace

DuziGeneratedIconPictures lookUpGeneratedIconPictures(const std::string& path, const std::string& name)
{
    DuziIconCaches& caches = DuziIconCaches::shared();
    DuziGeneratedIconPictures pictures;
    pictures.original = imageOf(caches.smallAppIcon(path));
    pictures.mark = imageOf(caches.cachedPathIcon(path));
    pictures.markColour = imageOf(caches.cachedPathIconMark(path));
    pictures.found.original = pictures.original.has_value();
    pictures.found.mark = pictures.mark.has_value();
    pictures.found.markColour = pictures.markColour.has_value();
    pictures.found.qualityKind = caches.cachedPathIconKind(path);
    const std::optional<std::vector<float>> features = pictures.mark ? markFeatures(*pictures.mark) : std::nullopt;
    pictures.found.suggestions = designed_symbol::designedSymbolSuggestions(designed_symbol::appBundleInfo(path), name, features,
                                                                            libraryIconFeatures);
    return pictures;
}

DuziGeneratedIconSheetView::DuziGeneratedIconSheetView(std::string path, std::string name, DuziIcon current,
                                                       DuziGeneratedIconCallbacks callbacks, QWidget* parent, LookUp lookUp)
    : KitWidget(parent), model_(std::move(path), std::move(name), std::move(current), std::move(callbacks)),
      lookUp_(std::move(lookUp))
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(qs(model_.sheetTitle()));
    cancel_ = new VDButton(VDButton::Style::pill, QStringLiteral("Cancel"), this);
    cancel_->setFixedContentWidth(84);
    cancel_->setAction([this] { model_.cancel(); });
    primary_ = nullptr;
    sync();
}

void DuziGeneratedIconSheetView::loadNow()
{
    if (model_.loaded()) return;
    pictures_ = lookUp_ ? lookUp_(model_.path(), model_.name()) : DuziGeneratedIconPictures{};
    model_.load(pictures_.found);
    sync();
}

void DuziGeneratedIconSheetView::sync()
{
    const QString title = qs(model_.primaryTitle());
    if (!primary_ || primary_->accessibleName() != title) {
        delete primary_;
        primary_ = new VDButton(VDButton::Style::popoutPrimary, title, this);
        primary_->setAccessibleName(title);
        primary_->setFixedContentWidth(168);
        primary_->setAction([this] { model_.pressPrimary(); });
        primary_->show();
    }
    primary_->setEnabled(model_.primaryEnabled());
    setFixedHeight(static_cast<int>(std::ceil(toPixels(layout().height))));
    resizeEvent(nullptr);
    update();
}

QSize DuziGeneratedIconSheetView::sizeHint() const { return pixels(sheetWidth, layout().height); }

DuziGeneratedIconSheetView::Layout DuziGeneratedIconSheetView::layout() const
{
    Layout l;
    const QFontMetricsF title(kitFont(this, kTitleSize, 700));
    const QFontMetricsF intro(kitFont(this, kIntroSize, 400));
    const double textWidth = sheetWidth - 2 * kPad - kCircle - 14;
    l.introHeight = std::ceil(intro.boundingRect(QRectF(0, 0, textWidth, 10000), Qt::TextWordWrap,
                                                 QString::fromUtf8(DuziGeneratedIconSheet::intro.data())).height());
    l.headerHeight = kPad + std::max(kCircle, std::ceil(title.height()) + 5 + l.introHeight) + 18;
    l.bodyTop = l.headerHeight + 1;
    l.tilesTop = l.bodyTop + 20;
    const QFontMetricsF tileTitle(kitFont(this, 12 / 1.12, 600));
    const QFontMetricsF tileSub(kitFont(this, 10.5 / 1.12, 400));
    l.tileHeight = kSquare + 8 + std::ceil(tileTitle.height()) + 2 + std::ceil(tileSub.height());
    double y = l.tilesTop + l.tileHeight;
    if (model_.showsChips()) {
        y += 14;
        l.chipsCaptionTop = y;
        y += std::ceil(QFontMetricsF(kitFont(this, 11 / 1.12, 600)).height()) + 8;
        l.chipsTop = y;
        y += kChip;
    }
    if (model_.showsNoSymbolMessage()) {
        y += 14;
        l.messageTop = y;
        l.messageHeight = std::ceil(QFontMetricsF(kitFont(this, 12 / 1.12, 500))
                                        .boundingRect(QRectF(0, 0, sheetWidth - 2 * kPad, 10000), Qt::TextWordWrap,
                                                      QString::fromUtf8(DuziGeneratedIconSheet::noSymbolMessage.data()))
                                        .height());
        y += l.messageHeight;
    }
    y += 20;
    l.footerTop = y + 1;
    l.height = l.footerTop + 14 + 30 + 20;
    return l;
}

std::vector<QRectF> DuziGeneratedIconSheetView::tileBoxes(const Layout& l) const
{
    const auto tiles = model_.tiles();
    const double rowWidth = tiles.size() * kTile + (tiles.size() - 1) * kTileGap;
    double x = (sheetWidth - rowWidth) / 2;
    std::vector<QRectF> boxes;
    for (std::size_t i = 0; i < tiles.size(); ++i, x += kTile + kTileGap) boxes.emplace_back(x, l.tilesTop, kTile, l.tileHeight);
    return boxes;
}

std::vector<QRectF> DuziGeneratedIconSheetView::chipBoxes(const Layout& l) const
{
    std::vector<QRectF> boxes;
    if (!model_.showsChips()) return boxes;
    double x = kPad;
    for (std::size_t i = 0; i < model_.matches().size(); ++i, x += kChip + kChipGap) boxes.emplace_back(x, l.chipsTop, kChip, kChip);
    return boxes;
}

std::vector<QRect> DuziGeneratedIconSheetView::tileRects() const
{
    std::vector<QRect> rects;
    for (const QRectF& box : tileBoxes(layout())) rects.push_back(toWidget(box));
    return rects;
}

std::vector<QRect> DuziGeneratedIconSheetView::chipRects() const
{
    std::vector<QRect> rects;
    for (const QRectF& box : chipBoxes(layout())) rects.push_back(toWidget(box));
    return rects;
}

void DuziGeneratedIconSheetView::resizeEvent(QResizeEvent*)
{
    const Layout l = layout();
    const double buttonsTop = l.footerTop + 14;
    const QSize cancelSize = cancel_->sizeHint();
    cancel_->setGeometry(static_cast<int>(toPixels(kPad)), static_cast<int>(toPixels(buttonsTop)), cancelSize.width(),
                         cancelSize.height());
    if (primary_) {
        const QSize size = primary_->sizeHint();
        primary_->setGeometry(static_cast<int>(toPixels(sheetWidth - kPad)) - size.width(), static_cast<int>(toPixels(buttonsTop)),
                              size.width(), size.height());
    }
}

void DuziGeneratedIconSheetView::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    setFocus();
    loadNow();
    if (entranceStarted_) return;
    entranceStarted_ = true;
    KitAnimator& driver = animator();
    appeared_.set(1.0, driver.now(), Transaction::animated(kEntrance));
    setFooterOpacity(0);
    driver.run([this](double now) {
        setFooterOpacity(appeared_.value(now));
        return appeared_.isAnimating(now);
    });
}

double DuziGeneratedIconSheetView::appearAmount() const
{
    return appeared_.value(animator().now());
}

void DuziGeneratedIconSheetView::setFooterOpacity(double opacity)
{
    for (VDButton* button : {cancel_, primary_}) setWidgetOpacity(button, opacity);
}

void DuziGeneratedIconSheetView::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    const bool dark = env.dark;
    const QColor ink = greyOf(dark, 246, 30), secondary = greyOf(dark, 178, 106), message = greyOf(dark, 203, 53);
    const Layout l = layout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(kContentScale, kContentScale);
    const QRectF sheet(0, 0, sheetWidth, l.height);
    paintFloatingGlass(painter, sheet, 30, VornBacking::behindWindow, env);
    const double appeared = appearAmount();
    const double shown = std::clamp(appeared, 0.0, 1.0);

    // Header.
    painter.save();
    painter.setOpacity(shown);
    painter.translate(0, kHeaderDrop * (1 - appeared));
    const QRectF circle(kPad, kPad, kCircle, kCircle);
    paintSurface(painter, circle, kCircle / 2, surfacePaint(VDRole::button, env.material, dark), dark);
    paintOffscreen(painter, circle.adjusted(13, 13, -13, -13), [&](QPainter& inner, const QRectF& box) {
        paintSymbolGlyph(inner, QStringLiteral("sparkles"), box, ink, nullptr);
    });
    const double textX = kPad + kCircle + 14;
    const double textWidth = sheetWidth - kPad - textX;
    painter.setFont(kitFont(this, kTitleSize, 700));
    painter.setPen(ink);
    const double titleHeight = std::ceil(QFontMetricsF(painter.font()).height());
    painter.drawText(QRectF(textX, kPad, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(painter.font()).elidedText(qs(model_.sheetTitle()), Qt::ElideRight, textWidth));
    painter.setFont(kitFont(this, kIntroSize, 400));
    painter.setPen(secondary);
    painter.drawText(QRectF(textX, kPad + titleHeight + 5, textWidth, l.introHeight), Qt::TextWordWrap,
                     QString::fromUtf8(DuziGeneratedIconSheet::intro.data()));
    painter.restore();
    // The dividers stand from the start.
    const QColor rule = dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 26);
    painter.fillRect(QRectF(kPad, l.headerHeight, sheetWidth - 2 * kPad, 1 / kContentScale), rule);
    painter.fillRect(QRectF(kPad, l.footerTop - 1, sheetWidth - 2 * kPad, 1 / kContentScale), rule);

    // Tiles.
    painter.save();
    painter.setOpacity(shown);
    painter.translate(0, kBodyDrop * (1 - appeared));
    const auto tiles = model_.tiles();
    const auto boxes = tileBoxes(l);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const auto& tile = tiles[i];
        const QRectF square(boxes[i].center().x() - kSquare / 2, boxes[i].top(), kSquare, kSquare);
        paintSurface(painter, square, 20, surfacePaint(VDRole::field, env.material, dark), dark);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dark ? QColor(0, 0, 0, static_cast<int>(0.32 * 255)) : QColor(255, 255, 255, 128));
        painter.drawPath(roundedPath(square, 20));
        const QRectF picture(square.center().x() - 28, square.center().y() - 28, 56, 56);
        switch (tile.candidate) {
        case DuziGeneratedIconSheet::Choice::app:
            if (pictures_.original) {
                painter.save();
                painter.setClipPath(roundedPath(picture, 14));
                painter.drawImage(picture, *pictures_.original);
                painter.restore();
            }
            break;
        case DuziGeneratedIconSheet::Choice::designed:
            if (const auto name = model_.designedName()) paintLibraryIcon(painter, *name, picture, ink);
            break;
        case DuziGeneratedIconSheet::Choice::traced:
            if (pictures_.mark) painter.drawImage(picture, tinted(*pictures_.mark, ink));
            break;
        case DuziGeneratedIconSheet::Choice::tracedColour:
            if (pictures_.markColour) painter.drawImage(picture, *pictures_.markColour);
            break;
        }
        if (tile.selected) {
            painter.setBrush(Qt::NoBrush);
            QColor border = ink;
            border.setAlphaF(0.85);
            painter.setPen(QPen(border, 1.5));
            painter.drawPath(roundedPath(square.adjusted(0.75, 0.75, -0.75, -0.75), 19.25));
            const QRectF check(square.right() - 7 - 17, square.top() + 7, 17, 17);
            painter.setPen(Qt::NoPen);
            painter.setBrush(dark ? QColor(246, 246, 246) : QColor(30, 30, 30));
            painter.drawEllipse(check);
            painter.setPen(QPen(dark ? QColor(20, 20, 20) : QColor(255, 255, 255), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(QPolygonF({check.topLeft() + QPointF(4.5, 8.8), check.topLeft() + QPointF(7.5, 11.8),
                                            check.topLeft() + QPointF(12.6, 5.8)}));
        }
        painter.setFont(kitFont(this, 12 / 1.12, tile.selected ? 600 : 400));
        painter.setPen(tile.selected ? ink : message);
        const double titleTop = square.bottom() + 8;
        const double lineHeight = std::ceil(QFontMetricsF(painter.font()).height());
        painter.drawText(QRectF(boxes[i].left(), titleTop, kTile, lineHeight), Qt::AlignHCenter | Qt::AlignVCenter, qs(tile.title));
        painter.setFont(kitFont(this, 10.5 / 1.12, 400));
        painter.setPen(secondary);
        painter.drawText(QRectF(boxes[i].left(), titleTop + lineHeight + 2, kTile, QFontMetricsF(painter.font()).height()),
                         Qt::AlignHCenter | Qt::AlignVCenter, qs(tile.subtitle.value_or(" ")));
    }

    // Chips.
    if (model_.showsChips()) {
        QFont caption = kitFont(this, 11 / 1.12, 600);
        caption.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
        painter.setFont(caption);
        painter.setPen(secondary);
        painter.drawText(QRectF(kPad, l.chipsCaptionTop, sheetWidth - 2 * kPad, QFontMetricsF(caption).height()),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(DuziGeneratedIconSheet::chipsCaption.data()));
        const auto chips = model_.chips();
        const auto chipBoxesNow = chipBoxes(l);
        for (std::size_t i = 0; i < chips.size(); ++i) {
            paintSurface(painter, chipBoxesNow[i], 14, surfacePaint(VDRole::field, env.material, dark), dark);
            paintLibraryIcon(painter, chips[i].name, QRectF(chipBoxesNow[i].center() - QPointF(12, 12), QSizeF(24, 24)), ink);
            if (chips[i].selected) {
                QColor border = ink;
                border.setAlphaF(0.7);
                painter.setBrush(Qt::NoBrush);
                painter.setPen(QPen(border, 1.5));
                painter.drawPath(roundedPath(chipBoxesNow[i].adjusted(0.75, 0.75, -0.75, -0.75), 13.25));
            }
        }
    }
    if (model_.showsNoSymbolMessage()) {
        painter.setFont(kitFont(this, 12 / 1.12, 500));
        painter.setPen(message);
        painter.drawText(QRectF(kPad, l.messageTop, sheetWidth - 2 * kPad, l.messageHeight), Qt::TextWordWrap,
                         QString::fromUtf8(DuziGeneratedIconSheet::noSymbolMessage.data()));
    }
    painter.restore();
}

void DuziGeneratedIconSheetView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    std::vector<QRect> parts = tileRects();
    for (const QRect& chip : chipRects()) parts.push_back(chip);
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].contains(at)) {
            pick(i);
            return;
        }
    KitWidget::mouseReleaseEvent(event);
}

void DuziGeneratedIconSheetView::pick(std::size_t part)
{
    const auto tiles = model_.tiles();
    if (part < tiles.size()) {
        model_.pickTile(tiles[part].candidate);
    } else if (part - tiles.size() < model_.chips().size()) {
        model_.pickChip(model_.matches()[part - tiles.size()]);
    } else {
        return;
    }
    sync();
    QAccessible::State changed;
    changed.selected = true;
    kitAccessibleItemStateChanged(this, static_cast<int>(part), changed);
}

KitAccessibleFacts DuziGeneratedIconSheetView::accessibleFacts() const
{
    KitAccessibleFacts facts;
    facts.role = QAccessible::Dialog;
    facts.name = qs(model_.sheetTitle());
    facts.description = QString::fromUtf8(DuziGeneratedIconSheet::intro.data());
    return facts;
}

int DuziGeneratedIconSheetView::accessibleItemCount() const
{
    return static_cast<int>(model_.tiles().size() + model_.chips().size());
}

KitAccessibleFacts DuziGeneratedIconSheetView::accessibleItem(int index) const
{
    KitAccessibleFacts facts;
    const auto tiles = model_.tiles();
    const auto chips = model_.chips();
    const auto part = static_cast<std::size_t>(index);
    if (index < 0 || part >= tiles.size() + chips.size()) return facts;
    // Each candidate is one choice of a list, as the symbol sheet's tiles are.
    facts.role = QAccessible::ListItem;
    facts.selectable = true;
    facts.actions = {QAccessibleActionInterface::pressAction()};
    if (part < tiles.size()) {
        facts.name = qs(tiles[part].title);
        facts.description = tiles[part].subtitle ? qs(*tiles[part].subtitle) : QString();
        facts.selected = tiles[part].selected;
        facts.rect = tileRects()[part];
    } else {
        const auto& chip = chips[part - tiles.size()];
        facts.name = qs(chip.accessibilityLabel);
        facts.selected = chip.selected;
        facts.rect = chipRects()[part - tiles.size()];
    }
    return facts;
}

void DuziGeneratedIconSheetView::accessibleItemAction(int index, const QString& action)
{
    if (action == QAccessibleActionInterface::pressAction() && index >= 0) pick(static_cast<std::size_t>(index));
}

void DuziGeneratedIconSheetView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        model_.cancel();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        model_.pressPrimary(); // does nothing while the button is disabled
        return;
    }
    KitWidget::keyPressEvent(event);
}

} // namespace vorn
