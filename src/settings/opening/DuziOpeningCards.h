#pragma once
// What the Shortcut and Mouse sub-tabs' headers show and do: the rings the ring menu lists, whether
// it may add one, the app whose ring editing is suspended, and picking another ring.

#include "settings/opening/DuziGroupMenuModel.h"
#include "settings/opening/DuziOpeningHost.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziSettingsView;

class DuziOpeningCards {
public:
    static constexpr std::size_t ownRingLimit = 8;
    static constexpr std::size_t ringLimit = 1024;
    static constexpr const char* headerText = "Setting how this ring opens:";
    // The settings search's section both cards stand for.
    static constexpr const char* anchorSection = "How a ring opens";

    struct SuspendedApp {
        std::string bundleID;
        std::string name;
        friend bool operator==(const SuspendedApp&, const SuspendedApp&) = default;
    };

    DuziOpeningCards(DuziOpeningHost& host, DuziSettingsView& view) : host_(host), view_(view) {}

    // Fewer than 8 rings that open on their own and fewer than 1024 in all.
    static bool canAdd(const DuziConfiguration& configuration);
    // The first app, in stored order, that uses the suspended app ring.
    static std::optional<SuspendedApp> suspendedApp(const DuziAppProfileSet& appRings, std::optional<Uuid> profileID);

    DuziGroup selected() const;
    std::optional<SuspendedApp> suspendedApp() const;
    // "Mail opens its own copy of it.", or nothing.
    std::optional<std::string> suspendedNote() const;
    DuziGroupMenuModel menu();
    void chooseDuziForOpening(const DuziGroup& ring);

private:
    DuziOpeningHost& host_;
    DuziSettingsView& view_;
};

} // namespace vorn
