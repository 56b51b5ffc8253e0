#pragma once
// The keyboard lock's windows on Qt: a backdrop per screen, the lock card above them on the screen
// under the pointer (centred in its available area), and the permission card, which takes the
// keyboard focus. Fades run on the windows' opacity; a window fading out belongs to its animation.

#include "actions/lock/DuziLockPanels.h"
#include "actions/qt/DuziKeyboardLockCard.h"
#include "actions/qt/DuziLockBackdrop.h"
#include "actions/qt/DuziZararIruzPermissionCard.h"

#include <QPointer>

#include <memory>
#include <vector>

class QWidget;

namespace vorn {


class DuziKeyboardLockPanels final : public DuziLockPanels {
public:
    // `dark` says which scheme the cards take when they appear; empty: dark.
    explicit DuziKeyboardLockPanels(std::function<bool()> dark = {});
    ~DuziKeyboardLockPanels() override;

    void showCard(std::function<void()> onUnlock) override;
    void fadeOut() override;
    void removeAtOnce() override;
    std::optional<DuziLockRect> visibleCardFrame() const override;
    std::vector<DuziLockRect> screenFrames() const override;
    void showPermissionCard(std::function<void()> onRetry) override;
    void dismissPermissionCard() override;
    bool permissionCardShown() const override { return permission_ != nullptr; }

    DuziKeyboardLockCard* card() const { return card_; }
    std::vector<QWidget*> backdrops() const;
    DuziZararIruzPermissionCard* permissionCard() const { return permission_; }

private:
    void applyScheme(KitWidget& card) const;
    void showBackdrops();

    std::function<bool()> dark_;
    QPointer<DuziKeyboardLockCard> card_;
    std::vector<QPointer<DuziLockBackdrop>> backdrops_;
    QPointer<DuziZararIruzPermissionCard> permission_;
};

} // namespace vorn
