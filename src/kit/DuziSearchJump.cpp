#include "kit/DuziSearchJump.h"

#include "kit/SearchAnchorId.h"

namespace vorn {

void DuziSearchJump::request(const DuziSettingsSearchItem& item)
{
    item_ = item;
    opensUntil_ = clock_.now() + kOpensFor;
    requestID_.set(requestID_.value() + 1);
}

std::optional<std::string> DuziSearchJump::rowAnchor() const
{
    if (!item_) return std::nullopt;
    std::string row = rowAnchorId(item_->key);
    if (!isOnScreen(row)) return std::nullopt;
    return row;
}

std::optional<std::string> DuziSearchJump::anchor() const
{
    if (!item_) return std::nullopt;
    if (auto row = rowAnchor()) return row;
    std::string section = sectionAnchorId(item_->section);
    if (!isOnScreen(section)) return std::nullopt;
    return section;
}

void DuziSearchJump::appeared(const std::string& id)
{
    ++onScreen_[id];
}

void DuziSearchJump::disappeared(const std::string& id)
{
    const auto found = onScreen_.find(id);
    if (found == onScreen_.end()) return;
    if (--found->second <= 0) onScreen_.erase(found);
}

void DuziAnchorAnnouncement::set(DuziSearchJump* jump, bool shown)
{
    if (!jump || shown == shown_) return;
    shown_ = shown;
    for (const std::string& id : ids_) {
        if (shown) jump->appeared(id);
        else jump->disappeared(id);
    }
}

} // namespace vorn
