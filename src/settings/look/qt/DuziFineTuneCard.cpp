#include "settings/look/qt/DuziFineTuneCard.h"

#include "settings/general/qt/DuziPageStack.h"
#include "kit/ContentScale.h"
#include "settings/look/qt/DuziLookContext.h"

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

} // namespace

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
