/*
 * Runs the export and import of a setup as steps that return dialogs instead of showing them. An
 * import goes from the chosen file through a bounded read and a parse to a step that carries
 * either a failure, an offer to add a single app ring, or a replace preview with the parsed setup.
 * Nothing live changes in those steps: the caller acts on the step after the user agrees, and then
 * asks for the closing summary or the app-ring addition.
 */
#include "apprings/DuziSetupTransfer.h"

#include "apprings/DuziFileAccess.h"
#include "model/DuziBrand.h"
#include "model/DuziFileKind.h"

namespace vorn {

namespace {

constexpr std::string_view kWarningSymbol = "exclamationmark.triangle";

DuziTransferDialog warning(std::string text)
{
    return DuziTransferDialog::information(DuziBrand::name, std::move(text), std::string(kWarningSymbol));
}

// The system's reason as a sentence, then "Nothing was changed.".
std::string withNothingChanged(std::string reason)
{
    // Callers may pass a reason with or without its full stop: "Disk full" and "Disk full." both
    // become "Disk full. Nothing was changed."
    if (!reason.empty() && reason.back() != '.') reason += ".";
    return reason + " Nothing was changed.";
}

// Leaves bytes and parsed empty, so a failed step carries nothing that could be applied.
DuziSetupImportStep failed(std::string text)
{
    DuziSetupImportStep step;
    step.kind = DuziSetupImportStep::Kind::failed;
    step.dialog = warning(std::move(text));
    return step;
}

std::string lastPathComponent(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    // Trailing slashes are gone by now, so "/opt/tool/" yields "tool" rather than an empty name.
    const auto slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// Appends to the caller's list, so the main rings and each app ring can share one. A target used
// by two slots is listed twice, once per slot.
void collectMissing(const DuziConfiguration& configuration, const std::string& where, const FileChecks& files,
                    std::vector<std::string>& missing)
{
    for (const auto& ring : configuration.groups)
        for (const auto& layer : ring.layers)
            for (const auto& slot : layer.slots) {
                // Only these two kinds have their target checked as a path; other kinds are never
                // reported missing.
                if (slot.kind != DuziActionKind::app && slot.kind != DuziActionKind::file) continue;
                if (slot.target.empty() || files.exists(slot.target)) continue;
                const std::string name = slot.title.empty() ? lastPathComponent(slot.target) : slot.title;
                missing.push_back(name + " (" + where + ")");
            }
}

} // namespace

std::string setupImportMessage()
{
    return "Choose a " + DuziBrand::name + " setup file. Nothing is replaced until you confirm.";
}

DuziSetupFile setupForExport(const DuziConfiguration& configuration, const DuziAppProfileSet& appRings,
                             const DuziMouseSettings& mouse, const std::optional<std::string>& shortVersion,
                             const std::optional<std::string>& build)
{
    DuziSetupFile file;
    file.exportedBy = DuziSetupFile::exportedByText(shortVersion, build);
    file.configuration = configuration;
    file.appRings = appRings;
    // Left unset when empty, so the file can tell "no mouse settings stored" from stored ones.
    if (!mouse.isEmpty()) file.mouse = mouse;
    return file;
}

std::optional<DuziTransferDialog> exportSetup(const DuziSetupFile& file, DuziFileChooser& chooser)
{
    const auto path = chooser.chooseFileToSave(DuziBrand::name + " setup.json", setupExportMessage);
    // Cancelling looks the same to the caller as a successful write: no dialog in either case.
    if (!path) return std::nullopt;
    const auto bytes = DuziSetupFile::encodedJSON(file);
    // Encoding comes before the write, so a setup that cannot be encoded never touches the chosen
    // path.
    if (!bytes)
        return warning(withNothingChanged("Vorn could not save that file. The setup holds a value that cannot be "
                                          "written"));
    // The write returns a reason only when it fails; none means the file is in place.
    if (auto reason = writeFileAtomically(*path, *bytes))
        return warning(withNothingChanged("Vorn could not save that file. " + *reason));
    return std::nullopt;
}

std::string setupFailureText(const DuziSetupFailure& failure, std::string_view bytes)
{
    using Kind = DuziSetupFailure::Kind;
    switch (failure.kind) {
    case Kind::tooLarge: return "That file is too large to be a Vorn setup.";
    case Kind::unreadable:
        // Recognising what the bytes really are gives a more helpful sentence; the general one
        // below serves when the sniffing has none to offer.
        if (auto sentence = DuziFileImport::sniffMessage(DuziFileImport::sniffFile(bytes), true)) return *sentence;
        return "Vorn could not read that file. Choose a setup file that was exported from Vorn.";
    case Kind::newerThanThisVersion:
        return "That file was made by a newer version of Vorn. Update Vorn, then try again.";
    case Kind::appDuziFile:
        // The rings page carries the brand as its title in the window.
        return "That file is a single app ring, not a whole setup. Add it under " + DuziBrand::name
               + ", Apps, Import instead. Nothing was changed.";
    case Kind::invalid: return failure.sentence;
    }
    // Reached only for a kind outside the listed cases. The switch has no default, which lets
    // compilers warn when a new kind is left out.
    return failure.sentence;
}

DuziSetupImportStep setupImportStep(std::string_view bytes, const DuziConfiguration& live,
                                    const DuziAppProfileSet& liveAppRings)
{
    auto parsed = DuziSetupFile::parse(bytes);
    if (!parsed) {
        // An app-ring file is turned into an offer here instead of a failure; setupFailureText
        // keeps its own wording for callers that report the same kind directly.
        if (parsed.error().kind == DuziSetupFailure::Kind::appDuziFile) {
            DuziSetupImportStep step;
            step.kind = DuziSetupImportStep::Kind::offerAppRing;
            // An owned copy, since the view may not outlive this call and
            // addAppRingFromSetupImport needs the bytes again once the user agrees.
            step.bytes = std::string(bytes);
            step.dialog = DuziTransferDialog{DuziTransferDialog::Style::confirmation,
                                             "This is an app ring",
                                             "That file is a single app ring, not a whole setup. Add it beside your "
                                             "app rings? Nothing is replaced, and no app is given it unless you choose.",
                                             "square.and.arrow.down",
                                             "Add app ring",
                                             "Cancel",
                                             false};
            return step;
        }
        return failed(setupFailureText(parsed.error(), bytes));
    }
    // Both sides are counted by the same function, so the preview compares like with like. Whether
    // the file holds app rings at all is passed separately, because a count of none cannot tell an
    // absent set from an empty one.
    const DuziSetupCounts now = summaryCounts(live, liveAppRings);
    const DuziSetupCounts inFile = summaryCounts(parsed->configuration, parsed->appRings);
    const DuziDialogText preview = replacePreview(now, inFile, parsed->appRings.has_value(), runSlotCount(*parsed));
    DuziSetupImportStep step;
    step.kind = DuziSetupImportStep::Kind::confirmReplace;
    step.dialog = DuziTransferDialog{DuziTransferDialog::Style::confirmation,
                                     preview.title,
                                     preview.body,
                                     "arrow.triangle.2.circlepath",
                                     "Replace setup",
                                     "Cancel",
                                     true};
    // The move comes last because the counts and the preview above still read the parsed setup.
    step.parsed = std::move(*parsed);
    return step;
}

DuziSetupImportStep beginSetupImport(DuziFileChooser& chooser, const DuziConfiguration& live,
                                     const DuziAppProfileSet& liveAppRings)
{
    const auto path = chooser.chooseFileToOpen(setupImportMessage());
    // A default step has kind cancelled and no dialog, so the page has nothing to show.
    if (!path) return {};
    auto bytes = readFileBounded(*path, DuziSetupFile::largestFile);
    if (!bytes) {
        // Same sentence as the tooLarge case in setupFailureText; change both together. The bound
        // applies while reading, so an oversized file never reaches the parser.
        if (bytes.error().kind == DuziFileReadFailure::Kind::tooLarge)
            return failed("That file is too large to be a Vorn setup.");
        return failed(withNothingChanged("Vorn could not open that file. " + bytes.error().description));
    }
    // The step keeps copies of what it needs, so the bytes read here can go when this returns.
    return setupImportStep(*bytes, live, liveAppRings);
}

DuziAppRingAddition addAppRingFromSetupImport(std::string_view bytes, DuziAppProfileSet& set,
                                              std::string_view ownBundleID)
{
    // The set is the caller's own and is updated in place by a successful import.
    auto imported = DuziFileImport::importAppDuzi(bytes, set, ownBundleID);
    if (!imported) return {std::nullopt, warning(DuziFileImport::appDuziErrorMessage(imported.error(), bytes))};
    // The offer takes the place of the "App ring added" dialog, as its text already says the ring
    // was added. The outcome goes back either way, so the caller knows which apps were offered.
    if (auto offer = offerImportedAppDuzi(*imported)) return {*imported, *offer};
    return {*imported, DuziTransferDialog::information("App ring added", imported->message(), "checkmark.seal")};
}

std::optional<DuziTransferDialog> offerImportedAppDuzi(const DuziFileImport::AppDuziOutcome& outcome)
{
    if (outcome.offered.empty()) return std::nullopt;
    std::string apps;
    // At most three names are spelled out: five offered apps read "A, B, C and 2 more", exactly
    // three read "A, B, C".
    for (std::size_t i = 0; i < outcome.offered.size() && i < 3; ++i) apps += (i ? ", " : "") + outcome.offered[i].name;
    if (outcome.offered.size() > 3) apps += " and " + std::to_string(outcome.offered.size() - 3) + " more";
    return DuziTransferDialog{DuziTransferDialog::Style::confirmation,
                              "Use this ring for " + apps + "?",
                              "The ring was added, and no app uses it yet. Choose this only if you want it. An app "
                              "that already has a ring of its own is never changed.",
                              "app.badge.checkmark",
                              "Use it for these apps",
                              "Cancel",
                              false};
}

std::vector<std::string> missingSlotDescriptions(const DuziConfiguration& configuration,
                                                 const DuziAppProfileSet& appRings, const FileChecks& files)
{
    // The main rings come first, then the app rings in the order of their profiles.
    std::vector<std::string> missing;
    collectMissing(configuration, "your rings", files, missing);
    for (const auto& profile : appRings.profiles) collectMissing(profile.configuration, profile.name, files, missing);
    return missing;
}

DuziTransferDialog setupImportSummary(const DuziSetupParsed& parsed, const DuziConfiguration& nowConfiguration,
                                      const DuziAppProfileSet& nowAppRings,
                                      const std::function<bool(const std::string&)>& isInstalled,
                                      const FileChecks& files)
{
    std::vector<std::string> notInstalled;
    // Only apps that a ring is assigned to are asked about, and one without a name is listed by
    // its identifier.
    for (const auto& assignment : nowAppRings.assignments)
        if (!isInstalled(assignment.bundleID))
            notInstalled.push_back(assignment.name.empty() ? assignment.bundleID : assignment.name);
    // Counts the state after the import, not the file, so call this only once the controller has
    // applied the setup. The parsed setup still tells whether the file brought app rings.
    const DuziSetupCounts counts = summaryCounts(nowConfiguration, nowAppRings);
    const DuziDialogText summary = importSummary(parsed, counts.ownRings, counts.appRings, !parsed.appRings.has_value(),
                                                 notInstalled, missingSlotDescriptions(nowConfiguration, nowAppRings, files));
    return DuziTransferDialog::information(summary.title, summary.body, "checkmark.seal");
}

} // namespace vorn
