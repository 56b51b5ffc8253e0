#include "platform/SentKeyLedger.h"

namespace vorn {

void SentKeyLedger::record(std::uint32_t keyCode, bool isPress, Clock::time_point sentAt)
{
    std::lock_guard lock(mutex_);
    dropExpired(sentAt);
    if (entries_.size() >= capacity) entries_.pop_front();
    entries_.push_back({keyCode, isPress, sentAt});
}

bool SentKeyLedger::claim(std::uint32_t keyCode, bool isPress, Clock::time_point seenAt)
{
    std::lock_guard lock(mutex_);
    dropExpired(seenAt);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->keyCode == keyCode && it->isPress == isPress && it->sentAt <= seenAt) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

std::size_t SentKeyLedger::size() const
{
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void SentKeyLedger::dropExpired(Clock::time_point now)
{
    while (!entries_.empty() && now - entries_.front().sentAt > lifetime_) entries_.pop_front();
}

} // namespace vorn
