#pragma once
// The program's stand-ins for services whose subsystems are not built yet: each does nothing and
// says so in the log file, once per kind of call, so a log shows what a run could not do. Each is
// replaced in main.cpp when its own subsystem lands.

#include "app/ports/DuziPanelService.h"
#include "app/ports/DuziTriggerClaimsService.h"

#include <set>
#include <string>
#include <string_view>

namespace vorn {

class DuziLogFile;

// Logs "<service>: <what> (not built yet)" the first time each `what` is asked for.
class DuziStandInNotes {
public:
    DuziStandInNotes(DuziLogFile& logFile, std::string service);
    void note(std::string_view what);

private:
    DuziLogFile& logFile_;
    std::string service_;
    std::set<std::string, std::less<>> noted_;
};

class DuziStandInTriggerClaims final : public DuziTriggerClaimsService {
public:
    explicit DuziStandInTriggerClaims(DuziLogFile& logFile) : notes_(logFile, "trigger claims") {}
    void rebuild(const DuziConfiguration&, const DuziConfiguration&) override;
    void unregisterAll() override;

private:
    DuziStandInNotes notes_;
};

class DuziStandInPanel final : public DuziPanelService {
public:
    explicit DuziStandInPanel(DuziLogFile& logFile) : notes_(logFile, "ring panel") {}
    void prewarm(const DuziGroup&, const DuziConfiguration&) override;
    void warmOpening(const DuziGroup& ring, const DuziConfiguration& configuration) override { prewarm(ring, configuration); }
    void closeShownRing(std::string_view reason) override;
    bool isShowingRing() const override { return false; }
    std::optional<double> openedAt() const override { return std::nullopt; }
    std::optional<double> closedAt() const override { return std::nullopt; }

private:
    DuziStandInNotes notes_;
};

} // namespace vorn
