// Fuzz entry for everything that reads an exchanged file: the setup reader, the file sniffing, the
// app-ring import with its error sentences and decode-problem phrases. Besides "no crash, no
// sanitizer report", it checks two promises: a setup that reads, written again, reads again to the
// same setup; and an app ring that imports, exported again, imports again.
//
// Built as a libFuzzer target with clang (-fsanitize=fuzzer); otherwise as a plain program that runs
// the files and folders named on its command line through the same entry (see CMakeLists.txt).

#include "apprings/DuziAppRingFile.h"
#include "apprings/DuziFileImport.h"
#include "model/DuziFileKind.h"
#include "model/json/DuziSetupFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void promise(bool kept, const char* what)
{
    if (kept) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

void checkSetupRoundTrip(const vorn::DuziSetupParsed& parsed)
{
    vorn::DuziSetupFile file;
    file.configuration = parsed.configuration;
    file.appRings = parsed.appRings;
    file.ledger = parsed.ledger;
    file.mouse = parsed.mouse;
    const auto text = vorn::DuziSetupFile::encodedJSON(file);
    promise(text.has_value(), "a setup that was read can be written");
    const auto again = vorn::DuziSetupFile::parse(*text);
    promise(again.ok(), "a written setup reads again");
    promise(again->configuration == parsed.configuration, "the configuration survives a round trip");
    promise(again->appRings == parsed.appRings, "the app rings survive a round trip");
    promise(again->mouse == parsed.mouse, "the mouse settings survive a round trip");
    promise(again->ledger == parsed.ledger, "the ledger survives a round trip");
    promise(again->repairs.empty(), "a written setup needs no repairs");
}

void checkAppRingRoundTrip(const vorn::DuziAppProfileSet& set, const vorn::Uuid& added)
{
    const auto data = vorn::exportData(set, added);
    promise(data.has_value(), "an imported app ring can be exported");
    vorn::DuziAppProfileSet elsewhere;
    const auto again = vorn::importShared(elsewhere, *data);
    promise(again.ok(), "an exported app ring imports again");
    promise(elsewhere.profiles[0].configuration == set.profileByID(added)->configuration,
            "the app ring's rings survive a round trip");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const auto parsed = vorn::DuziSetupFile::parse(bytes);
    if (parsed.ok()) checkSetupRoundTrip(*parsed);

    const auto kind = vorn::DuziFileImport::sniffFile(bytes);
    (void)vorn::DuziFileImport::sniffMessage(kind, true);
    (void)vorn::DuziFileImport::sniffMessage(kind, false);

    vorn::DuziAppProfileSet set;
    const auto imported = vorn::DuziFileImport::importAppDuzi(bytes, set, "app.vorn.Vorn");
    if (imported.ok()) {
        (void)imported->message();
        checkAppRingRoundTrip(set, imported->profileID);
        (void)vorn::DuziFileImport::assignOfferedApps(imported->offered, imported->profileID, set);
    } else {
        (void)vorn::DuziFileImport::appDuziErrorMessage(imported.error(), bytes);
    }
    return 0;
}
