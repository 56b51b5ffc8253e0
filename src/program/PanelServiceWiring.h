#pragma once
// The controller's narrow panel service over the real ring panel, which is made on first use: the
// controller's questions before that need no panel.

#include "app/ports/DuziPanelService.h"
#include "duzi/panel/DuziPanel.h"
#include "duzi/view/qt/DuziViewWidget.h"

#include <functional>
#include <optional>

namespace vorn {

class PanelServiceWiring final : public DuziPanelService {
public:
    // `panel` makes the panel on first use; `panelMade` tells whether it exists yet; `warmDesigns`
    // starts the designs' one-time work beside the panel's own warm-up.
    PanelServiceWiring(std::function<DuziPanel&()> panel, std::function<bool()> panelMade,
                       std::function<void()> warmDesigns = {})
        : panel_(std::move(panel)), panelMade_(std::move(panelMade)), warmDesigns_(std::move(warmDesigns))
    {
    }

    void prewarm(const DuziGroup& ring, const DuziConfiguration& configuration) override
    {
        if (warmDesigns_) warmDesigns_();
        panel_().prewarm(ring, configuration, DuziWarmPictures::openingAndHovers);
    }
    void warmOpening(const DuziGroup& ring, const DuziConfiguration& configuration) override
    {
        panel_().prewarm(ring, configuration, DuziWarmPictures::opening);
    }
    Subscription whenPicturesReleased(std::function<void()> then) override
    {
        return DuziViewWidget::whenPicturesReleased(std::move(then));
    }
    void closeShownRing(std::string_view reason) override
    {
        if (panelMade_()) panel_().closeDuzi(reason, true, false);
    }
    bool isShowingRing() const override { return panelMade_() && panel_().isShowingRing(); }
    bool isHeldByMouseButton() const override
    {
        return isShowingRing() && std::holds_alternative<DuziTriggerKind::Mouse>(panel_().trigger().value);
    }
    std::optional<double> openedAt() const override { return timeOrNone(&DuziPanel::openedAt); }
    std::optional<double> closedAt() const override { return timeOrNone(&DuziPanel::closedAt); }

private:
    std::optional<double> timeOrNone(double (DuziPanel::*read)() const) const
    {
        if (!panelMade_()) return std::nullopt;
        const double time = (panel_().*read)();
        if (time == DuziPanel::distantPast) return std::nullopt;
        return time;
    }

    std::function<DuziPanel&()> panel_;
    std::function<bool()> panelMade_;
    std::function<void()> warmDesigns_;
};

} // namespace vorn
