#pragma once
// A grid of app tiles in six columns that makes only the tiles in view (and a little around it)
// while it sits in a scrolling page, so a list of every installed app costs what is on screen. Its
// height is always that of all its tiles. New entries keep the tiles of the same apps, which take
// their new state in place: a tile's light or switch in motion is not cut off by a change.

#include "settings/apprings/DuziAppRingsEntries.h"
#include "settings/apprings/DuziTileGridLayout.h"
#include "settings/apprings/qt/DuziAppTileView.h"
#include "kit/qt/KitWidget.h"

#include <QMetaObject>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziAppTileGrid : public KitWidget {
public:
    using ModelOf = std::function<DuziAppTileModel(const DuziAppRingsEntry&)>;
    // Rows made beyond the visible part, above and below.
    static constexpr int spareRows = 2;

    DuziAppTileGrid(DuziAppTileActions actions, ModelOf modelOf, QWidget* parent = nullptr);
    ~DuziAppTileGrid() override;

    void setEntries(std::vector<DuziAppRingsEntry> entries, std::optional<std::string> hovered);
    const std::vector<DuziAppRingsEntry>& entries() const { return entries_; }
    // The tiles made now, in grid order.
    std::vector<DuziAppTileView*> tiles() const;
    DuziTileRange builtRange() const { return built_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DuziTileGridLayout layoutFor(double width) const;
    // The tiles that should exist now: those in view, or all when the grid does not scroll.
    DuziTileRange wanted() const;
    void scheduleBuild();
    void build();

    DuziAppTileActions actions_;
    ModelOf modelOf_;
    std::vector<DuziAppRingsEntry> entries_;
    std::optional<std::string> hovered_;
    std::map<std::string, DuziAppTileView*> tiles_; // by app, for the range built
    DuziTileRange built_;
    bool buildDue_ = false;
    bool building_ = false; // a build is under way (a nested one waits its turn)
    bool stale_ = false; // the tiles' states are older than the entries
    QMetaObject::Connection scrolled_;
};

} // namespace vorn
