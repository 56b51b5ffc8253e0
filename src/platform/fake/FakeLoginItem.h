#pragma once
// A login item in memory: its status, a failure to answer with, and the calls made.

#include "platform/LoginItem.h"

namespace vorn {

class FakeLoginItem final : public LoginItem {
public:
    LoginItemStatus current = LoginItemStatus::notRegistered;
    std::optional<std::string> failure; // answered by the next register or unregister
    int registerCalls = 0;
    int unregisterCalls = 0;

    LoginItemStatus status() const override { return current; }
    std::optional<std::string> registerItem() override
    {
        ++registerCalls;
        if (failure) return failure;
        current = LoginItemStatus::enabled;
        return std::nullopt;
    }
    std::optional<std::string> unregisterItem() override
    {
        ++unregisterCalls;
        if (failure) return failure;
        current = LoginItemStatus::notRegistered;
        return std::nullopt;
    }
};

} // namespace vorn
