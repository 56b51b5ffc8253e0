#include "settings/opening/qt/DuziFlowLayout.h"

#include "kit/ContentScale.h"
#include "settings/opening/DuziFlowArrangement.h"

#include <QWidget>

#include <cmath>
#include <limits>

namespace vorn {

DuziFlowLayout::DuziFlowLayout(double spacing, double lineSpacing, QWidget* parent)
    : QLayout(parent), spacing_(spacing), lineSpacing_(lineSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

DuziFlowLayout::~DuziFlowLayout()
{
    for (QLayoutItem* item : items_) delete item;
}

void DuziFlowLayout::addItem(QLayoutItem* item)
{
    items_.push_back(item);
    invalidate();
}

QLayoutItem* DuziFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* DuziFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    invalidate();
    return item;
}

QSize DuziFlowLayout::arranged(int width, const QRect* place) const
{
    std::vector<Vec2> sizes;
    std::vector<QLayoutItem*> shown;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        sizes.push_back({toContent(hint.width()), toContent(hint.height())});
        shown.push_back(item);
    }
    const double maxWidth = width < 0 ? std::numeric_limits<double>::infinity() : toContent(width);
    const auto result = DuziFlowArrangement::arrangeRows(sizes, maxWidth, spacing_, lineSpacing_);
    if (place) {
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Box& f = result.frames[i];
            shown[i]->setGeometry(QRect(place->x() + static_cast<int>(std::lround(toPixels(f.x))),
                                        place->y() + static_cast<int>(std::lround(toPixels(f.y))),
                                        static_cast<int>(std::lround(toPixels(f.width))),
                                        static_cast<int>(std::lround(toPixels(f.height)))));
        }
    }
    return QSize(static_cast<int>(std::ceil(toPixels(result.width))), static_cast<int>(std::ceil(toPixels(result.height))));
}

int DuziFlowLayout::heightForWidth(int width) const
{
    return arranged(width, nullptr).height();
}

QSize DuziFlowLayout::sizeHint() const
{
    return arranged(-1, nullptr);
}

QSize DuziFlowLayout::minimumSize() const
{
    return QSize(0, 0);
}

void DuziFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arranged(rect.width(), &rect);
}

} // namespace vorn
