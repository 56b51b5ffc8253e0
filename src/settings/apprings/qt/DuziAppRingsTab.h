#pragma once
// The App rings page (the Apps sub-tab): the card, then the apps by section as grids of six tiles
// (without a search: "In use", "Switched off" and "Add more apps" with their disclosure rows), then
// the last notice. Everything is drawn again from the page whenever it or the controller changes.

#include "settings/apprings/DuziAppRingsPage.h"
#include "kit/qt/KitWidget.h"

#include <QPointer>

#include <map>
#include <memory>
#include <string>

class QGraphicsOpacityEffect;
class QVBoxLayout;

namespace vorn {

class DuziAppRingsCardView;
class DuziAppTileGrid;
class DuziKitLabel;

class DuziAppRingsTab : public KitWidget {
public:
    static constexpr int columns = 6;

    DuziAppRingsTab(DuziAppRingsPageHost& host, QWidget* parent = nullptr);
    ~DuziAppRingsTab() override;

    DuziAppRingsPage& page() { return *page_; }
    DuziAppRingsCardView* card() const { return card_; }
    // The grids shown now, by list ("inUse", "off", "others", "section:" or "found:" and a title).
    std::map<std::string, DuziAppTileGrid*> grids() const;

private:
    void scheduleRebuild();
    void rebuild();
    QWidget* block(QWidget* header, const std::string& gridKey, const std::vector<DuziAppRingsEntry>* grid);
    QWidget* tileGrid(const std::string& key, const std::vector<DuziAppRingsEntry>& entries);
    QWidget* disclosure(const std::string& key, const std::string& symbol, const std::string& title,
                        const std::vector<DuziAppRingsEntry>& entries, bool gridWhenOpen = true);

    std::unique_ptr<DuziAppRingsPage> page_;
    QVBoxLayout* outer_ = nullptr;
    DuziAppRingsCardView* card_ = nullptr;
    QGraphicsOpacityEffect* cardFade_ = nullptr;
    QWidget* lists_ = nullptr;
    DuziKitLabel* notice_ = nullptr;
    bool rebuildDue_ = false;
    // The grids of the lists shown, kept across rebuilds so that their tiles live on.
    std::map<std::string, QPointer<DuziAppTileGrid>> grids_;
    std::map<std::string, QPointer<DuziAppTileGrid>> previousGrids_;
};

} // namespace vorn
