#include "apprings/DuziAppRingTransfer.h"

#include "apprings/DuziAppRingFile.h"
#include "apprings/DuziFileAccess.h"
#include "model/json/DuziSetupFile.h"

namespace vorn {

std::optional<std::string> exportAppRing(const DuziAppProfileSet& set, const Uuid& profileID, DuziFileChooser& chooser)
{
    const DuziAppProfile* profile = set.profileByID(profileID);
    if (!profile) return std::nullopt;
    const auto data = exportData(set, profileID);
    if (!data) return std::nullopt;
    const auto path = chooser.chooseFileToSave(proposedAppRingFileName(*profile), "Save this app ring in one file.");
    if (!path) return std::nullopt;
    if (auto reason = writeFileAtomically(*path, *data)) {
        std::string text = "Could not write that file: " + *reason;
        if (text.back() != '.') text += ".";
        return text + " Nothing was changed.";
    }
    return std::nullopt;
}

DuziAppRingImportResult importAppRingFile(DuziFileChooser& chooser, DuziAppProfileSet& set,
                                          std::string_view ownBundleID)
{
    const auto path = chooser.chooseFileToOpen(
        "Open an app ring. It is added beside yours; nothing is replaced, and no app is given it unless you choose.");
    if (!path) return {};
    auto bytes = readFileBounded(*path, DuziSetupFile::largestFile);
    if (!bytes) {
        if (bytes.error().kind == DuziFileReadFailure::Kind::tooLarge)
            return {"That file is too large to be an app ring. Nothing was changed.", std::nullopt};
        return {"Vorn could not open that file. Nothing was changed.", std::nullopt};
    }
    auto imported = DuziFileImport::importAppDuzi(*bytes, set, ownBundleID);
    if (!imported) return {DuziFileImport::appDuziErrorMessage(imported.error(), *bytes), std::nullopt};
    return {imported->message(), *imported};
}

} // namespace vorn
