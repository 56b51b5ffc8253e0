#include "settings/preview/qt/DuziRemovedToastView.h"

#include "settings/preview/qt/DuziPreviewCapsule.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace vorn {

DuziRemovedToastView::DuziRemovedToastView(std::function<void()> undo, QWidget* parent) : KitWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(pixels(16, 16).width(), 0, pixels(16, 16).width(), 0);
    layout->setSpacing(pixels(12, 12).width());
    auto* word = new QLabel(QStringLiteral("Removed"), this);
    QFont font = word->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    word->setFont(font);
    word->setStyleSheet(QStringLiteral("color: rgba(255,255,255,217); background: transparent;"));
    auto* rule = new QWidget(this);
    rule->setFixedSize(pixels(1, 12));
    rule->setStyleSheet(QStringLiteral("background: rgba(255,255,255,56);"));
    auto* button = new QPushButton(QStringLiteral("Undo"), this);
    font.setWeight(QFont::DemiBold);
    button->setFont(font);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(QStringLiteral("Put back what was removed from the ring"));
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; }"));
    connect(button, &QPushButton::clicked, this, [undo = std::move(undo)] {
        if (undo) undo();
    });
    undo_ = button;
    layout->addWidget(word);
    layout->addWidget(rule);
    layout->addWidget(button);
    setFixedHeight(pixels(30, 30).height());
}

void DuziRemovedToastView::setLeastWidth(int pixelsWide)
{
    leastWidth_ = pixelsWide;
    updateGeometry();
}

QSize DuziRemovedToastView::sizeHint() const
{
    const QSize inner = layout()->sizeHint();
    return {std::max(inner.width(), leastWidth_), pixels(30, 30).height()};
}

void DuziRemovedToastView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Opaque: it stands in front of the strip, which must not show through.
    paintPreviewCapsule(painter, QRectF(rect()).adjusted(1, 1, -1, -2.5), 240);
}

} // namespace vorn
