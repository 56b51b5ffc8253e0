#include "settings/root/qt/DuziModalLayerView.h"

#include "kit/ContentScale.h"
#include "kit/qt/KitShadowCaster.h"
#include "settings/root/DuziSettingsView.h"
#include "settings/root/qt/DuziSettingsHostedViews.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vorn {

DuziModalLayerView::DuziModalLayerView(DuziSettingsView& view, DuziSettingsHostedViews& hosted, QWidget* parent)
    : KitWidget(parent), view_(view)
{
    setAccessibleName("Sheets");
    const DuziModalLayer& layer = view.modal();
    const auto close = [&view] { view.modal().dismissAll(); };
    const DuziHostedContext context{view, this, 0, close};
    if (layer.showsChangelog()) members_.push_back(hosted.make(DuziHostedView::changelogSheet, context, view.log()));
    if (layer.showsTroubleshooting())
        members_.push_back(hosted.make(DuziHostedView::troubleshootingSheet, context, view.log()));
    if (layer.popout()) {
        if (const auto* factory = std::any_cast<DuziPopoutFactory>(&layer.popout()->content); factory && *factory)
            members_.push_back((*factory)(this));
    }
    if (layer.whatsNew()) members_.push_back(hosted.make(DuziHostedView::whatsNewSheet, context, view.log()));
    for (QWidget* member : members_) {
        member->setParent(this);
        member->show();
    }
}

void DuziModalLayerView::resizeEvent(QResizeEvent*)
{
    for (QWidget* member : members_) {
        QSize size = member->sizeHint().boundedTo(this->size() - QSize(40, 40));
        size = size.expandedTo(QSize(100, 60));
        member->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
        member->raise();
    }
}

void DuziModalLayerView::mouseReleaseEvent(QMouseEvent* event)
{
    // Members take their own clicks; one on the scrim closes everything.
    if (event->button() == Qt::LeftButton) view_.modal().dismissAll();
}

void DuziModalLayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, static_cast<int>((environment().dark ? 0.46 : 0.26) * 255)));
    // The sheets' shadows fall on the scrim, outside the sheets themselves.
    painter.setRenderHint(QPainter::Antialiasing);
    paintCastShadows(painter, *this);
}

} // namespace vorn
