#include "duzi/panel/DuziSession.h"

#include "model/DuziConfigurationStructure.h"

namespace vorn {

const DuziAppearance& effectiveAppearance(const DuziGroup& ring, const DuziConfiguration& config)
{
    return ring.appearanceOverride ? *ring.appearanceOverride : config.appearance;
}

DuziSession::DuziSession(DuziConfiguration config, Uuid root) : config_(std::move(config)), stack_{root} {}

void DuziSession::announce()
{
    // A watcher may cancel itself or others while we call it: iterate over a copy.
    auto watchers = *watchers_;
    for (auto& [token, watcher] : watchers)
        if (watchers_->count(token)) watcher();
}

void DuziSession::setHovered(std::optional<DuziSlotIndex> hovered)
{
    if (hovered_ == hovered) return;
    hovered_ = hovered;
    announce();
}

void DuziSession::setCentreHovered(bool hovered)
{
    if (isCentreHovered_ == hovered) return;
    isCentreHovered_ = hovered;
    announce();
}

void DuziSession::setCentreHoverArmed(bool armed)
{
    if (centreHoverArmed_ == armed) return;
    centreHoverArmed_ = armed;
    announce();
}

void DuziSession::setClosing(bool closing)
{
    if (isClosing_ == closing) return;
    isClosing_ = closing;
    announce();
}

void DuziSession::setLeaving(bool leaving)
{
    if (isLeaving_ == leaving) return;
    isLeaving_ = leaving;
    announce();
}

void DuziSession::setExpansion(std::optional<DuziExpansion> expansion)
{
    if (expansion_ == expansion) return;
    expansion_ = std::move(expansion);
    announce();
}

bool DuziSession::popStack()
{
    if (stack_.size() <= 1) return false;
    stack_.pop_back();
    announce();
    return true;
}

const DuziGroup* DuziSession::currentGroup() const
{
    if (stack_.empty()) return nullptr;
    return group(config_, stack_.back());
}

const DuziAppearance& DuziSession::effectiveAppearance() const
{
    const DuziGroup* ring = currentGroup();
    return ring ? vorn::effectiveAppearance(*ring, config_) : config_.appearance;
}

DuziMotion DuziSession::motion() const { return DuziMotion(config_.motion, effectiveAppearance().theme); }

std::vector<std::string> DuziSession::trail() const
{
    std::vector<std::string> names;
    for (std::size_t i = 1; i < stack_.size(); ++i)
        if (const DuziGroup* ring = group(config_, stack_[i])) names.push_back(ring->name);
    return names;
}

Subscription DuziSession::watch(std::function<void()> onChange)
{
    const int token = nextWatcher_++;
    (*watchers_)[token] = std::move(onChange);
    std::weak_ptr<std::map<int, std::function<void()>>> weak = watchers_;
    return Subscription([weak, token] {
        if (auto watchers = weak.lock()) watchers->erase(token);
    });
}

} // namespace vorn
