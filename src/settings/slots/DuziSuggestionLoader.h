#pragma once
// Command suggestions are worked out away from the main thread (reading an app's menus may take a
// while); the result comes back on the main thread through the scheduler.

#include "apprings/presets/DuziPresetCommand.h"

#include <functional>
#include <string>
#include <vector>

namespace vorn {

class Scheduler;
class SerialQueue;

using DuziSuggestionCompute = std::function<std::vector<DuziPresetCommand>(const std::string& bundleID)>;
using DuziSuggestionLoad =
    std::function<void(const std::string& bundleID, std::function<void(std::vector<DuziPresetCommand>)> done)>;

// `queue` and `main` must outlive every load the function starts.
DuziSuggestionLoad duziSuggestionLoader(SerialQueue& queue, Scheduler& main, DuziSuggestionCompute compute);

} // namespace vorn
