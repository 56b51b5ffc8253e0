#pragma once
// The keyboard lock's windows on Qt: a backdrop per screen, the lock card above them on the screen
// under the pointer (centred in its available area), and the permission card, which takes the
// keyboard focus. Fades run on the windows' opacity; a window fading out belongs to its animation.

#include "actions/lock/DuziLockPanels.h"

#include <QPointer>

#include <memory>
#include <vector>

class QWidget;

namespace vorn {

class DuziKeyboardLockCard;
class DuziLockBackdrop;
class DuziZararIruzPermissionCard;
class SystemAppearance;
class VornAppearanceFollower;
class VornInterface;

class DuziKeyboardLockPanels final : public DuziLockPanels {
public:
    // Both or neither: the cards follow the window look's scheme when given, and are dark otherwise.
    explicit DuziKeyboardLockPanels(VornInterface* look = nullptr, SystemAppearance* system = nullptr);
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
    void follow(QWidget* window, std::unique_ptr<VornAppearanceFollower>& follower);
    void showBackdrops();

    VornInterface* look_;
    SystemAppearance* system_;
    QPointer<DuziKeyboardLockCard> card_;
    std::unique_ptr<VornAppearanceFollower> cardFollower_;
    std::vector<QPointer<DuziLockBackdrop>> backdrops_;
    QPointer<DuziZararIruzPermissionCard> permission_;
    std::unique_ptr<VornAppearanceFollower> permissionFollower_;
};

} // namespace vorn
