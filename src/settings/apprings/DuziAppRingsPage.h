#pragma once
// The App rings page as plain state and actions: the search text, the last notice, the highlighted
// app and the open disclosure rows, recomputed lists, and everything a tile, its menu and the search
// row start (set up, browse, import and offer, rename, export, delete, buttons, shortcuts, refresh,
// fill, reset). The page exists while the Apps sub-tab is shown; it asks for a rescan of installed
// apps when it starts and ends any capture it started when it goes.

#include "base/Subscription.h"
#include "base/TimerHandle.h"
#include "settings/apprings/DuziAppRingsEntries.h"
#include "settings/apprings/DuziAppRingsFillNote.h"
#include "settings/apprings/DuziAppTileModel.h"
#include "settings/apprings/DuziCaptureFlow.h"
#include "settings/apprings/DuziTileMenu.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorn {

class DuziAppRingsPageHost;
class DuziPromptCenter;
struct DuziAppProfileSet;
struct DuziGlassMenuItem;

namespace DuziFileImport {
struct AppDuziOutcome;
}

// What the card says under the search row.
enum class DuziAppRingsStatus { none, loading, nothingFound, noMatch };

class DuziAppRingsPage {
public:
    static constexpr double focusSeconds = 3.2;

    explicit DuziAppRingsPage(DuziAppRingsPageHost& host);
    ~DuziAppRingsPage();
    DuziAppRingsPage(const DuziAppRingsPage&) = delete;
    DuziAppRingsPage& operator=(const DuziAppRingsPage&) = delete;

    DuziAppRingsPageHost& host() { return host_; }

    // --- Page state ------------------------------------------------------------------------------
    const std::string& query() const { return query_; }
    void setQuery(std::string query);
    const std::optional<std::string>& notice() const { return notice_; }
    const std::optional<std::string>& hovered() const { return hovered_; }
    bool isExpanded(const std::string& key) const { return expanded_.contains(key); }
    void toggleExpanded(const std::string& key);
    // Runs after every change of what the page shows (its own state or the controller's).
    void setOnChange(std::function<void()> changed) { changed_ = std::move(changed); }

    // --- What it shows -------------------------------------------------------------------------------
    std::vector<DuziAppRingsSection> sections() const;
    DuziAppRingsGroups groups() const;
    DuziAppRingsStatus status() const;
    std::string statusText() const;
    std::optional<DuziAppRingsFillNote> fillNote() const;
    DuziAppTileModel tile(const DuziAppRingsEntry& entry) const;
    std::vector<DuziTileMenuItem> menuItems(const DuziAppRingsEntry& entry) const;
    // "Each app gets its own copy…" or "Off: …".
    std::string switchCaption() const;

    // --- Actions -------------------------------------------------------------------------------------
    void setUpApp(const DuziAppRingsEntry& entry);
    void chooseApp();
    void importAppDuziFile();
    void switchApp(const DuziAppRingsEntry& entry, bool on);
    void editApp(const DuziAppRingsEntry& entry);
    // The glass menu of an app's tile, opened at the pointer.
    void showTileMenu(const DuziAppRingsEntry& entry);
    std::vector<DuziGlassMenuItem> glassMenu(const DuziAppRingsEntry& entry);
    void run(DuziTileAction action, const DuziAppRingsEntry& entry, const std::optional<Uuid>& otherProfile = {});

    void askToRename(const Uuid& profileID);
    void exportDuzi(const Uuid& profileID);
    void askToDelete(const Uuid& profileID);
    void removeAppButtons(const DuziAppRingsEntry& entry);

    // The capture a tile started last, while it runs.
    DuziCaptureFlow* runningCapture() const;

private:
    DuziAppRingsSources sources() const;
    void focus(const std::optional<std::string>& bundleID);
    void setNotice(std::optional<std::string> notice);
    void changed() const;
    void keep(std::shared_ptr<DuziCaptureFlow> flow);

    DuziAppRingsPageHost& host_;
    std::string query_;
    std::optional<std::string> notice_;
    std::optional<std::string> hovered_;
    std::set<std::string> expanded_;
    std::function<void()> changed_;
    std::vector<TimerHandle> focusTimers_;
    std::shared_ptr<DuziCaptureFlow> capture_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::vector<Subscription> subscriptions_;
};

// Offers an imported ring to the apps it was made for; nothing when it offers none. Confirming gives
// the ring, through `editAppProfiles`, to the offered apps that still have none. The General page
// calls it too after it adds an app-ring file, with the window's prompts and the controller's edit.
void offerImportedAppDuzi(DuziPromptCenter& prompts,
                          std::function<void(const std::function<void(DuziAppProfileSet&)>&)> editAppProfiles,
                          const DuziFileImport::AppDuziOutcome& outcome);
void offerImportedAppDuzi(DuziAppRingsPageHost& host, const DuziFileImport::AppDuziOutcome& outcome);

} // namespace vorn
