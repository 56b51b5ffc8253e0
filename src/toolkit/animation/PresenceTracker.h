#pragma once
// Which elements of a view are on screen and how far along their transitions are. The view reports
// the elements it has (by identity) after every change; new ones run their insertion channels from
// 0 to 1, vanished ones stay on screen while their removal channels run from 1 to 0 and then go.
// An element that comes back while it leaves turns round from where it stands. Identities must be
// unique within one report.

#include "toolkit/animation/Animated.h"
#include "toolkit/animation/Transition.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

class PresenceTracker {
public:
    struct Element {
        std::string id;
        Transition transition;
    };
    struct Entry {
        std::string id;
        bool leaving = false;
        std::map<std::string, double> channels;

        // Progress of a channel; 1 (identity) for channels the transition does not name.
        double progress(const std::string& channel) const
        {
            const auto found = channels.find(channel);
            return found == channels.end() ? 1.0 : found->second;
        }
    };

    // The elements present after a change made under `transaction` at `now`, in drawing order.
    void update(const std::vector<Element>& present, double now, const Transaction& transaction);

    // Everything to draw at `now`: present elements and those still leaving, in drawing order
    // (a leaving element keeps its place after the element it followed).
    std::vector<Entry> entries(double now);
    bool isAnimating(double now) const;

private:
    struct State {
        std::string id;
        Transition transition;
        bool leaving = false;
        std::map<std::string, Animated<double>> channels;
    };

    static Transaction partTransaction(const TransitionPart& part, const Transaction& change);

    std::vector<State> states_;
    bool started_ = false;
};

} // namespace vorn
