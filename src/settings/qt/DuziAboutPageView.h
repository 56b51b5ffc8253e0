#pragma once
// The About page: "About" tells what the program is for beside the update card with the program's
// mark; "Help & tour" is a grid of four cards (replay the tour, troubleshooting, changelog, report a
// bug). Each time the page comes on screen it asks the updater to check if a check is due.

#include "settings/DuziAboutPage.h"
#include "kit/qt/KitWidget.h"

#include <functional>
#include <optional>
#include <string>

namespace vorn {

class DuziSettingsHostedViews;
class DuziSettingsView;

struct DuziAboutPageServices {
    DuziSettingsView& view;
    DuziSettingsHostedViews& hosted;
    std::function<void(double)> refreshIfDue;
    std::optional<std::string> shortVersion;
    std::function<void()> reportBug;
};

class DuziAboutPageView : public KitWidget {
public:
    static constexpr double kAboutHeight = 348;
    static constexpr double kCardHeight = 173;

    DuziAboutPageView(DuziAboutPageServices services, int tab, QWidget* parent = nullptr);
    ~DuziAboutPageView() override;

    DuziAboutTab tab() const { return tab_; }
    double heightFor(double width) const;
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double cardHeight(double width) const;
    void buildAbout();
    void buildHelp();

    DuziAboutPageServices services_;
    DuziAboutTab tab_;
    DuziAboutPageModel model_;
    std::vector<QWidget*> parts_;
    std::vector<std::string> anchors_;
    bool registered_ = false;
};

} // namespace vorn
