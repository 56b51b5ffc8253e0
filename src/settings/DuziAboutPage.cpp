/*
 * Supplies the About page's fixed content and limits its update check to one per appearance. A tab
 * number picks the tab, the version text feeds the changelog card, and the page model calls the
 * update callback when the page is first shown.
 */
#include "settings/DuziAboutPage.h"

#include "model/DuziBrand.h"

namespace vorn {

DuziAboutTab aboutTab(int tab)
{
    return tab == 1 ? DuziAboutTab::helpAndTour : DuziAboutTab::about;
}

std::string aboutVersionText(const std::optional<std::string>& shortVersion)
{
    // An empty version string counts as missing.
    return shortVersion && !shortVersion->empty() ? *shortVersion : "1.2.0";
}

std::vector<DuziAboutCard> aboutCards(const std::string& version)
{
    using A = DuziAboutCard::Action;
    return {
        {"arrow.clockwise", "Introduction", "Replay the welcome tour, step by step.", "Replay the tour", true,
         "Welcome tour", A::replayTour},
        {"info.circle", "Troubleshooting", "Common problems, and what fixes them.", "Open", false, "Troubleshooting",
         A::troubleshooting},
        {"doc", "Changelog", DuziBrand::name + " " + version + ", up to date. Release by release.", "Open", false,
         "Changelog", A::changelog},
        {"bell", "Report a Bug or Error", "Report a bug, ask for help or request a feature on the support page.",
         "Open Support", false, "Report a Bug or Error", A::reportBug},
    };
}

void DuziAboutPageModel::appeared()
{
    // The flag is set before the callback runs, so repeated calls do nothing until disappeared()
    // clears it.
    if (revealed_) return;
    revealed_ = true;
    if (refreshIfDue_) refreshIfDue_(kUpdateInterval);
}

} // namespace vorn
