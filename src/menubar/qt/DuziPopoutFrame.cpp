#include "menubar/qt/DuziPopoutFrame.h"

#include "kit/qt/DuziSheetInks.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/FloatingGlass.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VornEdgeFade.h"
#include "kit/qt/VornScrollIndicatorView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vorn {

DuziPopoutFrame::DuziPopoutFrame(QString title, QString subtitle, QString symbol, std::function<void()> onClose,
                                 Scheduler* scheduler, QWidget* parent)
    : KitWidget(parent), title_(std::move(title)), subtitle_(std::move(subtitle)), symbol_(std::move(symbol)),
      onClose_(std::move(onClose))
{
    setFixedSize(side, side);
    setAccessibleName(title_);
    setFocusPolicy(Qt::StrongFocus);
    done_ = new VDButton(VDButton::Style::pill, QStringLiteral("Done"), this);
    done_->setFixedContentWidth(78);
    done_->setAction([this] {
        if (onClose_) onClose_();
    });
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->verticalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar { width: 0px; }"));
    scroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    column_ = new QWidget();
    column_->setAttribute(Qt::WA_TranslucentBackground);
    layout_ = new QVBoxLayout(column_);
    layout_->setContentsMargins(20, 0, 20, 22);
    layout_->setSpacing(10);
    layout_->addStretch(1);
    scroll_->setWidget(column_);
    if (scheduler) new VornScrollIndicatorView(scroll_, *scheduler);
    new VornEdgeFade(scroll_, 18, 26);
}

void DuziPopoutFrame::addContent(QWidget* widget)
{
    layout_->insertWidget(layout_->count() - 1, widget);
}

void DuziPopoutFrame::resizeEvent(QResizeEvent*)
{
    const QSize done = done_->sizeHint();
    done_->setGeometry(width() - 24 - done.width(), 22 + (40 - done.height()) / 2, done.width(), done.height());
    scroll_->setGeometry(0, headerHeight, width(), height() - headerHeight);
}

void DuziPopoutFrame::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (onClose_) onClose_();
        event->accept();
        return;
    }
    KitWidget::keyPressEvent(event);
}

std::optional<KitCastShadow> DuziPopoutFrame::castShadow() const
{
    const bool dark = environment().dark;
    return KitCastShadow{QRectF(rect()), 30, {{0, 0, 0, dark ? 0.5 : 0.22}, 30, 14}};
}

void DuziPopoutFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const KitEnvironment env = environment();
    const bool dark = env.dark;
    paintFloatingGlass(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 30, VornBacking::behindWindow, env);

    const QRectF badge(24, 22, 40, 40);
    SurfacePaint surface = surfacePaint(VDRole::button, env.material, dark);
    surface.shadow = {};
    paintSurface(painter, badge, 20, surface, dark);
    if (!symbolGlyph(painter, symbol_, badge.adjusted(11, 11, -11, -11), sheetPrimaryInk(dark)))
        paintKitSymbol(painter, KitSymbol::info, badge.adjusted(11, 11, -11, -11), sheetPrimaryInk(dark), 1.6);

    const double textLeft = badge.right() + 14;
    const double textWidth = done_->x() - 12 - textLeft;
    painter.setFont(sheetFont(19 / 1.12, QFont::DemiBold));
    painter.setPen(sheetPrimaryInk(dark));
    painter.drawText(QRectF(textLeft, 22, textWidth, 22), Qt::AlignLeft | Qt::AlignVCenter, title_);
    const QFont small = sheetFont(12 / 1.12);
    painter.setFont(small);
    painter.setPen(sheetSecondaryInk(dark));
    painter.drawText(QRectF(textLeft, 45, textWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(small).elidedText(subtitle_, Qt::ElideRight, textWidth));
}

} // namespace vorn
