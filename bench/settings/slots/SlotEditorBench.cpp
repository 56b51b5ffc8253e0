// The slot editor's hot paths: one keystroke in the label field, from the editor's write to the
// configuration every view reads, with few and with the most rings; and one symbol search over the
// picker's whole list.

#include "FakeSettingsController.h"

#include "model/DuziRunApprovals.h"
#include "settings/slots/DuziSlotEditor.h"
#include "settings/slots/DuziSymbolPicker.h"

#include <benchmark/benchmark.h>

namespace vorn {
namespace {

class NoApprovals final : public DuziRunApprovals {
public:
    bool isApproved(const std::string&) const override { return false; }
    void approve(const std::string&) override {}
    bool isHarmlessWorkflow(const std::string&) const override { return false; }
};

void BM_SlotTitleKeystroke(benchmark::State& state)
{
    test::FakeSettingsController controller;
    DuziConfiguration configuration;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        DuziGroup ring = test::ringNamed("Ring " + std::to_string(i), 8);
        ring.layers[0].slots[0].kind = DuziActionKind::link;
        ring.layers[0].slots[0].target = "https://example.org/" + std::to_string(i);
        configuration.groups.push_back(std::move(ring));
    }
    controller.live.set(configuration);
    const Uuid ringID = configuration.groups.back().id;
    NoApprovals approvals;
    DuziSlotEditorServices services{controller, approvals, {}, nullptr, nullptr, {}, {}, {}, {}};
    DuziSlotEditor editor(services, ringID, DuziSlotIndex{0, 0}, configuration.groups.back().layers[0].slots[0], "", false,
                          [] {});
    // What the card and the preview do with every publication: read the slot back.
    std::size_t seen = 0;
    auto subscription = controller.live.subscribe([&](const DuziConfiguration& published) {
        seen += published.groups.back().layers[0].slots[0].title.size();
    });
    const std::string titles[2] = {"Docs", "Docs!"};
    std::size_t n = 0;
    for (auto _ : state) {
        editor.typeTitle(titles[n++ & 1]);
        benchmark::DoNotOptimize(seen);
    }
}
BENCHMARK(BM_SlotTitleKeystroke)->Arg(8)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_SymbolSearch(benchmark::State& state)
{
    pickerSymbolNames(); // made once per process, as in the program
    const char* queries[] = {"star", "arrow", "duzi", "keyboard lock", "e"};
    std::size_t n = 0;
    for (auto _ : state) {
        auto found = symbolSearchMatches(queries[n++ % 5]);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SymbolSearch)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vorn
