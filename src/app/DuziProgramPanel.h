#pragma once
// The ring panel as the controller and the panel itself see the rest of the program: the panel's host
// services over the program's log, memory relief and screens, and the controller's narrow panel service
// over the real panel. Sounds stay silent until the sound bank exists.

#include "app/DuziLog.h"
#include "app/DuziMemoryRelief.h"
#include "app/DuziPanelService.h"
#include "app/DuziScreenDescription.h"
#include "duzi/panel/DuziPanel.h"
#include "duzi/panel/DuziPanelHost.h"
#include "model/DuziConfiguration.h"

#include <functional>
#include <optional>

namespace vorn {

class DuziPanelHostOverProgram final : public DuziPanelHost {
public:
    DuziPanelHostOverProgram(DuziLog& log, DuziMemoryRelief& memoryRelief, const ScreenInfo& screens,
                             std::function<const DuziConfiguration&()> liveConfiguration)
        : log_(log), memoryRelief_(memoryRelief), screens_(screens), liveConfiguration_(std::move(liveConfiguration))
    {
    }

    void info(std::string_view message) override { log_.info(message); }
    void debug(std::string_view message) override { log_.debug(message); }
    void error(std::string_view message) override { log_.error(message); }

    void play(std::string_view) override {}
    bool soundsOn() const override { return liveConfiguration_().playsFeedback; }
    bool hapticsOn() const override { return false; }
    void setShownDesign(DuziThemeKind) override {}
    void wakeSounds() override {}
    void scheduleSoundIdlePause(double) override {}

    void scheduleMemoryRelief(double afterSeconds) override { memoryRelief_.schedule(afterSeconds); }
    std::string describeScreens() const override { return vorn::describeScreens(screens_); }
    // Rings open over other programs; the program's own windows never hold the ring's keys.
    bool isFrontmost() const override { return false; }

private:
    DuziLog& log_;
    DuziMemoryRelief& memoryRelief_;
    const ScreenInfo& screens_;
    std::function<const DuziConfiguration&()> liveConfiguration_;
};

class DuziPanelServiceOverPanel final : public DuziPanelService {
public:
    // `panel` makes the panel on first use; the controller's questions before that need no panel.
    explicit DuziPanelServiceOverPanel(std::function<DuziPanel&()> panel, std::function<bool()> panelMade)
        : panel_(std::move(panel)), panelMade_(std::move(panelMade))
    {
    }

    void prewarm(const DuziGroup& ring, const DuziConfiguration& configuration) override
    {
        panel_().prewarm(ring, configuration);
    }
    void closeShownRing(std::string_view reason) override
    {
        if (panelMade_()) panel_().closeDuzi(reason, true, false);
    }
    bool isShowingRing() const override { return panelMade_() && panel_().isShowingRing(); }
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
};

} // namespace vorn
