#pragma once
// The program's ring panel until the real one is wired in: it shows nothing, writes to the log file
// what it was asked to show, and keeps the asked-for ring as the shown one so that a second press of
// the same trigger toggles it away as the real panel would.

#include "duzi/panel/DuziPanel.h"

namespace vorn {

class DuziLogFile;

class DuziLoggingPanel final : public DuziPanel {
public:
    explicit DuziLoggingPanel(DuziLogFile& logFile) : logFile_(logFile) {}

    void presentDuzi(const DuziGroup& ring, const DuziConfiguration& config, DuziTriggerKind trigger,
                     std::optional<int> menuBarScreen) override;
    void toggleDuzi(const DuziGroup& ring, const DuziConfiguration& config, DuziTriggerKind trigger,
                    std::optional<int> menuBarScreen) override;
    void closeDuzi(std::string_view reason, bool animated, bool hideFromCapture) override;
    void triggerReleased() override {}
    void inputDeviceLost(const DuziHIDSignature&) override {}
    void prewarm(const DuziGroup&, const DuziConfiguration&, DuziWarmPictures) override {}
    std::optional<Uuid> rootDuziID() const override { return shown_; }
    bool isShowingRing() const override { return shown_.has_value(); }
    DuziTriggerKind trigger() const override { return trigger_; }
    double openedAt() const override { return distantPast; }
    double closedAt() const override { return distantPast; }
    void setPressedAt(std::optional<double>) override {}

private:
    DuziLogFile& logFile_;
    std::optional<Uuid> shown_;
    DuziTriggerKind trigger_ = DuziTriggerKind::programmatic();
};

} // namespace vorn
