#include "settings/apprings/qt/DuziAppTileGrid.h"

#include "kit/ContentScale.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>

#include <cmath>
#include <utility>

namespace vorn {
namespace {

int gridPx(double contentUnits) { return static_cast<int>(std::lround(toPixels(contentUnits))); }

QAbstractScrollArea* scrollingAncestor(QWidget* widget)
{
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(parent)) return area;
    return nullptr;
}

} // namespace

DuziAppTileGrid::DuziAppTileGrid(DuziAppTileActions actions, ModelOf modelOf, QWidget* parent)
    : KitWidget(parent), actions_(std::move(actions)), modelOf_(std::move(modelOf))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

DuziAppTileGrid::~DuziAppTileGrid() { QObject::disconnect(scrolled_); }

DuziTileGridLayout DuziAppTileGrid::layoutFor(double width) const
{
    return {entries_.size(), width, DuziAppTileView::minimumHeight};
}

int DuziAppTileGrid::heightForWidth(int width) const { return gridPx(layoutFor(toContent(width)).height()); }

QSize DuziAppTileGrid::sizeHint() const { return QSize(gridPx(600), heightForWidth(gridPx(600))); }
QSize DuziAppTileGrid::minimumSizeHint() const { return QSize(gridPx(6 * 10 + 5 * 8), 0); }

void DuziAppTileGrid::setEntries(std::vector<DuziAppRingsEntry> entries, std::optional<std::string> hovered)
{
    const bool sizeChanged = layoutFor(0).rows() != DuziTileGridLayout{entries.size(), 0, 0}.rows();
    entries_ = std::move(entries);
    hovered_ = std::move(hovered);
    stale_ = true;
    if (sizeChanged) updateGeometry();
    build();
}

std::vector<DuziAppTileView*> DuziAppTileGrid::tiles() const
{
    std::vector<DuziAppTileView*> made;
    for (std::size_t i = built_.first; i < built_.last; ++i)
        if (auto found = tiles_.find(entries_[i].app.bundleID); found != tiles_.end()) made.push_back(found->second);
    return made;
}

DuziTileRange DuziAppTileGrid::wanted() const
{
    const DuziTileGridLayout layout = layoutFor(contentSize().width());
    QAbstractScrollArea* area = scrollingAncestor(const_cast<DuziAppTileGrid*>(this));
    if (!area) return {0, entries_.size()};
    if (!isVisible()) return {};
    QWidget* viewport = area->viewport();
    const QPoint top = viewport->mapTo(window(), QPoint(0, 0));
    const QPoint mine = mapTo(window(), QPoint(0, 0));
    const double from = toContent(top.y() - mine.y());
    const double to = from + toContent(viewport->height());
    const double spare = spareRows * (DuziAppTileView::minimumHeight + DuziTileGridLayout::spacing);
    return layout.visible(from - spare, to + spare);
}

void DuziAppTileGrid::scheduleBuild()
{
    if (buildDue_) return;
    buildDue_ = true;
    QTimer::singleShot(0, this, [this] { build(); });
}

void DuziAppTileGrid::build()
{
    // Showing, placing or hiding a tile can move the scroll bar, whose signal builds again at once:
    // a build inside a build would change the tile lists under the outer one, so it waits its turn.
    if (building_) {
        scheduleBuild();
        return;
    }
    buildDue_ = false;
    // A hidden grid in a page keeps its tiles until it shows again (the page moves grids between
    // its lists as they change).
    // A grid not yet placed in a page waits until it is: without its page it would make every tile.
    if (!parentWidget() || (!isVisible() && scrollingAncestor(this))) return;
    building_ = true;
    const DuziTileRange range = wanted();
    const DuziTileGridLayout layout = layoutFor(contentSize().width());
    std::map<std::string, DuziAppTileView*> kept;
    for (std::size_t i = range.first; i < range.last; ++i) {
        const DuziAppRingsEntry& entry = entries_[i];
        if (kept.contains(entry.app.bundleID)) continue; // an app is listed once in a grid
        const bool highlighted = hovered_ == entry.app.bundleID;
        DuziAppTileView* tile = nullptr;
        if (auto found = tiles_.find(entry.app.bundleID); found != tiles_.end()) {
            tile = found->second;
            tiles_.erase(found);
            if (stale_) tile->setState(entry, modelOf_(entry), highlighted);
        } else {
            tile = new DuziAppTileView(entry, modelOf_(entry), highlighted, actions_, this);
            tile->show();
        }
        const DuziTileRect rect = layout.rectOf(i);
        // One width for all, so that the tiles share their drawn surface.
        tile->setGeometry(gridPx(rect.x), gridPx(rect.y), gridPx(rect.width), gridPx(rect.height));
        kept.emplace(entry.app.bundleID, tile);
    }
    // Tiles gone out of view, or of apps no longer listed.
    const std::map<std::string, DuziAppTileView*> gone = std::exchange(tiles_, std::move(kept));
    built_ = range;
    stale_ = false;
    for (const auto& [id, tile] : gone) {
        tile->hide();
        tile->deleteLater();
    }
    building_ = false;
}

bool DuziAppTileGrid::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) scheduleBuild();
    return KitWidget::event(event);
}

void DuziAppTileGrid::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    build();
}

void DuziAppTileGrid::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    if (!scrolled_) {
        if (QAbstractScrollArea* area = scrollingAncestor(this))
            // At once, so that the rows coming into view are painted with the scroll itself.
            scrolled_ = connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { build(); });
    }
    scheduleBuild();
}

void DuziAppTileGrid::paintEvent(QPaintEvent*)
{
    // The page may have moved the grid without resizing it (a row opened above): the tiles follow
    // on the next turn.
    const DuziTileRange range = wanted();
    if (range != built_) scheduleBuild();
}

} // namespace vorn
