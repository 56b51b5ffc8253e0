/*
 * Holds JSON values in a map behind one mutex, which each method takes for itself. Reads hand out
 * copies, so later writes do not alter what a caller already has. A switch makes writes refuse,
 * and it is tested under the same lock as the change it guards.
 */
#include "platform/fake/MemoryDefaults.h"

#include "base/Json.h"

namespace vorn {

bool MemoryDefaults::contains(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

std::optional<Json> MemoryDefaults::rawValue(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

bool MemoryDefaults::setRawValue(std::string_view key, const Json& value)
{
    // The same refusal as the file store, whose file holds every value one level down inside an
    // object: what could not be written there as JSON is not kept.
    Json wrapped = Json::object();
    wrapped[std::string{key}] = value;
    // Tested before locking, so writing out a large value does not hold up other threads.
    if (!dumpJson(wrapped)) return false;
    std::lock_guard lock(mutex_);
    if (writesFail_) return false;
    values_.insert_or_assign(std::string{key}, value);
    ++writeCount_;
    return true;
}

bool MemoryDefaults::remove(std::string_view key)
{
    std::lock_guard lock(mutex_);
    if (writesFail_) return false;
    // The map finds by string_view through std::less<>, but erasing by such a key needs C++23,
    // hence the iterator.
    if (auto found = values_.find(key); found != values_.end()) values_.erase(found);
    // Removing a key that was not there also counts as a write.
    ++writeCount_;
    return true;
}

void MemoryDefaults::setWritesFail(bool fail, std::string reason)
{
    std::lock_guard lock(mutex_);
    writesFail_ = fail;
    failReason_ = fail ? std::move(reason) : std::string();
}

std::string MemoryDefaults::lastWriteError() const
{
    std::lock_guard lock(mutex_);
    return writesFail_ ? failReason_ : std::string();
}

int MemoryDefaults::writeCount() const
{
    std::lock_guard lock(mutex_);
    return writeCount_;
}

std::map<std::string, Json, std::less<>> MemoryDefaults::snapshot() const
{
    std::lock_guard lock(mutex_);
    return values_;
}

} // namespace vorn
