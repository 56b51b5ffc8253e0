// Reading and writing the configuration document: at start (decode), after every edit (encode, through
// the debounced save) and for every app ring, which carries a configuration of its own. The large case
// is a setup at the ring limit (1,024 rings of 3 layers of 12 slots, every slot filled at random); the
// starter case is the default configuration with one ring, which is what most app rings hold.

#include "model/DuziConfiguration.h"
#include "model/DuziLimits.h"
#include "model/json/DuziConfigurationText.h"

#include "ConfigurationGenerators.h"
#include "ShortPass.h"
#include "model/json/DuziActionJson.h"
#include "model/json/DuziAppearanceJson.h"
#include "model/json/DuziConfigurationJson.h"
#include "model/json/DuziGroupJson.h"
#include "model/json/DuziIconJson.h"
#include "model/json/DuziKeystrokeJson.h"
#include "model/json/DuziLayerJson.h"

#include <benchmark/benchmark.h>

namespace {

using vorn::DuziConfiguration;
using vorn::decodeConfigurationText;
using vorn::fromJson;

// Slots as people fill them: apps, files, links, shortcuts and a few placeholders, with the texts such
// slots carry (about 250 bytes of JSON each).
vorn::DuziAction typicalSlot(std::size_t index)
{
    using vorn::DuziActionKind;
    vorn::DuziAction slot = vorn::DuziAction::empty();
    const std::string number = std::to_string(index);
    switch (index % 6) {
    case 0:
    case 1:
        slot.kind = DuziActionKind::app;
        slot.target = "/usr/share/applications/org.example.App" + number + ".desktop";
        slot.icon = vorn::DuziIcon::file(slot.target);
        break;
    case 2:
        slot.kind = DuziActionKind::file;
        slot.target = "/home/someone/Documents/Projects/Report " + number + ".pdf";
        slot.icon = vorn::DuziIcon::symbol("lc.folder");
        break;
    case 3:
        slot.kind = DuziActionKind::link;
        slot.title = "Docs " + number;
        slot.target = "https://example.org/docs/page/" + number + "?lang=en";
        slot.icon = vorn::DuziIcon::symbol("lc.globe");
        break;
    case 4:
        slot.kind = DuziActionKind::keystroke;
        slot.title = "Copy";
        slot.keystroke = vorn::DuziKeystroke{8, 0x100000};
        slot.icon = vorn::DuziIcon::symbol("lc.command");
        slot.tint = vorn::DuziTint::custom;
        break;
    default:
        break; // a placeholder
    }
    return slot;
}

// A setup at the ring limit, every ring of three full layers.
const DuziConfiguration& largeConfiguration()
{
    static const DuziConfiguration configuration = [] {
        DuziConfiguration large;
        std::size_t index = 0;
        const auto rings = static_cast<std::size_t>(vorn::bench::count(static_cast<int>(vorn::DuziLimits::maximumEntries), 16));
        for (std::size_t r = 0; r < rings; ++r) {
            vorn::DuziGroup ring;
            ring.id = vorn::Uuid::random();
            ring.name = "Ring " + std::to_string(r);
            ring.keystroke = vorn::DuziKeystroke{static_cast<std::uint16_t>(r % 50), 0x140000};
            if (r % 16 == 0) ring.appearanceOverride = vorn::DuziAppearance::standard(vorn::DuziThemeKind::halo);
            for (std::size_t l = 0; l < vorn::DuziLimits::maximumLayers; ++l) {
                vorn::DuziLayer layer;
                for (std::size_t s = 0; s < vorn::DuziLimits::maximumSlots; ++s) layer.slots.push_back(typicalSlot(index++));
                ring.layers.push_back(std::move(layer));
            }
            large.groups.push_back(std::move(ring));
        }
        return large;
    }();
    return configuration;
}

// The same size filled with the tests' random slots: every kind and optional part, pictures, run
// carriers, menu commands, long and unusual texts, a look of its own on half the rings.
const DuziConfiguration& randomLargeConfiguration()
{
    static const DuziConfiguration configuration = vorn::testing::sizedConfiguration(vorn::bench::count(1024, 16), 3, 12, 2026);
    return configuration;
}

const DuziConfiguration& starterConfiguration()
{
    static const DuziConfiguration configuration = [] {
        DuziConfiguration starter;
        vorn::DuziGroup ring;
        ring.id = vorn::Uuid::random();
        ring.name = "Vuda";
        ring.layers.push_back(vorn::DuziLayer::empty(8));
        ring.identityPosition = 1;
        starter.groups.push_back(std::move(ring));
        return starter;
    }();
    return configuration;
}

void decode(benchmark::State& state, const DuziConfiguration& configuration)
{
    const std::string text = *encodeConfigurationText(configuration);
    for (auto _ : state) {
        auto decoded = decodeConfigurationText(text);
        if (!decoded.ok()) state.SkipWithError(decoded.error().message.c_str());
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["document_bytes"] = static_cast<double>(text.size());
}

void encode(benchmark::State& state, const DuziConfiguration& configuration)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = encodeConfigurationText(configuration);
        bytes = text ? text->size() : 0;
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void DecodeLargeConfiguration(benchmark::State& state) { decode(state, largeConfiguration()); }
void EncodeLargeConfiguration(benchmark::State& state) { encode(state, largeConfiguration()); }
void DecodeRandomLargeConfiguration(benchmark::State& state) { decode(state, randomLargeConfiguration()); }
void EncodeRandomLargeConfiguration(benchmark::State& state) { encode(state, randomLargeConfiguration()); }
void DecodeStarterConfiguration(benchmark::State& state) { decode(state, starterConfiguration()); }
void EncodeStarterConfiguration(benchmark::State& state) { encode(state, starterConfiguration()); }

// Comparing and hashing the whole value: the edit step compares a changed copy with the live one.
void CompareLargeConfiguration(benchmark::State& state)
{
    const DuziConfiguration copy = largeConfiguration();
    for (auto _ : state) benchmark::DoNotOptimize(copy == largeConfiguration());
}

void HashLargeConfiguration(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(std::hash<DuziConfiguration>{}(largeConfiguration()));
}

BENCHMARK(DecodeLargeConfiguration)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeLargeConfiguration)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeRandomLargeConfiguration)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeRandomLargeConfiguration)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeStarterConfiguration)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncodeStarterConfiguration)->Unit(benchmark::kMicrosecond);
BENCHMARK(CompareLargeConfiguration)->Unit(benchmark::kMillisecond);
BENCHMARK(HashLargeConfiguration)->Unit(benchmark::kMillisecond);

} // namespace


