#include "settings/general/DuziSetupExchange.h"

#include "model/DuziFileKind.h"

#include "apprings/DuziFileAccess.h"
#include "apprings/DuziSetupTransfer.h"
#include "apprings/DuziTransferDialog.h"
#include "model/DuziBrand.h"
#include "model/DuziSetupPreview.h"
#include "model/json/DuziSetupFile.h"
#include "platform/DesktopAppIndex.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace vorn {

namespace {

constexpr const char* kWarningSymbol = "exclamationmark.triangle";

// The system's reason as a sentence, then "Nothing was changed.".
std::string withNothingChanged(std::string text)
{
    if (!text.empty() && text.back() != '.') text += ".";
    return text + " Nothing was changed.";
}

// "~/…" for a path in the home folder: shorter to read in a dialog.
std::string homeShortened(const std::string& path)
{
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') return path;
    std::string prefix(home);
    if (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    if (path.size() > prefix.size() + 1 && path.compare(0, prefix.size(), prefix) == 0 && path[prefix.size()] == '/')
        return "~" + path.substr(prefix.size());
    return path;
}

} // namespace

DuziSetupExchange::DuziSetupExchange(DuziSetupExchangeServices services)
    : services_(std::move(services)), self_(std::make_shared<DuziSetupExchange*>(this))
{
}

DuziSetupExchange::~DuziSetupExchange() = default;

std::function<void()> DuziSetupExchange::whileAlive(std::function<void()> work)
{
    std::weak_ptr<DuziSetupExchange*> weak = self_;
    return [weak, work = std::move(work)] {
        if (weak.lock()) work();
    };
}

void DuziSetupExchange::report(const std::string& text)
{
    services_.prompts.inform(DuziBrand::name, text, std::string(kWarningSymbol));
}

void DuziSetupExchange::show(const DuziTransferDialog& dialog, std::function<void()> onConfirm)
{
    if (dialog.style == DuziTransferDialog::Style::information) {
        services_.prompts.inform(dialog.title, dialog.text,
                                 dialog.symbol.empty() ? std::nullopt : std::optional<std::string>(dialog.symbol));
        return;
    }
    DuziGlassDialog glass;
    glass.title = dialog.title;
    glass.message = dialog.text;
    glass.confirmTitle = dialog.confirmTitle;
    glass.cancelTitle = dialog.cancelTitle;
    glass.destructive = dialog.destructive;
    if (!dialog.symbol.empty()) glass.symbol = dialog.symbol;
    if (onConfirm) glass.onConfirm = [run = whileAlive(std::move(onConfirm))](const std::string&) { run(); };
    services_.prompts.present(std::move(glass));
}

void DuziSetupExchange::chooseExportFile()
{
    const auto path = services_.chooser.chooseFileToSave(DuziBrand::name + " setup.json", setupExportMessage);
    if (path) exportSetup(*path);
}

void DuziSetupExchange::exportSetup(const std::string& path)
{
    // An app ring being edited goes back first, so the file holds the user's own rings.
    services_.controller.endAppRingEditingAndSave();
    const DuziSetupFile file =
        setupForExport(services_.controller.configuration(), services_.controller.appRings(),
                       services_.controller.currentMouseSettings().value_or(DuziMouseSettings{}),
                       services_.shortVersion, services_.build);
    const auto bytes = DuziSetupFile::encodedJSON(file);
    if (!bytes) {
        report(withNothingChanged(DuziBrand::name + " could not save that file. The setup holds a value that cannot "
                                                    "be written"));
        return;
    }
    if (auto reason = writeFileAtomically(path, *bytes)) {
        report(withNothingChanged(DuziBrand::name + " could not save that file. " + *reason));
        return;
    }
    // Said, with the file's place: a file chooser that closes on its own leaves no other trace.
    services_.prompts.inform("Setup exported", "Your rings, app rings and settings were saved in " + homeShortened(path) + ".",
                             std::string("checkmark.circle"));
}

void DuziSetupExchange::chooseImportFile()
{
    const auto path = services_.chooser.chooseFileToOpen(setupImportMessage());
    if (path) importSetup(*path);
}

void DuziSetupExchange::importSetup(const std::string& path)
{
    // The size is checked before a byte is read, and no more than the limit is ever read.
    auto bytes = readFileBounded(path, DuziSetupFile::largestFile);
    if (!bytes) {
        if (bytes.error().kind == DuziFileReadFailure::Kind::tooLarge)
            report(setupFailureText(DuziSetupFailure{DuziSetupFailure::Kind::tooLarge, {}}, {}));
        else
            report(withNothingChanged(DuziBrand::name + " could not open that file. " + bytes.error().description));
        return;
    }
    // JSON of another program (a package.json, say) would otherwise read as a setup without rings.
    const DuziFileKind kind = DuziFileImport::sniffFile(*bytes);
    if (kind.kind == DuziFileKind::Case::otherJSON || kind.kind == DuziFileKind::Case::jsonNotObject) {
        report(DuziFileImport::sniffMessage(kind, true).value_or(withNothingChanged("That file is not a setup")));
        return;
    }
    auto parsed = DuziSetupFile::parse(*bytes);
    if (!parsed) {
        if (parsed.error().kind == DuziSetupFailure::Kind::appDuziFile)
            offerAppRing(std::move(*bytes));
        else
            report(setupFailureText(parsed.error(), *bytes));
        return;
    }
    // Before the question, so that the counts compare with the user's own rings (a cancelled import
    // still ends the editing of an app ring).
    services_.controller.endAppRingEditingAndSave();
    const DuziSetupCounts now = summaryCounts(services_.controller.configuration(), services_.controller.appRings());
    const DuziSetupCounts inFile = summaryCounts(parsed->configuration, parsed->appRings);
    const DuziDialogText preview = replacePreview(now, inFile, parsed->appRings.has_value(), runSlotCount(*parsed));
    auto kept = std::make_shared<DuziSetupParsed>(std::move(*parsed));
    show(DuziTransferDialog{DuziTransferDialog::Style::confirmation, preview.title, preview.body,
                            "arrow.triangle.2.circlepath", "Replace setup", "Cancel", true},
         [this, kept] { applyImportedSetup(*kept); });
}

std::function<bool(const std::string&)> desktopEntryExists(DesktopAppIndex& index)
{
    return [&index](const std::string& appID) {
        index.refresh(); // a summary asks a few times at most, right after an import
        const auto& entries = index.entries();
        return std::any_of(entries.begin(), entries.end(), [&](const DesktopAppIndex::Entry& e) { return e.id == appID; });
    };
}

std::optional<std::string> standardKeptSetupsFolder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return (std::filesystem::path(data) / "vorn" / "Replaced setups").string();
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return (std::filesystem::path(home) / ".local" / "share" / "vorn" / "Replaced setups").string();
    return std::nullopt;
}

