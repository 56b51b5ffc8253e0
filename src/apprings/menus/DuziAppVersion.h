#pragma once
// The version of an installed app, so that a menu snapshot of one version is never used for another.
// Desktop entries carry no version: the program file their TryExec (else Exec) names stands for it, as
// "<modification time>-<size>", which changes whenever the app is upgraded.

#include <optional>
#include <string>

namespace vorn {

// None when the entry cannot be read or its program is not found.
std::optional<std::string> menuAppVersion(const std::string& desktopFile);

} // namespace vorn