namespace {

// Where the time of the whole-tree path goes, for comparison with the ring-by-ring reader and writer:
// building and freeing the JSON tree of the large document, and reading or writing the records from it.
void WholeTreeDecodeLargeConfiguration(benchmark::State& state)
{
    const std::string text = *encodeConfigurationText(largeConfiguration());
    for (auto _ : state) {
        auto json = vorn::parseJson(text);
        benchmark::DoNotOptimize(fromJson<DuziConfiguration>(*json));
    }
}

void WholeTreeEncodeLargeConfiguration(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(vorn::dumpJson(toJson(largeConfiguration())));
}

void ReadLargeConfigurationFromTree(benchmark::State& state)
{
    const vorn::Json json = toJson(largeConfiguration());
    for (auto _ : state) benchmark::DoNotOptimize(fromJson<DuziConfiguration>(json));
}

// The floor under any reader built on the JSON library: lexing the large document with no tree at all.
class IgnoreEverything final : public nlohmann::json_sax<vorn::Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

void LexLargeDocument(benchmark::State& state)
{
    const std::string text = *encodeConfigurationText(largeConfiguration());
    for (auto _ : state) {
        IgnoreEverything ignore;
        benchmark::DoNotOptimize(vorn::Json::sax_parse(text, &ignore));
    }
}

BENCHMARK(LexLargeDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeTreeDecodeLargeConfiguration)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeTreeEncodeLargeConfiguration)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLargeConfigurationFromTree)->Unit(benchmark::kMillisecond);

} // namespace