DuziSetupExchange::KeptCopy DuziSetupExchange::keepCurrentSetup(const std::string& occasion)
{
    if (!services_.keptSetupsFolder) return {};
    DuziSetupHost& controller = services_.controller;
    // The copy holds the user's own rings, not an app ring being edited.
    controller.endAppRingEditingAndSave();
    const DuziSetupFile file = setupForExport(controller.configuration(), controller.appRings(),
                                              controller.currentMouseSettings().value_or(DuziMouseSettings{}),
                                              services_.shortVersion, services_.build);
    const auto bytes = DuziSetupFile::encodedJSON(file);
    if (!bytes) return {std::nullopt, "The setup holds a value that cannot be written."};
    const std::filesystem::path folder(*services_.keptSetupsFolder);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return {std::nullopt, error.message()};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    const std::string base = DuziBrand::name + " setup before " + occasion + " " + stamp;
    // An earlier copy is never replaced.
    std::filesystem::path path = folder / (base + ".json");
    for (int n = 2; std::filesystem::exists(path, error) && n < 1000; ++n) path = folder / (base + " " + std::to_string(n) + ".json");
    if (std::filesystem::exists(path, error)) return {std::nullopt, "There are too many copies with this name."};
    if (auto reason = writeFileAtomically(path.string(), *bytes)) return {std::nullopt, *reason};
    return {path.string(), std::nullopt};
}

