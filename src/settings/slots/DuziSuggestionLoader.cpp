/*
 * Builds a load function that runs the computation on the serial queue, then posts the commands to
 * the main scheduler, where `done` receives them.
 */
#include "settings/slots/DuziSuggestionLoader.h"

#include "base/Scheduler.h"
#include "base/SerialQueue.h"

#include <memory>
#include <utility>

namespace vorn {

DuziSuggestionLoad duziSuggestionLoader(SerialQueue& queue, Scheduler& main, DuziSuggestionCompute compute)
{
    // Queued loads share this one object, which keeps it alive after the returned function is
    // gone.
    auto shared = std::make_shared<DuziSuggestionCompute>(std::move(compute));
    return [&queue, &main, shared](const std::string& bundleID, std::function<void(std::vector<DuziPresetCommand>)> done) {
        queue.async([&main, shared, bundleID, done = std::move(done)]() mutable {
            auto commands = (*shared)(bundleID);
            main.post([done = std::move(done), commands = std::move(commands)]() mutable { done(std::move(commands)); });
        });
    };
}

} // namespace vorn
