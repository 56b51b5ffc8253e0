// Loading the configuration (with the keeping of unreadable data, the one-time migrations and the
// first-run configuration), the debounced save and the immediate save.
#include "app/DuziController.h"

#include "app/ports/DuziAppRingSetService.h"
#include "app/DuziFeedback.h"
#include "diagnostics/DuziLog.h"
#include "app/DuziMigrations.h"
#include "apprings/DuziRunConfiguration.h"
#include "base/Scheduler.h"
#include "model/DuziBrand.h"
#include "model/DuziBuiltInRings.h"
#include "model/DuziConfigurationCheck.h"
#include "model/json/DuziAppearanceJson.h"
#include "model/json/DuziConfigurationJson.h"
#include "model/json/DuziConfigurationText.h"
#include "model/json/DuziGroupJson.h"
#include "platform/Defaults.h"

#include <algorithm>
#include <string>

namespace vorn {

namespace {

// The stored configuration in any of the forms a defaults store may hold it: the document itself,
// its JSON text, or that text as data.
Decoded<DuziConfiguration> decodeStored(const Json& stored)
{
    // The data form is an object too ({"$data": ...}), so it is recognised first.
    if (auto bytes = Defaults::decodeData(stored))
        return decodeConfigurationText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (stored.is_object()) return fromJson<DuziConfiguration>(stored);
    if (stored.is_string()) return decodeConfigurationText(stored.get_ref<const std::string&>());
    return DecodeError{std::string("a stored configuration cannot be ") + std::string(jsonTypeName(stored))};
}

} // namespace

void DuziController::load()
{
    Defaults& defaults = services_.defaults;
    std::optional<Json> stored = defaults.rawValue(defaultsKey);
    const bool wasStored = stored.has_value();
    std::optional<DuziConfiguration> loaded;
    if (stored) {
        auto decoded = decodeStored(*stored);
        // What decodes must also be a configuration the program can hold: the same checks an imported
        // one passes, so an empty, oversized or self-opening document is kept aside, not run.
        std::optional<std::string> problem;
        if (!decoded) problem = decoded.error().message;
        else problem = storedConfigurationProblem(decoded.value());
        if (!problem) {
            loaded = std::move(decoded).value();
        } else if (defaults.copyToUnreadable(defaultsKey)) {
            const std::string keptUnder = Defaults::unreadableKey(defaultsKey);
            services_.log.error("configuration: the stored configuration could not be read (" + *problem
                                + "); it is kept under \"" + keptUnder + "\" and the first-run configuration is used");
            storageNotice.set(DuziStorageNotice::unreadableConfiguration(*problem, keptUnder));
        } else {
            firstRunMayOverwrite_ = false;
            services_.log.error("configuration: the stored configuration could not be read (" + *problem
                                + ") nor copied aside; it stays under \"" + std::string(defaultsKey)
                                + "\" and the first-run configuration is used");
            storageNotice.set(DuziStorageNotice::unreadableConfiguration(*problem, {}));
        }
    }

    // A settings file that could not be read at all was kept aside by the store, which started empty.
    if (!wasStored && services_.settingsFileNotice)
        if (auto notice = services_.settingsFileNotice()) storageNotice.set(std::move(*notice));

    stored.reset(); // the document can be large; it is not needed any more

    if (loaded) {
        isFirstRun_ = false;
        configuration.set(std::move(*loaded));
        runMigrations();
    } else {
        isFirstRun_ = true;
        configuration.set(defaultConfiguration());
    }
    DuziFeedback::adopt(configuration.value());

    auto appRings = services_.appRings.loadStored(wasStored, configuration.value());
    if (appRings.problem) services_.log.error("app rings: " + *appRings.problem);
    // No claims exist yet; the controller's start builds them from the published set.
    appProfiles.set(std::move(appRings.set));
    if (appRings.changed) {
        appProfilesDirty_ = true;
        scheduleSave(); // only the app rings are due: a configuration that was not read is not written over
    }
}

void DuziController::runMigrations()
{
    Defaults& defaults = services_.defaults;
    const auto migrations = DuziMigrations::all();
    const bool anyDue = std::any_of(migrations.begin(), migrations.end(),
                                    [&](const DuziMigration& m) { return !defaults.flag(m.guardKey); });
    if (!anyDue) return; // the usual start: no copy of the configuration
    DuziConfiguration migrated = configuration.value();
    bool changed = false;
    for (const auto& migration : migrations) {
        if (defaults.flag(migration.guardKey)) continue;
        // Recorded as done before it runs; a migration that cannot be recorded waits for a later start,
        // since running it again afterwards could undo the user's own choice.
        if (!defaults.setBool(migration.guardKey, true)) {
            services_.log.error("configuration: could not record the migration \"" + std::string(migration.guardKey)
                                + "\"; it will run at a later start");
            continue;
        }
        if (migration.change(migrated, services_.files)) changed = true;
    }
    if (!changed) return;
    configuration.set(std::move(migrated));
    if (!writeConfiguration("migration")) schedulePersist();
}

DuziConfiguration DuziController::defaultConfiguration() const
{
    DuziConfiguration result = DuziBuiltInRings::starter(
        services_.files, services_.starterDesktop ? services_.starterDesktop() : DuziStarterDesktop{});
    result.appearance = DuziAppearance::standard(DuziThemeKind::original);
    result.scale = 1.5;
    result.appearance.palette = DuziPalette::dark;
    result.appearance.liquidGlass = false;
    result.appearance.trueLiquidGlass = false;
    if (!result.groups.empty()) {
        DuziGroup& main = result.groups.front();
        main.name = DuziBrand::name;
        main.identityPosition = 1;
        main.keystroke = DuziBuiltInRings::defaultShortcut;
    }
    return result;
}

void DuziController::schedulePersist()
{
    hasUnsavedChanges_ = true;
    scheduleSave();
}

void DuziController::scheduleSave()
{
    persistTimer_.cancel();
    persistTimer_ = services_.scheduler.postAfter(saveDelay, whileAlive([this] { saveNow(); }));
}

void DuziController::noteSaveOutcome(bool written, const std::string& reason)
{
    if (written) {
        saveFailureTold_ = false;
        return;
    }
    if (saveFailureTold_) return;
    saveFailureTold_ = true;
    storageNotice.set(DuziStorageNotice::failedSave(reason));
}

bool DuziController::writeConfiguration(std::string_view occasion)
{
    if (services_.defaults.setDocument(defaultsKey, toJson(configuration.value()))) {
        noteSaveOutcome(true, {});
        return true;
    }
    const std::string reason = services_.defaults.lastWriteError();
    services_.log.error("save: the configuration could not be written (" + std::string(occasion) + ")"
                        + (reason.empty() ? std::string() : ": " + reason) + "; the changes stay pending for the next save");
    noteSaveOutcome(false, reason);
    return false;
}

bool DuziController::writeAppProfiles(std::string_view occasion)
{
    if (services_.appRings.save(appProfiles.value())) {
        noteSaveOutcome(true, {});
        return true;
    }
    const std::string reason = services_.appRings.lastSaveError();
    services_.log.error("save: the app rings could not be written (" + std::string(occasion) + ")"
                        + (reason.empty() ? std::string() : ": " + reason) + "; they stay pending for the next save");
    noteSaveOutcome(false, reason);
    return false;
}

void DuziController::saveNow()
{
    persistTimer_.cancel();
    persistTimer_ = {};
    if (appProfilesDirty_ && writeAppProfiles("save")) appProfilesDirty_ = false;
    if (!hasUnsavedChanges_) return;
    if (!editingProfileID.value()) {
        if (writeConfiguration("save")) hasUnsavedChanges_ = false;
        return;
    }
    // An app ring is edited: the live configuration belongs to it. The main configuration is written
    // when the editing ends.
    DuziAppProfileSet stored = storeEditedConfiguration(appProfiles.value(), configuration.value(),
                                                        *editingProfileID.value(), mainConfiguration());
    publishAppProfiles(std::move(stored));
    if (writeAppProfiles("app ring being edited")) {
        hasUnsavedChanges_ = false;
        appProfilesDirty_ = false;
    } else {
        appProfilesDirty_ = true; // the edit lives in the set now; the set carries it to the next save
        hasUnsavedChanges_ = false;
    }
}

} // namespace vorn