void DuziSetupExchange::applyImportedSetup(const DuziSetupParsed& parsed)
{
    DuziSetupHost& controller = services_.controller;
    const KeptCopy kept = keepCurrentSetup("import");
    if (kept.failure) {
        report(withNothingChanged(DuziBrand::name + " could not keep a copy of your current setup, so it was not "
                                                    "replaced. " + *kept.failure));
        return;
    }
    controller.applySetup(parsed.configuration, parsed.appRings, parsed.mouse);
    if (services_.importedSelection) {
        const auto& rings = controller.configuration().groups;
        services_.importedSelection(rings.empty() ? std::nullopt : std::optional<Uuid>(rings.front().id));
    }
    const auto isInstalled = [this](const std::string& id) {
        return !services_.isInstalled || services_.isInstalled(id);
    };
    DuziTransferDialog summary =
        setupImportSummary(parsed, parsed.configuration, controller.appRings(), isInstalled, services_.files);
    if (kept.path) summary.text += "\n\nYour previous setup was kept in " + homeShortened(*kept.path) + ".";
    show(summary);
}

void DuziSetupExchange::offerAppRing(std::string bytes)
{
    auto kept = std::make_shared<std::string>(std::move(bytes));
    show(DuziTransferDialog{DuziTransferDialog::Style::confirmation, "This is an app ring",
                            "That file is a single app ring, not a whole setup. Add it beside your app rings? Nothing "
                            "is replaced, and no app is given it unless you choose.",
                            "square.and.arrow.down", "Add app ring", "Cancel", false},
         [this, kept] { addAppRing(*kept); });
}

void DuziSetupExchange::addAppRing(const std::string& bytes)
{
    std::optional<DuziAppRingAddition> addition;
    services_.controller.editAppRings([&](DuziAppProfileSet& set) {
        addition = addAppRingFromSetupImport(bytes, set, services_.ownAppID);
    });
    if (!addition) return;
    if (!addition->outcome || addition->outcome->offered.empty()) {
        show(addition->dialog);
        return;
    }
    const auto outcome = *addition->outcome;
    if (services_.offerImportedAppRing) return services_.offerImportedAppRing(outcome);
    show(addition->dialog, [this, outcome] {
        services_.controller.editAppRings([&](DuziAppProfileSet& set) {
            (void)DuziFileImport::assignOfferedApps(outcome.offered, outcome.profileID, set);
        });
    });
}

void DuziSetupExchange::confirmResetEverything()
{
    DuziGlassDialog dialog;
    dialog.title = "Reset everything?";
    dialog.message = "Every ring, every slot, every ring " + DuziBrand::name + " made for an app, and how this window "
                     "looks all go back to how " + DuziBrand::name + " first opened. This cannot be undone.";
    dialog.confirmTitle = "Reset Everything";
    dialog.cancelTitle = "Cancel";
    dialog.destructive = true;
    auto reset = whileAlive([this] {
        const KeptCopy kept = keepCurrentSetup("reset");
        if (kept.failure) {
            report(withNothingChanged(DuziBrand::name + " could not keep a copy of your current setup, so nothing was "
                                                        "reset. " + *kept.failure));
            return;
        }
        if (services_.resetEverything) services_.resetEverything();
    });
    dialog.onConfirm = [reset](const std::string&) { reset(); };
    services_.prompts.present(std::move(dialog));
}

} // namespace vorn
