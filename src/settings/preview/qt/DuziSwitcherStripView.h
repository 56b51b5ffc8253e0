#pragma once
// The strip at the foot of the preview card: a glass capsule with the add chip, the user's rings, the
// divider and the apps with rings of their own, scrolled by two arrows when it is longer than the
// card allows, its chips fading at an edge while more lie beyond it and the chip being edited kept in
// the middle. Rebuilt from the switcher's chips whenever the rings, the selection or the app in
// front change; right-clicks open the chips' menus through the window's prompts.

#include "settings/preview/DuziAppSwitcher.h"
#include "settings/preview/DuziChipMenus.h"
#include "settings/preview/DuziSwitcherStrip.h"
#include "kit/qt/KitWidget.h"

#include <functional>
#include <optional>
#include <vector>

class QScrollArea;

namespace vorn {

class DuziPillChip;
class DuziPromptCenter;
class VDButton;

struct DuziStripActions {
    std::function<void()> add;
    std::function<void(const Uuid&)> select;
    DuziRingChipActions ring;
    DuziAppChipActions app;
    std::function<std::optional<Uuid>()> selectedGroupID;
    // The app ring being edited: its chip is kept in the middle of the row.
    std::function<std::optional<Uuid>()> editingProfileID;
};

class DuziSwitcherStripView final : public KitWidget {
public:
    DuziSwitcherStripView(DuziAppSwitcher& switcher, DuziStripActions actions,
                          std::function<DuziPromptCenter*()> prompts, QWidget* parent = nullptr);

    void rebuild();
    const std::vector<DuziStripChip>& chips() const { return chips_; }
    // The chip widget of a ring (for tests and the end-to-end run); null without one.
    DuziPillChip* ringChip(const Uuid& ring) const;
    DuziPillChip* addChip() const { return addChip_; }
    QWidget* removeBadge(const Uuid& ring) const;
    // The scrolling row (for tests): its offset, and its edge mask as last applied.
    QScrollArea* scrollRow() const { return scroll_; }
    const DuziSwitcherStrip::EdgeFade& edgeFade() const { return fade_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollBy(bool forward);
    void updateArrows();

    DuziAppSwitcher& switcher_;
    DuziStripActions actions_;
    std::function<DuziPromptCenter*()> prompts_;
    std::vector<DuziStripChip> chips_;
    bool built_ = false;
    DuziPromptCenter* builtPrompts_ = nullptr; // the prompts the chips' menus were built with
    std::optional<Uuid> hovered_;
    QWidget* row_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    DuziPillChip* addChip_ = nullptr;
    VDButton* back_ = nullptr;
    VDButton* forth_ = nullptr;
    std::vector<std::pair<Uuid, DuziPillChip*>> ringChips_;
    std::vector<std::pair<Uuid, QWidget*>> badges_;
    std::vector<QWidget*> chipWidgets_; // beside chips_: each chip's widget in the row, null for the add chip
    DuziSwitcherStrip::EdgeFade fade_;
};

} // namespace vorn
