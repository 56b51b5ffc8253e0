#include "settings/opening/qt/DuziOpeningMouseCard.h"

#include "kit/ContentScale.h"
#include "kit/SearchAnchorId.h"
#include "kit/DuziSearchJump.h"
#include "kit/qt/DuziKitLabel.h"
#include "settings/opening/qt/DuziButtonChip.h"
#include "settings/opening/qt/DuziButtonRowView.h"
#include "settings/opening/qt/DuziFlowLayout.h"
#include "settings/opening/qt/DuziGroupMenu.h"
#include "settings/root/DuziNotificationCentre.h"
#include "settings/root/DuziSettingsView.h"

#include <QPointer>

#include <cmath>

namespace vorn {

namespace {
constexpr double columnSpacing = 14;
constexpr double flowSpacing = 8;
} // namespace

DuziOpeningMouseCard::DuziOpeningMouseCard(Services services, QWidget* parent)
    : KitWidget(parent), services_(std::move(services)), cards_(services_.host, services_.view),
      chipList_(services_.host, [centre = &services_.notifications](const std::string& name) { centre->post(name); })
{
    setAccessibleName("How a ring opens");
    DuziNotificationCentre* centre = &services_.notifications;
    model_ = DuziButtonRowModel::make({services_.host, services_.view.scheduler(), services_.prompts, services_.defaults,
                                       services_.log, [centre](const std::string& name) { centre->post(name); },
                                       services_.presentMouseButtonDialog},
                                      cards_.selected(), app());
    rows_ = new DuziButtonRowView(model_, services_.host, services_.jump, this);
    rows_->rebuilt = [this] {
        layoutParts();
        updateGeometry();
    };

    QPointer<DuziOpeningMouseCard> self(this);
    hostChanges_ = services_.host.revision().subscribe([self](std::uint64_t) {
        if (self) self->scheduleRebuild();
    });
    viewChanges_ = services_.view.revision().subscribe([self](unsigned) {
        if (self) self->scheduleRebuild();
    });
    remapChanges_ = services_.notifications.observe(DuziButtonsInUseChips::remapChanged, [self] {
        if (self) self->model_->remapChangedElsewhere();
    });
    rebuildHeader();
}

DuziOpeningMouseCard::~DuziOpeningMouseCard()
{
    if (services_.jump && isVisible()) services_.jump->disappeared(sectionAnchorId(DuziOpeningCards::anchorSection));
    model_->disappear();
}

void DuziOpeningMouseCard::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    if (services_.jump) services_.jump->appeared(sectionAnchorId(DuziOpeningCards::anchorSection));
}

void DuziOpeningMouseCard::hideEvent(QHideEvent* event)
{
    if (services_.jump) services_.jump->disappeared(sectionAnchorId(DuziOpeningCards::anchorSection));
    KitWidget::hideEvent(event);
}

std::optional<DuziButtonRowModel::App> DuziOpeningMouseCard::app() const
{
    const auto suspended = cards_.suspendedApp();
    if (!suspended) return std::nullopt;
    return DuziButtonRowModel::App{suspended->bundleID, suspended->name};
}

void DuziOpeningMouseCard::scheduleRebuild() { rebuildLater_.request(); }

void DuziOpeningMouseCard::followSelection()
{
    // Another ring in the card ends whatever runs and clears the notes.
    model_->setGroup(cards_.selected());
    model_->setApp(app());
    rebuildHeader();
}

void DuziOpeningMouseCard::rebuildHeader()
{
    delete header_;
    chips_.clear();
    header_ = new KitWidget(this);
    flow_ = new DuziFlowLayout(flowSpacing, flowSpacing, header_);
    auto* title = new DuziKitLabel(DuziOpeningCards::headerText, shownAs(12), 400, 178, 106);
    title->setContentsMargins(0, 0, static_cast<int>(std::lround(toPixels(2))), 0);
    flow_->addWidget(title);
    flow_->addWidget(new DuziGroupMenu(cards_.menu(), &services_.prompts));
    DuziButtonsInUseChips* list = &chipList_;
    for (const auto& chip : chipList_.chips()) {
        auto* view = new DuziButtonChip(chip, [list, chip] { list->clear(chip); });
        flow_->addWidget(view);
        chips_.push_back(view);
    }
    header_->show();
    layoutParts();
    updateGeometry();
}

int DuziOpeningMouseCard::heightForWidth(int width) const
{
    const int header = flow_ ? flow_->heightForWidth(width) : 0;
    return header + static_cast<int>(std::lround(toPixels(columnSpacing))) + rows_->heightForWidth(width);
}

QSize DuziOpeningMouseCard::sizeHint() const
{
    const int width = std::max(this->width(), static_cast<int>(toPixels(560)));
    return QSize(width, heightForWidth(width));
}

void DuziOpeningMouseCard::layoutParts()
{
    if (!header_) return;
    const int headerHeight = flow_->heightForWidth(width());
    header_->setGeometry(0, 0, width(), headerHeight);
    const int top = headerHeight + static_cast<int>(std::lround(toPixels(columnSpacing)));
    rows_->setGeometry(0, top, width(), rows_->heightForWidth(width()));
}

void DuziOpeningMouseCard::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    layoutParts();
}

} // namespace vorn
