// BM_VerifyAndUnpack: the signature check over a 32 MiB archive and its unpacking into a staging
// folder, as an update does after its download. BM_ParseNotes: 200 KB of HTML notes to sections.
#include "updates/DuziParsedNotes.h"
#include "updates/DuziUpdateArchive.h"
#include "updates/DuziUpdateSignature.h"
#include "updates/UpdateSigning.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <stdlib.h>

namespace {

std::string randomBytes(std::size_t size)
{
    std::mt19937_64 random(7);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const std::uint64_t value = random();
        std::memcpy(bytes.data() + i, &value, 8);
    }
    return bytes;
}

void BM_VerifyAndUnpack(benchmark::State& state)
{
    const vorn::test::TestSigningKey key;
    const std::string archive = vorn::test::makeTarGz(
        {{"Vorn.AppImage", randomBytes(32u << 20)},
         {"info.json", vorn::test::infoJson("org.example.vorn", "51", "1.3.0")}});
    const std::string signature = key.sign(archive);
    const std::string publicKey = key.publicKey();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(archive.data());
    for (auto _ : state) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX").string();
        ::mkdtemp(pattern.data());
        const bool valid = vorn::verifyUpdateSignature(publicKey, {bytes, archive.size()}, signature) == vorn::DuziSignatureCheck::valid;
        auto outcome = vorn::DuziUpdateArchive::unpackBytes(archive.data(), archive.size(), pattern);
        benchmark::DoNotOptimize(valid);
        benchmark::DoNotOptimize(outcome);
        std::filesystem::remove_all(pattern);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * archive.size()));
}
BENCHMARK(BM_VerifyAndUnpack)->Unit(benchmark::kMillisecond);

void BM_ParseNotes(benchmark::State& state)
{
    std::string html = "<h1>Vorn 1.3.0 release notes</h1>";
    for (int section = 0; html.size() < 200 * 1000; ++section) {
        html += "<h2>Section " + std::to_string(section) + "</h2><ul>";
        for (int item = 0; item < 20; ++item)
            html += "<li><b>Item " + std::to_string(item) + "</b>: made the ring <em>faster</em>, see <a href=\"https://example.org/"
                + std::to_string(item) + "\">notes</a> &amp; more.</li>";
        html += "</ul><p>Thanks to everyone who reported problems.</p>";
    }
    for (auto _ : state) benchmark::DoNotOptimize(vorn::DuziParsedNotes::parse(html, "html", "1.3.0"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_ParseNotes)->Unit(benchmark::kMillisecond);

} // namespace
