#include "settings/slots/qt/DuziSymbolButton.h"

#include "kit/ContentScale.h"
#include "kit/HoverLooks.h"
#include "kit/KitColour.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"
#include "settings/slots/DuziSymbolPicker.h"
#include "settings/slots/qt/DuziSymbolSheetFrame.h"
#include "settings/slots/qt/DuziSymbolSheetView.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorn {

DuziPopoutFactory symbolPickerPopout(std::string selection, std::function<void(const std::string&)> onPick,
                                     std::function<void()> onClose, Scheduler* scheduler)
{
    return [selection = std::move(selection), onPick = std::move(onPick), onClose = std::move(onClose), scheduler](QWidget* parent) {
        auto picker = std::make_shared<DuziSymbolPicker>(selection, onPick, onClose);
        auto* frame = new DuziSymbolSheetFrame(new DuziSymbolSheetView(std::move(picker), scheduler), parent);
        frame->sheet()->setFocus();
        return static_cast<QWidget*>(frame);
    };
}

DuziSymbolButton::DuziSymbolButton(std::string selection, std::function<void(const std::string&)> onSelect,
                                   std::function<void(std::optional<std::pair<std::string, DuziPopoutFactory>>)> presentPopout,
                                   QWidget* parent)
    : KitWidget(parent), selection_(std::move(selection)), onSelect_(std::move(onSelect)),
      presentPopout_(std::move(presentPopout))
{
    setToolTip(QStringLiteral("Symbol…"));
    setAccessibleName(QStringLiteral("Symbol"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(sizeHint());
}

void DuziSymbolButton::setSelection(std::string selection)
{
    if (selection == selection_) return;
    selection_ = std::move(selection);
    update();
}

std::string DuziSymbolButton::shownSymbol() const
{
    return selection_.empty() ? std::string("square.grid.2x2") : selection_;
}

void DuziSymbolButton::press()
{
    if (!presentPopout_) return;
    auto present = presentPopout_;
    present(std::pair(std::string("symbol-picker"),
                      symbolPickerPopout(selection_, onSelect_, [present] { present(std::nullopt); }, scheduler_)));
}

void DuziSymbolButton::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF c(width() / 2.0, height() / 2.0);
    const QPointF d = event->position() - c;
    if (d.x() * d.x() + d.y() * d.y() <= (width() / 2.0) * (width() / 2.0)) press();
}

void DuziSymbolButton::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF circle(0, 0, 28, 28);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(primaryInk(env.dark), 0.09));
    painter.drawEllipse(circle);
    const double t = hoverAmount();
    const HoverLiftLook rest = hoverLiftLook(false, false, false, isEnabled());
    const HoverLiftLook lit = hoverLiftLook(true, false, false, isEnabled());
    const double wash = rest.wash + (lit.wash - rest.wash) * t;
    if (wash > 0) {
        painter.setBrush(toQColor(tint(env.dark, wash)));
        painter.drawEllipse(circle);
    }
    // The slot card's outline over the button, 1 point inside its edge.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(toQColor(primaryInk(env.dark), 0.22), 1));
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    symbolGlyph(painter, QString::fromStdString(shownSymbol()), QRectF(7.5, 7.5, 13, 13), toQColor(primaryInk(env.dark)));
}

} // namespace vorn
