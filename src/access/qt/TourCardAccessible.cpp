#include "access/qt/TourCardAccessible.h"

#include "access/qt/PaintedPress.h"
#include "tour/TourCardModel.h"
#include "tour/qt/DuziWelcomeTourView.h"

namespace vorn {

namespace {

enum Part { counter, title, body, back, skip, next };

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

TourCardModel TourCardAccessible::model() const
{
    DuziWelcomeTour& tour = view_->tour();
    return TourCardModel::of(tour.steps(), tour.shownStep(), tour.step());
}

KitAccessibleFacts TourCardAccessible::accessibleFacts() const
{
    KitAccessibleFacts facts;
    facts.role = QAccessible::Dialog;
    const TourCardModel card = model();
    facts.name = qs(card.title);
    facts.description = qs(card.counterAccessible);
    return facts;
}

KitAccessibleFacts TourCardAccessible::accessibleItem(int index) const
{
    KitAccessibleFacts facts;
    const TourCardModel card = model();
    const QRectF whole = view_->cardRect();
    switch (index) {
    case counter:
        facts.role = QAccessible::StaticText;
        facts.name = qs(card.counterAccessible);
        facts.rect = whole.toAlignedRect();
        break;
    case title:
        facts.role = QAccessible::Heading;
        facts.name = qs(card.title);
        facts.rect = whole.toAlignedRect();
        break;
    case body:
        facts.role = QAccessible::StaticText;
        facts.name = qs(card.body);
        facts.rect = whole.toAlignedRect();
        break;
    case back:
        facts.role = QAccessible::Button;
        facts.name = QStringLiteral("Back");
        facts.rect = view_->backButtonRect().toAlignedRect();
        facts.disabled = !card.backEnabled;
        if (card.backEnabled) facts.actions = {QAccessibleActionInterface::pressAction()};
        break;
    case skip:
        facts.role = QAccessible::Button;
        facts.name = QStringLiteral("Skip");
        facts.rect = view_->skipButtonRect().toAlignedRect();
        facts.invisible = !card.showsSkip;
        if (card.showsSkip) facts.actions = {QAccessibleActionInterface::pressAction()};
        break;
    case next:
        facts.role = QAccessible::Button;
        facts.name = qs(card.nextTitle);
        facts.rect = view_->nextButtonRect().toAlignedRect();
        facts.actions = {QAccessibleActionInterface::pressAction()};
        break;
    default: break;
    }
    return facts;
}

void TourCardAccessible::accessibleItemAction(int index, const QString& action)
{
    if (action != QAccessibleActionInterface::pressAction()) return;
    const KitAccessibleFacts facts = accessibleItem(index);
    if (facts.actions.isEmpty()) return;
    pressPaintedPart(view_, QRectF(facts.rect));
}

} // namespace vorn
