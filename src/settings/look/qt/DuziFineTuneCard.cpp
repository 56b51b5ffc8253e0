#include "settings/look/qt/DuziFineTuneCard.h"

#include "settings/general/qt/DuziPageStack.h"
#include "kit/ContentScale.h"
#include "settings/look/qt/DuziLookContext.h"

#include <QApplication>
#include <QPointer>
#include <QEvent>
#include <QResizeEvent>

#include <cmath>

namespace vorn {

namespace {

// The card of a group's rows, as tall as its rows need at the group's width.
class DuziFineTuneRows : public DuziCard {
public:
    using DuziCard::DuziCard;
    QSize sizeHint() const override
    {
        const double width = parentWidget() ? toContent(parentWidget()->width()) : 380;
        return QSize(parentWidget() ? parentWidget()->width() : pixels(380, 0).width(),
                     static_cast<int>(std::ceil(toPixels(heightFor(width)))));
    }
};

// Hears the stack's layout requests (a group's height changed) and lays the stack and its page out again.
class DuziStackHeightFollower : public QObject {
public:
    DuziStackHeightFollower(DuziPageStack* stack, QWidget* page, std::function<void()> placed)
        : QObject(page), stack_(stack), placed_(std::move(placed))
    {
        stack->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == stack_ && event->type() == QEvent::LayoutRequest) {
            placed_();
            // The stack places its children when it is resized; one of the same size is told to all the same.
            QResizeEvent again(stack_->size(), stack_->size());
            QApplication::sendEvent(stack_, &again);
        }
        return false;
    }

private:
    QPointer<DuziPageStack> stack_;
    std::function<void()> placed_;
};

} // namespace

void followGroupHeights(DuziPageStack* stack, QWidget* page, std::function<void()> placed)
{
    if (stack && page) new DuziStackHeightFollower(stack, page, std::move(placed));
}

VDFineTune* addFineTune(DuziPageStack& stack, const DuziLookContext& context, std::vector<std::string> holds,
                        std::function<void(DuziCard&)> fill)
{
    auto* group = new VDFineTune(
        "Fine-tune", std::move(holds),
        [context, fill](QWidget* parent) -> QWidget* {
            auto* card = new DuziFineTuneRows(parent);
            if (context.glow) card->setGlowState(context.glow);
            fill(*card);
            return card;
        },
        context.jump);
    stack.add(group, [group](double width) { return group->heightFor(width); });
    return group;
}

} // namespace vorn
