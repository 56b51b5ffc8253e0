#pragma once
// What the controls around the live preview do to rings: add a ring of its own within the limits,
// remove one after a confirmation that names what goes (one undo step), rename, and step the
// numbers of layers and seats of the edited ring, filling new places with the edited app's own
// tools while an app ring is edited. Every edit goes through the controller; the selection of the
// root view follows (the new ring, the first remaining ring, no seat).

#include "model/DuziAction.h"
#include "model/DuziConfiguration.h"
#include "settings/root/DuziSettingsController.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziPromptCenter;
class DuziSettingsView;

// The app whose ring is being edited.
struct DuziEditedApp {
    std::string bundleID;
    std::string name;
};

// What the ring operations need beyond the settings window's controller seam.
class DuziRingEditingHost {
public:
    virtual ~DuziRingEditingHost() = default;
    // The edit, recorded as one undo step when the rings changed.
    virtual void editRingsWithUndo(const DuziSettingsController::Edit& edit) = 0;
    // The app whose ring is edited: the first assignment of the edited profile; none otherwise.
    virtual std::optional<DuziEditedApp> editedApp() const = 0;
    // The app's further tools for the ring, in planned order, less those the ring already has.
    virtual std::vector<DuziAction> appTools(const std::string& bundleID, const DuziGroup& ring) = 0;
    // Adds a ring of its own to the configuration (with the desktop's apps for starter rings).
    virtual std::optional<DuziGroup> addIndependentDuzi(DuziConfiguration& configuration) = 0;
};

class DuziRingOperations {
public:
    static constexpr std::size_t kNewLayerSeats = 8;
    static constexpr std::size_t kMostToolsALayer = 8;

    DuziRingOperations(DuziSettingsView& view, DuziRingEditingHost& host, DuziPromptCenter& prompts);
    // The window's prompts as they are when a dialog is due (a window builds its pages before its
    // prompt layer is reachable).
    DuziRingOperations(DuziSettingsView& view, DuziRingEditingHost& host, std::function<DuziPromptCenter&()> prompts);

    void addDuzi();
    // Asks first; on confirmation removes the ring as one undo step.
    void confirmRemoveDuzi(const DuziGroup& ring);
    void removeSelectedDuzi();
    // Trimmed and kept within the rename limit; a blank text changes nothing.
    void renameDuzi(const std::string& text, const Uuid& ringID);

    std::size_t layerCount() const;
    // The most layers the edited ring's design allows (1 for solaris, else 3).
    std::size_t maxLayers() const;
    void setLayerCount(std::int64_t requested);
    // 2 for a layer the ring does not have.
    std::size_t slotCount(std::size_t layer) const;
    void setSlotCount(std::int64_t requested, std::size_t layer);

    void showDuziLimit(bool allRings = false);
    void showNoMoreTools(const std::string& appName);

    // The confirmation's message for removing `ring` from `configuration`.
    static std::string removalMessage(const DuziConfiguration& configuration, const DuziGroup& ring);

private:
    DuziSettingsView& view_;
    DuziRingEditingHost& host_;
    std::function<DuziPromptCenter&()> prompts_;
};

} // namespace vorn
