#pragma once
// Whether the X display the program is to run on can be reached, asked before anything else starts,
// so that a start without one ends with one clear sentence instead of inside the toolkit.

#include <functional>
#include <optional>
#include <string>

namespace vorn {

// The sentence to show when the display cannot be used, none when it can. `display` is $DISPLAY
// (null when unset); `platformName` is $QT_QPA_PLATFORM (null when unset): a run asked for without
// a display server (e.g. "offscreen") needs none.
std::optional<std::string> displayProblem(const char* display, const char* platformName,
                                          const std::function<bool(const std::string&)>& canConnect);

// Opens and closes a connection to the named X display.
bool canConnectToXDisplay(const std::string& name);

} // namespace vorn
