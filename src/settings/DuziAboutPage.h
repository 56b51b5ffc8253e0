#pragma once
// The About page's rules: which tab shows, the Help & tour cards, the version shown, and the one
// background update check each time the page comes on screen.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

enum class DuziAboutTab { about, helpAndTour };

// 1 Help & tour, anything else About.
DuziAboutTab aboutTab(int tab);

// The running version, "1.2.0" without one.
std::string aboutVersionText(const std::optional<std::string>& shortVersion);

struct DuziAboutCard {
    std::string symbol;
    std::string title;
    std::string subtitle;
    std::string button;
    bool filled = false;
    std::string searchKey;
    enum class Action { replayTour, troubleshooting, changelog, reportBug } action;
};
// Introduction, Troubleshooting, Changelog, Report a Bug or Error.
std::vector<DuziAboutCard> aboutCards(const std::string& version);

// The page's appearances: the entrance plays and the updater checks once per appearance; switching
// between the page's tabs is not an appearance.
class DuziAboutPageModel {
public:
    static constexpr double kUpdateInterval = 120;

    explicit DuziAboutPageModel(std::function<void(double)> refreshIfDue) : refreshIfDue_(std::move(refreshIfDue)) {}

    void appeared();
    void disappeared() { revealed_ = false; }
    bool revealed() const { return revealed_; }

private:
    std::function<void(double)> refreshIfDue_;
    bool revealed_ = false;
};

} // namespace vorn
