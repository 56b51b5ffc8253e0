#pragma once
// Asks the window in front to copy what is selected (its own Copy key) and reads the copy back from
// the clipboard, then leaves the clipboard as it found it: every target the previous owner offered,
// byte for byte, or empty when it was empty. The way to learn what a Linux file manager has selected.
// Blocks while it waits, so it is called away from the main thread.

#include <chrono>
#include <string>
#include <vector>

namespace vorn {

struct CopiedSelection {
    enum class Outcome {
        copied,        // the window answered; `target` and `data` hold what was read
        noAnswer,      // nothing came within the time, or none of the wanted targets
        notSaved,      // the clipboard could not be saved whole, so nothing was sent
        noDisplay,     // no display, or it cannot synthesise keys
    };
    Outcome outcome = Outcome::noDisplay;
    std::string target; // the clipboard target that was read
    std::string data;   // its bytes
    std::string reason; // why it failed, for the log
};

class SelectionCopier {
public:
    virtual ~SelectionCopier() = default;
    // `targets` in order of preference; the first one the new owner offers is read.
    virtual CopiedSelection copySelection(const std::vector<std::string>& targets, std::chrono::milliseconds answerTime) = 0;
    // Puts text on the clipboard, served by us until another program takes it; false when the
    // clipboard could not be taken.
    virtual bool putText(const std::string& text) = 0;
};

} // namespace vorn
