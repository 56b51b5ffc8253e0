#pragma once
// Update questions asked in the settings window: the window is shown (made when needed) and the
// question appears as a glass dialog of its prompt center. The first button confirms, the last one
// cancels; the answer is the index of the button chosen. Without a window to ask in (before launch,
// or with nothing to edit) the question goes to the log and the answer is the last button, which
// changes nothing.

#include "kit/DuziGlassDialog.h"
#include "updates/DuziUpdatePrompt.h"

#include <functional>

namespace vorn {

class DuziLogFile;
class DuziPromptCenter;

class SettingsWindowUpdatePrompt final : public DuziUpdatePrompt {
public:
    // Shows the settings window and gives its prompt center; none when no window can be shown.
    using ShowWindow = std::function<DuziPromptCenter*()>;

    explicit SettingsWindowUpdatePrompt(DuziLogFile& logFile) : logFile_(logFile) {}
    void setShowWindow(ShowWindow showWindow) { showWindow_ = std::move(showWindow); }

    void ask(const DuziPromptRequest& request, std::function<void(std::size_t button)> answer) override;

    // The dialog for a question: the message as its title, the informative text as its message.
    static DuziGlassDialog dialogFor(const DuziPromptRequest& request, std::function<void(std::size_t)> answer);

private:
    DuziLogFile& logFile_;
    ShowWindow showWindow_;
};

} // namespace vorn
