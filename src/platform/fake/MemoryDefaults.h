#pragma once
// A defaults database in memory, for tests of its callers. failWrites makes every write (set, remove)
// fail without changing anything, so a caller's handling of a failed save can be tested.

#include "base/Json.h"
#include "platform/Defaults.h"

#include <map>
#include <mutex>

namespace vorn {

class MemoryDefaults final : public Defaults {
public:
    bool contains(std::string_view key) const override;
    std::optional<Json> rawValue(std::string_view key) const override;
    [[nodiscard]] bool setRawValue(std::string_view key, const Json& value) override;
    [[nodiscard]] bool remove(std::string_view key) override;

    // While failing, lastWriteError() answers `reason`.
    void setWritesFail(bool fail, std::string reason = {});
    std::string lastWriteError() const override;
    // Writes that succeeded so far (sets and removals).
    int writeCount() const;
    std::map<std::string, Json, std::less<>> snapshot() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Json, std::less<>> values_;
    bool writesFail_ = false;
    std::string failReason_;
    int writeCount_ = 0;
};

} // namespace vorn
