#pragma once
// The App rings page (the Apps sub-tab): the card, then the apps by section as grids of six tiles
// (without a search: "In use", "Switched off" and "Add more apps" with their disclosure rows), then
// the last notice. Everything is drawn again from the page whenever it or the controller changes.

#include "settings/apprings/DuziAppRingsPage.h"
#include "settings/kit/qt/KitWidget.h"

#include <memory>

class QGraphicsOpacityEffect;
class QVBoxLayout;

namespace vorn {

class DuziAppRingsCardView;
class DuziKitLabel;

class DuziAppRingsTab : public KitWidget {
public:
    static constexpr int columns = 6;

    DuziAppRingsTab(DuziAppRingsPageHost& host, QWidget* parent = nullptr);
    ~DuziAppRingsTab() override;

    DuziAppRingsPage& page() { return *page_; }
    DuziAppRingsCardView* card() const { return card_; }

private:
    void scheduleRebuild();
    void rebuild();
    QWidget* block(QWidget* header, const std::vector<DuziAppRingsEntry>* grid);
    QWidget* tileGrid(const std::vector<DuziAppRingsEntry>& entries);
    QWidget* disclosure(const std::string& key, const std::string& symbol, const std::string& title,
                        const std::vector<DuziAppRingsEntry>& entries, bool gridWhenOpen = true);

    std::unique_ptr<DuziAppRingsPage> page_;
    QVBoxLayout* outer_ = nullptr;
    DuziAppRingsCardView* card_ = nullptr;
    QGraphicsOpacityEffect* cardFade_ = nullptr;
    QWidget* lists_ = nullptr;
    DuziKitLabel* notice_ = nullptr;
    bool rebuildDue_ = false;
};

} // namespace vorn
