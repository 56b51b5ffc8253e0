#pragma once
// The shown ring's state while it is on screen: the configuration it was opened with, the rings
// entered (root first), the seat and hub under the pointer, the open fan and the closing flags. The
// panel's sampler and key handler write it; the ring view draws from it. Every change of an announced
// field tells the watchers after it happened, so a view redraws and the sampler makes a full pass.
// Main thread only.

#include "base/Subscription.h"
#include "base/Uuid.h"
#include "duzi/panel/DuziExpansion.h"
#include "duzi/panel/DuziMotion.h"
#include "duzi/panel/DuziPoint.h"
#include "duzi/panel/DuziPointerLight.h"
#include "model/DuziSlotIndex.h"
#include "model/DuziConfiguration.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziSession {
public:
    DuziSession(DuziConfiguration config, Uuid root);
    DuziSession(const DuziSession&) = delete;
    DuziSession& operator=(const DuziSession&) = delete;

    const DuziConfiguration& config() const { return config_; }
    const std::vector<Uuid>& stack() const { return stack_; }
    const std::optional<DuziSlotIndex>& hovered() const { return hovered_; }
    bool isCentreHovered() const { return isCentreHovered_; }
    bool centreHoverArmed() const { return centreHoverArmed_; }
    bool isClosing() const { return isClosing_; }
    bool isLeaving() const { return isLeaving_; }
    const std::optional<DuziExpansion>& expansion() const { return expansion_; }
    // Pointer position (global, y up) at the first full sample; not announced.
    std::optional<DuziPoint> openPointer;
    // The ring's pointer light, made with the session and handed to the ring view. Its changes reach
    // its own observers, not the session's watchers.
    const std::shared_ptr<DuziPointerLight>& pointerLight() const { return pointerLight_; }

    // Setters announce only real changes.
    void setHovered(std::optional<DuziSlotIndex> hovered);
    void setCentreHovered(bool hovered);
    void setCentreHoverArmed(bool armed);
    void setClosing(bool closing);
    void setLeaving(bool leaving);
    void setExpansion(std::optional<DuziExpansion> expansion);
    // Leaves a nested ring; false (nothing changed) when only the root is left.
    bool popStack();

    // The ring of the last stack entry; null when the stack is empty or the ring is gone.
    const DuziGroup* currentGroup() const;
    // The current ring's look: its own appearance, else the configuration's.
    const DuziAppearance& effectiveAppearance() const;
    DuziMotion motion() const;
    // Names of the rings entered after the root, in order; identities without a ring are skipped.
    std::vector<std::string> trail() const;

    // Calls `onChange` after every announced change while the token lives.
    Subscription watch(std::function<void()> onChange);

private:
    void announce();

    DuziConfiguration config_;
    std::vector<Uuid> stack_;
    std::optional<DuziSlotIndex> hovered_;
    bool isCentreHovered_ = false;
    bool centreHoverArmed_ = false;
    bool isClosing_ = false;
    bool isLeaving_ = false;
    std::optional<DuziExpansion> expansion_;
    std::shared_ptr<DuziPointerLight> pointerLight_ = std::make_shared<DuziPointerLight>();
    std::shared_ptr<std::map<int, std::function<void()>>> watchers_ = std::make_shared<std::map<int, std::function<void()>>>();
    int nextWatcher_ = 0;
};

// The look a ring shows with: its own appearance when it has one, else the configuration's.
const DuziAppearance& effectiveAppearance(const DuziGroup& ring, const DuziConfiguration& config);

} // namespace vorn
