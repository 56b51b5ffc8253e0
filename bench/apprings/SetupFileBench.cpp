// Reading a whole setup file, the largest the program accepts: 1,024 rings of 3 layers of 12 slots
// (one ring of its own, the others its group fans) and 200 app rings each linked to an app; and the
// two ways a 64 MiB file costs: refused for its size before any parsing, and read at exactly 64 MiB.

#include "apprings/DuziAppRingFile.h"
#include "model/json/DuziSetupFile.h"
#include "ShortPass.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace vorn;

// Times reading, writing, refusing and importing setup files built in memory. typicalSlot and
// fullRing make the content, maximalSetup joins it into one setup, and maximalText keeps its
// encoded form for the two cases that parse it. All of this is prepared before the timed loops, so
// the figures cover only the calls inside them. The reading and refusing cases also check the
// result and report an error when it is not the expected one.
DuziAction typicalSlot(std::size_t index)
{
    DuziAction slot = DuziAction::empty();
    const std::string number = std::to_string(index);
    switch (index % 4) {
    case 0:
        slot.kind = DuziActionKind::app;
        slot.target = "/usr/share/applications/org.example.App" + number + ".desktop";
        slot.icon = DuziIcon::file(slot.target);
        break;
    case 1:
        slot.kind = DuziActionKind::link;
        slot.title = "Docs " + number;
        slot.target = "https://example.org/docs/page/" + number;
        slot.icon = DuziIcon::symbol("lc.globe");
        break;
    case 2:
        slot.kind = DuziActionKind::keystroke;
        slot.title = "Copy";
        slot.keystroke = DuziKeystroke{8, 0x100000};
        break;
    default:
        slot.kind = DuziActionKind::run;
        slot.run = DuziRunSpec{DuziRunSpec::Engine::command, "ls -la ~/Documents/" + number,
                               DuziRunSpec::Context::none, DuziRunSpec::Show::terminal, true};
        break;
    }
    return slot;
}

DuziGroup fullRing(std::size_t index)
{
    DuziGroup ring;
    ring.id = Uuid::random();
    ring.name = "Ring " + std::to_string(index);
    ring.hasShortcut = index == 0;
    for (std::size_t l = 0; l < 3; ++l) {
        DuziLayer layer;
        // The index runs on across layers and rings, so targets differ: ring 2, layer 1, slot 3 is
        // 72 + 12 + 3 = 87, a run slot since 87 % 4 is 3. Each ring holds 9 slots of each of the
        // four kinds.
        for (std::size_t s = 0; s < 12; ++s) layer.slots.push_back(typicalSlot(index * 36 + l * 12 + s));
        ring.layers.push_back(std::move(layer));
    }
    return ring;
}

DuziSetupFile maximalSetup()
{
    DuziSetupFile file;
    auto& rings = file.configuration.groups;
    const auto ringCount = static_cast<std::size_t>(bench::count(1024, 16));
    for (std::size_t i = 0; i < ringCount; ++i) rings.push_back(fullRing(i));
    // A tree of fans under the first ring: ring i is opened from a slot of ring (i - 1) / 36.
    for (std::size_t i = 1; i < rings.size(); ++i) {
        // The parent index is always below i and no two rings share a seat, so the tree has no
        // cycle and no group slot is overwritten. Ring 36 sits in ring 0, layer 2, slot 11; ring
        // 37 starts ring 1 at layer 0, slot 0.
        const std::size_t parent = (i - 1) / 36, seat = (i - 1) % 36;
        DuziAction& slot = rings[parent].layers[seat / 12].slots[seat % 12];
        // Clears the target, icon or run command that typicalSlot left here, so that the group
        // slot carries nothing of the old kind.
        slot = DuziAction::empty();
        slot.kind = DuziActionKind::group;
        slot.groupID = rings[i].id;
    }
    DuziAppProfileSet set;
    const auto appRingCount = static_cast<std::size_t>(bench::count(200, 4));
    for (std::size_t i = 0; i < appRingCount; ++i) {
        DuziAppProfile profile;
        profile.id = Uuid::random();
        profile.name = "App ring " + std::to_string(i);
        // Starting at 2000 keeps these names and slot numbers apart from the main rings, which end
        // below 1024, and leaves hasShortcut false, as only index 0 sets it.
        profile.configuration.groups.push_back(fullRing(2000 + i));
        // The profile is copied, not moved, because the assignment below still needs its id.
        set.profiles.push_back(profile);
        set.assignments.push_back({"org.example.app" + std::to_string(i), "App " + std::to_string(i),
                                   "/usr/bin/app" + std::to_string(i), profile.id, std::nullopt, std::nullopt});
    }
    file.appRings = std::move(set);
    return file;
}

const std::string& maximalText()
{
    // Built once, on the first call; callers fetch it before their loops so that this cost is not
    // timed.
    static const std::string text = *DuziSetupFile::encodedJSON(maximalSetup());
    return text;
}

void parseMaximalSetup(benchmark::State& state)
{
    const std::string& text = maximalText();
    for (auto _ : state) {
        auto parsed = DuziSetupFile::parse(text);
        if (!parsed.ok()) state.SkipWithError("the maximal setup did not read");
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["file MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(parseMaximalSetup)->Unit(benchmark::kMillisecond);

void encodeMaximalSetup(benchmark::State& state)
{
    const DuziSetupFile file = maximalSetup();
    for (auto _ : state) benchmark::DoNotOptimize(DuziSetupFile::encodedJSON(file));
}
BENCHMARK(encodeMaximalSetup)->Unit(benchmark::kMillisecond);

void refuseOverSixtyFourMebibytes(benchmark::State& state)
{
    const std::string text(DuziSetupFile::largestFile + 1, ' ');
    for (auto _ : state) {
        auto parsed = DuziSetupFile::parse(text);
        // Blank text would fail as JSON too, so the kind is checked to prove that the size was the
        // reason.
        if (parsed.ok() || parsed.error().kind != DuziSetupFailure::Kind::tooLarge) state.SkipWithError("not refused");
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(refuseOverSixtyFourMebibytes)->Unit(benchmark::kMicrosecond);

void readExactlySixtyFourMebibytes(benchmark::State& state)
{
    // A copy, since the shared text must keep its length for parseMaximalSetup. The padding is
    // trailing white space, which JSON allows; a text longer than the limit would be cut short
    // here and fail to read.
    std::string text = maximalText();
    text.resize(DuziSetupFile::largestFile, ' ');
    for (auto _ : state) {
        auto parsed = DuziSetupFile::parse(text);
        if (!parsed.ok()) state.SkipWithError("did not read");
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(readExactlySixtyFourMebibytes)->Unit(benchmark::kMillisecond);

void importAppRingFile(benchmark::State& state)
{
    const DuziSetupFile file = maximalSetup();
    const std::string data = *exportData(*file.appRings, file.appRings->profiles[0].id);
    for (auto _ : state) {
        // A new set for each pass, so every import meets an empty set and not the ring imported
        // before.
        DuziAppProfileSet set;
        benchmark::DoNotOptimize(importShared(set, data));
    }
}
BENCHMARK(importAppRingFile)->Unit(benchmark::kMicrosecond);

} // namespace
