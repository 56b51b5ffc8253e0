#include "toolkit/animation/PresenceTracker.h"

#include <algorithm>

namespace vorn {

Transaction PresenceTracker::partTransaction(const TransitionPart& part, const Transaction& change)
{
    if (change.disablesAnimations)
        return Transaction::immediate();
    if (part.animation)
        return Transaction::animated(*part.animation);
    return change;
}

void PresenceTracker::update(const std::vector<Element>& present, double now, const Transaction& transaction)
{
    // The first report is what the view starts with: no insertion plays for it.
    const Transaction change = started_ ? transaction : Transaction::immediate();
    started_ = true;

    std::vector<State> next;
    std::vector<bool> kept(states_.size(), false);
    std::vector<std::string> oldIds;
    for (const State& state : states_)
        oldIds.push_back(state.id);
    for (const Element& element : present) {
        auto old = std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.id == element.id; });
        if (old != states_.end() && !kept[std::size_t(old - states_.begin())]) {
            kept[std::size_t(old - states_.begin())] = true;
            State state = std::move(*old);
            state.transition = element.transition;
            if (state.leaving) {
                // Coming back: every channel turns round towards identity from where it stands.
                state.leaving = false;
                for (auto& [name, channel] : state.channels)
                    channel.set(1, now, change);
                for (const TransitionPart& part : element.transition.insertion)
                    state.channels.try_emplace(part.channel, Animated<double>(1.0))
                        .first->second.set(1, now, partTransaction(part, change));
            }
            next.push_back(std::move(state));
            continue;
        }
        State state{element.id, element.transition, false, {}};
        for (const TransitionPart& part : element.transition.insertion) {
            Animated<double> channel(0.0);
            channel.set(1, now, partTransaction(part, change));
            state.channels.insert_or_assign(part.channel, channel);
        }
        next.push_back(std::move(state));
    }

    // Elements that are gone start (or keep) leaving, in their old places.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (kept[i])
            continue;
        State state = std::move(states_[i]);
        if (!state.leaving) {
            state.leaving = true;
            std::map<std::string, Animated<double>> channels;
            for (const TransitionPart& part : state.transition.removal) {
                Animated<double> channel(state.channels.count(part.channel) ? state.channels.at(part.channel).value(now) : 1.0);
                channel.set(0, now, partTransaction(part, change));
                channels.insert_or_assign(part.channel, channel);
            }
            state.channels = std::move(channels);
        }
        // After the element it followed before, or first.
        std::size_t position = 0;
        for (std::size_t j = i; j-- > 0;) {
            auto previous = std::find_if(next.begin(), next.end(), [&](const State& s) { return s.id == oldIds[j]; });
            if (previous != next.end()) {
                position = std::size_t(previous - next.begin()) + 1;
                break;
            }
        }
        next.insert(next.begin() + std::ptrdiff_t(position), std::move(state));
    }
    states_ = std::move(next);
    entries(now); // drops removals that ended at once
}

std::vector<PresenceTracker::Entry> PresenceTracker::entries(double now)
{
    std::erase_if(states_, [now](const State& s) {
        return s.leaving && std::none_of(s.channels.begin(), s.channels.end(),
                                         [now](const auto& c) { return c.second.isAnimating(now); });
    });
    std::vector<Entry> result;
    for (const State& state : states_) {
        Entry entry{state.id, state.leaving, {}};
        for (const auto& [name, channel] : state.channels)
            entry.channels[name] = channel.value(now);
        result.push_back(std::move(entry));
    }
    return result;
}

bool PresenceTracker::isAnimating(double now) const
{
    return std::any_of(states_.begin(), states_.end(), [now](const State& s) {
        return std::any_of(s.channels.begin(), s.channels.end(), [now](const auto& c) { return c.second.isAnimating(now); });
    });
}

} // namespace vorn
