#include "settings/root/qt/DuziSettingsHostedViews.h"

#include "diagnostics/DuziLog.h"
#include "kit/ContentScale.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitWidget.h"

#include <QPainter>

namespace vorn {

QString hostedViewTitle(DuziHostedView view)
{
    switch (view) {
    case DuziHostedView::ringsColumns: return "Rings";
    case DuziHostedView::effectsPage: return "Effects";
    case DuziHostedView::soundsBlock: return "Sound";
    case DuziHostedView::slotCard: return "Slot";
    case DuziHostedView::symbolPicker: return "Symbols";
    case DuziHostedView::openingCards: return "How a ring opens";
    case DuziHostedView::lookControls: return "Look";
    case DuziHostedView::appRingsTab: return "App rings";
    case DuziHostedView::changelogSheet: return "Changelog";
    case DuziHostedView::troubleshootingSheet: return "Troubleshooting";
    case DuziHostedView::whatsNewSheet: return "What's new";
    case DuziHostedView::welcomeTour: return "Welcome tour";
    case DuziHostedView::updateSection: return "Software update";
    case DuziHostedView::aboutPage: return "About";
    }
    return {};
}

QWidget* DuziSettingsHostedViews::make(DuziHostedView view, const DuziHostedContext& context, DuziLog& log) const
{
    if (const auto found = factories_.find(view); found != factories_.end())
        if (QWidget* made = found->second(context)) return made;
    if (logged_.insert(view).second)
        log.notice("settings window: no view for \"" + hostedViewTitle(view).toStdString() + "\" yet; an empty card holds its place");
    return new DuziEmptyHostedCard(hostedViewTitle(view), context.parent);
}

DuziEmptyHostedCard::DuziEmptyHostedCard(QString title, QWidget* parent) : QWidget(parent), title_(std::move(title))
{
    setAccessibleName(title_);
}

QSize DuziEmptyHostedCard::sizeHint() const
{
    return QSize(static_cast<int>(toPixels(380)), static_cast<int>(toPixels(120)));
}

void DuziEmptyHostedCard::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = kitEnvironmentAt(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF rect(0, 0, toContent(width()), toContent(height()));
    paintSurface(painter, rect, 24, surfacePaint(VDRole::card, env.material, env.dark), env.dark);
    const int grey = env.dark ? 203 : 53;
    painter.setPen(QColor(grey, grey, grey));
    painter.setFont(kitFont(this, shownAs(15), 600));
    painter.drawText(rect.adjusted(22, 18, -22, -18), Qt::AlignLeft | Qt::AlignTop, title_);
}

} // namespace vorn
