#pragma once
// Starting the program when the user logs in. On Linux this is an entry in the user's XDG autostart
// folder; a start from it carries the argument loginArgument, so the program knows it was started
// at login and stays in the tray.

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

enum class LoginItemStatus { notRegistered, enabled };

class LoginItem {
public:
    static constexpr std::string_view loginArgument = "--login";

    virtual ~LoginItem() = default;
    virtual LoginItemStatus status() const = 0;
    // Each answers none on success, else why it failed, in words fit for the user.
    virtual std::optional<std::string> registerItem() = 0;
    virtual std::optional<std::string> unregisterItem() = 0;
};

} // namespace vorn
