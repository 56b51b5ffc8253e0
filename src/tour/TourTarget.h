#pragma once
// What the welcome tour can point at: the page pills of the settings window's bar (one per page) and
// the cards, buttons and one row the tour explains. Marked controls carry the target's name (see
// `name`), so the pages that draw them need nothing of the tour but that text.

#include "kit/DuziSettingsPage.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct TourTarget {
    enum class Kind {
        sidebar,
        exportButton,
        importButton,
        duziCard,
        opensCard,
        themeCard,
        surfaceCard,
        mouseCard,
        search,
        showDuzi,
        layoutCard,
        lightCard,
        duziAnimationCard,
        appsCard,
        behaviourCard,
        motionCard,
        interfaceCard,
        profilesCard,
        permissionsCard,
        loginRow,
        soundCard,
        reportCard,
    };

    Kind kind = Kind::duziCard;
    // Only for `sidebar`: whose pill.
    DuziSettingsPage page = DuziSettingsPage::rings;

    static TourTarget sidebar(DuziSettingsPage page) { return {Kind::sidebar, page}; }
    static constexpr TourTarget of(Kind kind) { return {kind, DuziSettingsPage::rings}; }

    bool isSidebar() const { return kind == Kind::sidebar; }

    // The mark's name: the case name ("themeCard"), "sidebar.<page>" for a pill.
    std::string name() const;
    // The target a mark names; none for a name the tour does not know.
    static std::optional<TourTarget> named(std::string_view name);

    // The corner radius a control of this target reports (infinity: a capsule).
    double reportedRadius() const;
    // Whether the control is a scroll destination of its own (the login row is a band in a card).
    bool scrollsToItself() const { return kind != Kind::loginRow; }

    friend bool operator==(const TourTarget& a, const TourTarget& b)
    {
        return a.kind == b.kind && (a.kind != Kind::sidebar || a.page == b.page);
    }
    friend bool operator<(const TourTarget& a, const TourTarget& b)
    {
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.kind == Kind::sidebar && a.page < b.page;
    }
};

inline constexpr double kTourCapsule = std::numeric_limits<double>::infinity();

} // namespace vorn
