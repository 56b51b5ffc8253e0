#include "settings/root/qt/DuziPageBarView.h"

#include "settings/general/DuziNavPill.h"
#include "settings/general/qt/DuziNavPillView.h"
#include "kit/ContentScale.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/TourTargets.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VornBrandMark.h"

#include <QPainter>

#include <limits>

namespace vorn {

DuziPageBarView::DuziPageBarView(std::function<void(DuziSettingsPage)> choosePage, std::function<void()> toggleSearch,
                                 QWidget* parent)
    : KitWidget(parent)
{
    setAccessibleName("Pages");
    mark_ = new VornBrandMark(25, this);
    constexpr double capsule = std::numeric_limits<double>::infinity();
    for (DuziSettingsPage page : pageBarPages()) {
        pills_.push_back(new DuziNavPillView(page, [choosePage, page] { choosePage(page); }, this));
        markTourTarget(pills_.back(), {"sidebar." + std::string(enumName(kDuziSettingsPageNames, page)), capsule, {0, 0}});
    }
    search_ = new VDButton(VDButton::Style::round, QString(), this);
    search_->setSymbol("magnifyingglass");
    search_->setAccessibleName("Search settings");
    search_->setToolTip("Search settings");
    search_->setAction(std::move(toggleSearch));
    markTourTarget(search_, {"search", capsule, {0, 0}});
}

void DuziPageBarView::setPage(DuziSettingsPage page)
{
    for (DuziNavPillView* pill : pills_) pill->setSelected(pill->page() == page);
}

void DuziPageBarView::resizeEvent(QResizeEvent*)
{
    // mark (8 + 25 + 7), pills 2 apart, search button 30: centred on the bar.
    double total = 8 + 25 + 7;
    for (DuziNavPillView* pill : pills_) total += toContent(pill->sizeHint().width()) + 2;
    total += 30;
    const double height = contentSize().height();
    double x = std::max(5.0, (contentSize().width() - total) / 2);
    const auto place = [&](QWidget* widget, double width, double itemHeight) {
        widget->setGeometry(static_cast<int>(toPixels(x)), static_cast<int>(toPixels((height - itemHeight) / 2)),
                            static_cast<int>(toPixels(width) + 0.5), static_cast<int>(toPixels(itemHeight) + 0.5));
        x += width;
    };
    x += 8;
    place(mark_, 25, 25);
    x += 7;
    for (DuziNavPillView* pill : pills_) {
        place(pill, toContent(pill->sizeHint().width()), 30);
        x += 2;
    }
    place(search_, 30, 30);
}

void DuziPageBarView::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF rect(QPointF(0, 0), contentSize());
    paintSurface(painter, rect, rect.height() / 2, surfacePaint(VDRole::bar, env.material, env.dark), env.dark);
}

} // namespace vorn
