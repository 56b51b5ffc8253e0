#include "input/DuziRatchetFinder.h"

#include "input/DuziMouseButton.h"
#include "model/DuziBrand.h"

namespace vorn {
namespace {

const char* word(bool value)
{
    return value ? "true" : "false";
}

constexpr std::int64_t ratchetButtonPage = 9;

} // namespace

DuziRatchetFinder::DuziRatchetFinder(Wiring wiring)
    : wiring_(std::move(wiring)), self_(std::make_shared<DuziRatchetFinder*>(this))
{
}

DuziRatchetFinder::~DuziRatchetFinder() = default;

template <typename F>
auto DuziRatchetFinder::whileAlive(F work)
{
    std::weak_ptr<DuziRatchetFinder*> weak = self_;
    return [weak, work = std::move(work)](auto&&... args) {
        if (const auto self = weak.lock(); self && *self) work(**self, args...);
    };
}

void DuziRatchetFinder::log(const std::string& line) const
{
    if (wiring_.log) wiring_.log(line);
}

void DuziRatchetFinder::cancel()
{
    if (!search_) return;
    log("ratchet-search: cancelled");
    search_.reset();
    completion_ = nullptr;
    ++generation_;
    if (wiring_.cancelStandard) wiring_.cancelStandard();
    if (wiring_.cancelDevice) wiring_.cancelDevice();
}

void DuziRatchetFinder::start(Completion completion, double seconds)
{
    cancel();
    const DuziRatchetReaders r = wiring_.readers ? wiring_.readers() : DuziRatchetReaders{};
    const bool logitech = (r.standard || r.device) && wiring_.logitechPresent && wiring_.logitechPresent();
    const bool mouse = wiring_.mousePresent && wiring_.mousePresent();
    log(std::string("ratchet-search: start accessibility=") + word(r.standard) + " inputMonitoring=" + word(r.device)
        + " logitechPresent=" + word(logitech) + " mousePresent=" + word(mouse));
    if (!r.standard && !r.device) {
        log("ratchet-search: refused (no reader permitted)");
        if (completion)
            completion(DuziRatchetOutcome::blocked(
                "Allow input control (mouse buttons) or device access (extra controls) below, then try again."));
        return;
    }
    search_ = Search{r, logitech, false};
    const int g = ++generation_;
    completion_ = std::move(completion);

    if (r.standard && wiring_.startStandard) {
        wiring_.startStandard(whileAlive([g](DuziRatchetFinder& self, std::int64_t button) {
            self.log("ratchet-search: event received via standard-event-tap button=" + std::to_string(button));
            self.finish(g, Rule::standard, button, {});
        }));
    }
    if (r.device && wiring_.startDevice) {
        wiring_.startDevice(whileAlive([g](DuziRatchetFinder& self, const DuziHIDSignature& s) {
            self.log("ratchet-search: event received via hid page=" + std::to_string(s.usagePage)
                     + " usage=" + std::to_string(s.usage));
            const bool bothRun = self.search_ && self.search_->readers.standard;
            if (bothRun && s.usagePage == ratchetButtonPage && self.wiring_.schedule) {
                self.wiring_.schedule(deviceDelay, self.whileAlive([g, s](DuziRatchetFinder& later) {
                    later.finish(g, Rule::device, 0, s);
                }));
            } else {
                self.finish(g, Rule::device, 0, s);
            }
        }));
    }
    if (wiring_.schedule)
        wiring_.schedule(seconds, whileAlive([g](DuziRatchetFinder& self) { self.finish(g, Rule::timeOut, 0, {}); }));
}

std::optional<DuziRatchetOutcome> DuziRatchetFinder::apply(Rule rule, std::int64_t button,
                                                          const DuziHIDSignature& s)
{
    if (search_->finished) return std::nullopt;
    search_->finished = true;
    switch (rule) {
    case Rule::standard:
        return DuziMouseButton::isBindable(button) ? DuziRatchetOutcome::standard(button)
                                                   : DuziRatchetOutcome::notBindable(button);
    case Rule::device:
        if (s.usagePage != ratchetButtonPage) return DuziRatchetOutcome::hid(s);
        if (const auto standard = DuziMouseButton::fromHidUsage(s.usage)) return DuziRatchetOutcome::standard(*standard);
        return DuziRatchetOutcome::notBindable(s.usage >= 1 ? std::optional<std::int64_t>(s.usage - 1) : std::nullopt);
    case Rule::timeOut: break;
    }
    const bool mouse = wiring_.mousePresent && wiring_.mousePresent();
    const auto& r = search_->readers;
    if (!mouse)
        return DuziRatchetOutcome::notExposed(
            "No mouse is connected. Connect it, wait for it to reconnect, and try again.");
    if (!r.standard)
        return DuziRatchetOutcome::notExposed(
            "Nothing came as an extra control. Allow input control below so " + DuziBrand::name
            + " can read ordinary buttons.");
    if (!r.device)
        return DuziRatchetOutcome::notExposed(
            "Nothing came as a mouse button. Allow device access below so " + DuziBrand::name
            + " can also read extra controls.");
    if (search_->logitechPresent)
        return DuziRatchetOutcome::notExposed(
            "No press arrived in time. Quit other mouse tools if they run; else the mouse keeps that button to itself.");
    return DuziRatchetOutcome::notExposed(
        "No press arrived in time. Press right after clicking; else this mouse keeps that button to itself.");
}

void DuziRatchetFinder::finish(int generation, Rule rule, std::int64_t button, const DuziHIDSignature& s)
{
    if (generation != generation_ || !search_) return;
    const auto outcome = apply(rule, button, s);
    if (!outcome) return;
    log("ratchet-search: ended " + outcome->description());
    search_.reset();
    auto completion = std::move(completion_);
    completion_ = nullptr;
    ++generation_;
    if (wiring_.cancelStandard) wiring_.cancelStandard();
    if (wiring_.cancelDevice) wiring_.cancelDevice();
    if (completion) completion(*outcome);
}

} // namespace vorn
