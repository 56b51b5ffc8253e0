#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

void DuziDesignStore::setSettled(const std::string& identity, std::function<bool(const void*, double)> settled)
{
    const auto found = entries_.find(identity);
    if (found != entries_.end()) found->second.settled = std::move(settled);
}

void DuziDesignStore::beginFrame()
{
    for (auto& [identity, entry] : entries_) entry.touched = false;
}

bool DuziDesignStore::touch(const std::string& identity)
{
    const auto found = entries_.find(identity);
    if (found == entries_.end() || !found->second.value) return false;
    found->second.touched = true;
    return true;
}

void DuziDesignStore::endFrame(double now)
{
    for (auto it = entries_.begin(); it != entries_.end();) {
        const Entry& entry = it->second;
        if (!entry.touched && (!entry.settled || entry.settled(entry.value.get(), now))) it = entries_.erase(it);
        else ++it;
    }
}

} // namespace vorn
