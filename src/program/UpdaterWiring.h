#pragma once
// The updater, its notifier and the release notes, joined to the platform (network, notifications,
// browser, log file) and handed to the application delegate through its two update ports. Also the
// end of an update at quit: an update left for the next quit is installed there, and an update that
// asked for a relaunch names the file the entry point starts once the program has quit cleanly.

#include "app/ports/DuziUpdateNotifierService.h"
#include "app/ports/DuziUpdaterService.h"
#include "diagnostics/DuziLogFile.h"
#include "program/SettingsWindowUpdatePrompt.h"
#include "program/ProgramPlatform.h"
#include "updates/DuziFeedUpdateFramework.h"
#include "updates/DuziReleaseNotesStore.h"
#include "updates/DuziUpdateNotifier.h"
#include "updates/DuziUpdater.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace vorn {

class UpdaterWiring {
public:
    UpdaterWiring(ProgramPlatform& platform, DuziLogFile& logFile, const DuziBundleInfo& bundle);
    ~UpdaterWiring();
    UpdaterWiring(const UpdaterWiring&) = delete;
    UpdaterWiring& operator=(const UpdaterWiring&) = delete;

    DuziUpdaterService& updaterService() { return updaterPort_; }
    DuziUpdateNotifierService& notifierService() { return notifierPort_; }
    DuziUpdater& updater() { return updater_; }
    DuziUpdateNotifier& notifier() { return notifier_; }
    DuziReleaseNotesStore& notes() { return notes_; }
    // Where the notifier asks its questions: the settings window, once the program has one.
    SettingsWindowUpdatePrompt& prompt() { return prompt_; }

    // How the program quits after an update put the new file in place.
    void setQuit(std::function<void()> quit) { quit_ = std::move(quit); }
    // The quit path: installs an update the user left for the next quit.
    void installLeftForQuit();
    // The file to start once the program has quit, when an update asked for a relaunch.
    const std::optional<std::filesystem::path>& relaunchFile() const { return relaunchFile_; }
    // With a relaunch of a folder install: where the swapped-out tree lies, for the way back.
    std::optional<DuziReplacedTree> replacedTree() const;

    // Where shipped release notes live: "ReleaseNotes" in the program's data folder.
    static std::filesystem::path releaseNotesFolder();

private:
    class UpdaterPort final : public DuziUpdaterService {
    public:
        explicit UpdaterPort(UpdaterWiring& wiring) : wiring_(wiring) {}
        void start(std::function<void()> openAbout) override;
        bool isInstallingUpdate() const override { return wiring_.updater_.isInstallingUpdate(); }
        void checkForUpdates() override { wiring_.updater_.checkNow(); }
        void revealUpdate() override { wiring_.updater_.revealUpdate(); }

    private:
        UpdaterWiring& wiring_;
    };
    class NotifierPort final : public DuziUpdateNotifierService {
    public:
        explicit NotifierPort(UpdaterWiring& wiring) : wiring_(wiring) {}
        void start(std::function<void()> onOpen) override;
        void askPermission() override;

    private:
        UpdaterWiring& wiring_;
    };

    ProgramPlatform& platform_;
    SettingsWindowUpdatePrompt prompt_;
    DuziReleaseNotesStore notes_;
    DuziUpdateNotifier notifier_;
    DuziUpdater updater_;
    DuziFeedUpdateFramework* framework_ = nullptr; // owned by the updater once started
    UpdaterPort updaterPort_{*this};
    NotifierPort notifierPort_{*this};
    std::function<void()> quit_;
    std::optional<std::filesystem::path> relaunchFile_;
};

} // namespace vorn
