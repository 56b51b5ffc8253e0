// The rebuild of the trigger claims at the ring limit: 1,024 rings with shortcuts of all three roles
// (some contested), mouse and device buttons, and 200 app rings with buttons of their own. The hot
// keys are the in-memory grabber, so the figure is the routing's own work plus the bookkeeping.

#include "diagnostics/DuziLogFile.h"
#include "app/DuziTriggerClaims.h"
#include "platform/fake/FakeHotKeyGrabber.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace vorn {
namespace {

// Measures how long DuziTriggerClaims takes to rebuild its claims from a generated configuration.
// manyRings builds the rings before the timed loop, and rebuild gets that same configuration for
// both arguments on every pass. The button bindings and the ring opener do nothing, so installing
// buttons or opening a ring adds no work of its own.
class IgnoringBindings final : public DuziButtonBindings {
public:
    void setMouseBindings(std::map<std::int64_t, Press>, std::function<void(std::int64_t)>) override {}
    void setDeviceBindings(std::unordered_map<DuziHIDSignature, Press>, std::function<void(const DuziHIDSignature&)>,
                           std::function<void(const DuziHIDSignature&)>) override
    {
    }
};

class IgnoringOpener final : public DuziRingOpening {
public:
    void openDuzi(const DuziOpenRequest&) override {}
};

DuziConfiguration manyRings(std::size_t count)
{
    DuziConfiguration configuration;
    for (std::size_t i = 0; i < count; ++i) {
        DuziGroup ring;
        ring.id = Uuid::random();
        ring.name = "Ring " + std::to_string(i);
        const auto key = static_cast<std::uint16_t>(i % 50);
        // The step runs from 1 to 15, so no shortcut is without a modifier. Ring 120 gets key 20
        // and 3 << 17. Key and modifiers repeat after 50 * 15 = 750 rings, so ring 750 contests
        // the shortcut of ring 0.
        const std::uint64_t modifiers = (static_cast<std::uint64_t>(i / 50 % 15) + 1) << 17; // shift .. command
        ring.keystroke = DuziKeystroke{key, modifiers};
        // The shifted key lands on a neighbour's own shortcut: ring 0 asks for key 7 here, which
        // ring 7 already has with the same modifiers.
        if (i % 3 == 0) ring.globalKeystroke = DuziKeystroke{static_cast<std::uint16_t>((i + 7) % 50), modifiers};
        if (i % 5 == 0) ring.appKeystroke = DuziKeystroke{static_cast<std::uint16_t>((i + 13) % 50), modifiers};
        if (i % 4 == 0) ring.mouseButton = static_cast<std::int64_t>(i % 31 + 1);
        if (i % 6 == 0) ring.globalHidButton = DuziHIDSignature{9, static_cast<std::int64_t>(i % 40), "Mouse"};
        if (i % 7 == 0) ring.appMouseButton = static_cast<std::int64_t>(i % 29 + 2);
        configuration.groups.push_back(std::move(ring));
    }
    return configuration;
}

void BM_RebuildTriggerClaims(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / "vorn-bench-claims";
    DuziLogFile logFile(folder, "/home/bench");
    FakeHotKeyGrabber grabber;
    DuziHotKeys hotKeys(grabber);
    IgnoringBindings bindings;
    IgnoringOpener opener;
    DuziTriggerAppRings appRings{true, {}};
    for (int i = 0; i < 200; ++i)
        appRings.buttons.push_back({"org.app" + std::to_string(i), i % 31 + 1,
                                    DuziHIDSignature{12, 0x100 + i, "Keypad"}});
    // The lambda refers to appRings and returns a copy on each call, so appRings has to be
    // declared before claims and outlive it.
    DuziTriggerClaims claims(DuziTriggerClaimsServices{hotKeys, bindings, opener, logFile, {}, {},
                                                       [&] { return appRings; }});
    const auto configuration = manyRings(static_cast<std::size_t>(state.range(0)));
    // One claims object serves the whole loop, so every pass after the first replaces the claims
    // of the pass before.
    for (auto _ : state) claims.rebuild(configuration, configuration);
    state.counters["registered"] = static_cast<double>(claims.registeredShortcuts().size());
    state.counters["conflicts"] =
        static_cast<double>(claims.shortcutConflicts.value().size() + claims.mouseConflicts.value().size());
}
BENCHMARK(BM_RebuildTriggerClaims)->Arg(1024)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vorn
