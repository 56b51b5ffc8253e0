#include "settings/slots/qt/DuziSymbolSheetView.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/DuziKitLabel.h"
#include "kit/qt/FloatingGlass.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VornEdgeFade.h"
#include "kit/qt/VornScrollIndicatorView.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace vorn {

namespace {

constexpr int kColumns = 10;
constexpr double kTile = 36;
constexpr double kSheetGap = 8;
constexpr double kMargin = 12;
constexpr double kSheetHeaderHeight = 24 + 40 + 14;
constexpr double kSearchHeight = 12 + 24 + 12;
constexpr double kFooterHeight = 12 + 30 + 18;

int sheetPx(double content) { return static_cast<int>(std::lround(toPixels(content))); }

} // namespace

// The grid: its height holds every row, but only the tiles in the visible band are drawn.
class DuziSymbolSheetView::Grid : public KitWidget {
public:
    Grid(DuziSymbolPicker& picker, QWidget* parent) : KitWidget(parent), picker_(picker) { setMouseTracking(true); }

    double gridWidth() const { return kColumns * kTile + (kColumns - 1) * kSheetGap; }
    double leftEdge() const { return (contentSize().width() - gridWidth()) / 2; }
    QRectF tile(std::size_t index) const
    {
        const double x = leftEdge() + static_cast<double>(index % kColumns) * (kTile + kSheetGap);
        const double y = kMargin + static_cast<double>(index / kColumns) * (kTile + kSheetGap);
        return {x, y, kTile, kTile};
    }
    double contentHeight() const
    {
        const std::size_t rows = (picker_.results().size() + kColumns - 1) / kColumns;
        return kMargin * 2 + static_cast<double>(rows) * kTile + (rows > 0 ? static_cast<double>(rows - 1) * kSheetGap : 0);
    }
    std::optional<std::size_t> hit(QPointF at) const
    {
        const QPointF p(toContent(at.x()), toContent(at.y()));
        const double column = std::floor((p.x() - leftEdge()) / (kTile + kSheetGap));
        const double row = std::floor((p.y() - kMargin) / (kTile + kSheetGap));
        if (column < 0 || column >= kColumns || row < 0) return std::nullopt;
        const std::size_t index = static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column);
        if (index >= picker_.results().size() || !tile(index).contains(p)) return std::nullopt;
        return index;
    }
    std::size_t drawn = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const KitEnvironment env = environment();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        const QRectF visible(toContent(event->rect().x()), toContent(event->rect().y()), toContent(event->rect().width()),
                             toContent(event->rect().height()));
        const auto& results = picker_.results();
        // Only the rows that cross the visible band.
        const double rowPitch = kTile + kSheetGap;
        const std::size_t firstRow = static_cast<std::size_t>(std::max(0.0, std::floor((visible.top() - kMargin) / rowPitch)));
        const std::size_t lastRow = static_cast<std::size_t>(std::max(0.0, std::ceil((visible.bottom() - kMargin) / rowPitch)));
        drawn = 0;
        const QColor secondary = toQColor(secondaryInk(env.dark));
        const QColor primary = toQColor(primaryInk(env.dark));
        for (std::size_t row = firstRow; row <= lastRow; ++row) {
            for (std::size_t column = 0; column < kColumns; ++column) {
                const std::size_t index = row * kColumns + column;
                if (index >= results.size()) break;
                const QRectF t = tile(index);
                const QRectF face(t.center() - QPointF(17, 17), QSizeF(34, 34));
                const bool selected = results[index] == picker_.selection();
                QColor fill = secondary;
                fill.setAlphaF(selected ? 0.35 : 0.1);
                painter.setPen(Qt::NoPen);
                painter.setBrush(fill);
                painter.drawPath(roundedPath(face, 8));
                if (selected) {
                    QColor line = primary;
                    line.setAlphaF(0.9);
                    painter.setBrush(Qt::NoBrush);
                    painter.setPen(QPen(line, 1.5));
                    painter.drawPath(roundedPath(face.adjusted(0.75, 0.75, -0.75, -0.75), 7.25));
                }
                const QRectF glyph(face.center() - QPointF(9, 9), QSizeF(18, 18));
                symbolGlyph(painter, QString::fromStdString(results[index]), glyph, primary);
                ++drawn;
            }
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const auto index = hit(event->position());
        setToolTip(index ? QString::fromStdString(picker_.results()[*index]) : QString());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (const auto index = hit(event->position())) {
            const std::string name = picker_.results()[*index];
            picker_.finish(name);
        }
    }

private:
    DuziSymbolPicker& picker_;
};

DuziSymbolSheetView::DuziSymbolSheetView(std::shared_ptr<DuziSymbolPicker> picker, Scheduler* scheduler, QWidget* parent)
    : KitWidget(parent), picker_(std::move(picker))
{
    setObjectName(QStringLiteral("DuziSymbolSheet"));
    setFocusPolicy(Qt::StrongFocus);
    title_ = new DuziKitLabel(QStringLiteral("Choose a symbol"), shownAs(19), 600, 246, 30, this);
    count_ = new DuziKitLabel(countText(), shownAs(12), 400, 178, 106, this);
    search_ = new QLineEdit(this);
    search_->setFrame(false);
    search_->setAccessibleName(QStringLiteral("Search symbols"));
    search_->setPlaceholderText(QString::fromStdString(DuziSymbolSheetTexts::searchPrompt(pickerSymbolNames().size())));
    QPalette palette = search_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, toQColor(primaryInk(environment().dark)));
    palette.setColor(QPalette::PlaceholderText, toQColor(captionInk(environment().dark)));
    search_->setPalette(palette);
    search_->setFont(kitFont(search_, shownAs(13), 400));
    QObject::connect(search_, &QLineEdit::textChanged, this, [this](const QString&) { queryChanged(); });
    clear_ = new VDButton(VDButton::Style::round, QString(), this);
    clear_->setSymbol(QStringLiteral("xmark.circle.fill"));
    clear_->setAccessibleName(QStringLiteral("Clear the search"));
    clear_->setAction([this] { search_->clear(); });
    clear_->hide();
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll_->viewport()->setAutoFillBackground(false);
    grid_ = new Grid(*picker_, nullptr);
    grid_->setAutoFillBackground(false);
    scroll_->setWidget(grid_);
    scroll_->setWidgetResizable(false);
    // The scroll area paints its widget's background; the sheet's glass shows through instead.
    grid_->setAutoFillBackground(false);
    if (scheduler) new VornScrollIndicatorView(scroll_, *scheduler);
    new VornEdgeFade(scroll_, 8, 18);
    cancel_ = new VDButton(VDButton::Style::pill, QStringLiteral("Cancel"), this);
    cancel_->setFixedContentWidth(92);
    cancel_->setAction([this] { picker_->finish(std::nullopt); });
    resize(sizeHint());
}

DuziSymbolSheetView::~DuziSymbolSheetView() = default;

QString DuziSymbolSheetView::countText() const
{
    return QString::fromStdString(DuziSymbolSheetTexts::countLine(picker_->results().size()));
}

QWidget* DuziSymbolSheetView::grid() const
{
    return grid_;
}

std::size_t DuziSymbolSheetView::tilesDrawn() const
{
    return grid_->drawn;
}

QPoint DuziSymbolSheetView::tileCentre(std::size_t index) const
{
    const QRectF t = grid_->tile(index);
    return {sheetPx(t.center().x()), sheetPx(t.center().y())};
}

void DuziSymbolSheetView::queryChanged()
{
    picker_->setQuery(search_->text().toStdString());
    count_->setText(countText());
    clear_->setVisible(!search_->text().isEmpty());
    resizeEvent(nullptr);
    grid_->update();
}

void DuziSymbolSheetView::resizeEvent(QResizeEvent*)
{
    const double w = contentSize().width();
    const double h = contentSize().height();
    const QSize c = count_->sizeHint();
    const QSize t = title_->sizeHint();
    const double textLeft = 26 + 40 + 14;
    title_->setGeometry(sheetPx(textLeft), sheetPx(24 + 20) - t.height() - 1, t.width(), t.height());
    count_->setGeometry(sheetPx(textLeft), sheetPx(24 + 20), c.width(), c.height());
    const double searchTop = kSheetHeaderHeight + 1;
    const double clearWidth = clear_->isVisible() ? 30 + 8 : 0;
    search_->setGeometry(sheetPx(26 + 16 + 8), sheetPx(searchTop + 12), sheetPx(w - 52 - 24 - clearWidth), sheetPx(24));
    clear_->setGeometry(sheetPx(w - 26 - 30), sheetPx(searchTop + 9), sheetPx(30), sheetPx(30));
    const double scrollTop = searchTop + kSearchHeight + 1;
    const double scrollHeight = h - scrollTop - kFooterHeight - 1;
    scroll_->setGeometry(0, sheetPx(scrollTop), sheetPx(w), sheetPx(scrollHeight));
    // The viewport follows the scroll area only once it is laid out; the width it will have is known.
    const bool barShown = scroll_->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    const int viewportWidth = sheetPx(w) - (barShown ? scroll_->verticalScrollBar()->sizeHint().width() : 0);
    grid_->resize(viewportWidth, std::max(sheetPx(grid_->contentHeight()), sheetPx(scrollHeight)));
    const QSize cancel = cancel_->sizeHint();
    cancel_->setGeometry(sheetPx(w - 26) - cancel.width(), sheetPx(h - 18 - 30), cancel.width(), cancel.height());
}

void DuziSymbolSheetView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        picker_->finish(std::nullopt);
        return;
    }
    KitWidget::keyPressEvent(event);
}

void DuziSymbolSheetView::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF card(QPointF(0, 0), contentSize());
    paintFloatingGlass(painter, card, 30, VornBacking::behindWindow, env);
    // The header's disc on the button surface.
    const QRectF disc(26, 24, 40, 40);
    paintSurface(painter, disc, 20, surfacePaint(VDRole::button, env.material, env.dark), env.dark);
    const QColor primary = toQColor(primaryInk(env.dark));
    symbolGlyph(painter, QStringLiteral("square.grid.2x2"), QRectF(disc.center() - QPointF(8, 8), QSizeF(16, 16)), primary);
    // Dividers: under the header and the footer's top inset by 26, the grid's top across.
    QColor rule = toQColor(tint(env.dark, 0.1));
    painter.setPen(QPen(rule, 1));
    painter.drawLine(QPointF(26, kSheetHeaderHeight + 0.5), QPointF(card.width() - 26, kSheetHeaderHeight + 0.5));
    const double gridTop = kSheetHeaderHeight + 1 + kSearchHeight + 0.5;
    painter.drawLine(QPointF(0, gridTop), QPointF(card.width(), gridTop));
    const double footerTop = card.height() - kFooterHeight - 0.5;
    painter.drawLine(QPointF(26, footerTop), QPointF(card.width() - 26, footerTop));
    // The magnifier of the search row.
    paintKitSymbol(painter, KitSymbol::magnifier, QRectF(26, kSheetHeaderHeight + 1 + 12 + 4, 16, 16), toQColor(secondaryInk(env.dark)), 1.5);
}

} // namespace vorn
