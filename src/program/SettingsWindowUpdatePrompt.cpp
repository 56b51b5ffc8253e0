/*
 * Turns an update question into a glass dialog and hands back the index of the button pressed;
 * with no prompt center to ask in, it answers at once.
 */
#include "program/SettingsWindowUpdatePrompt.h"

#include "diagnostics/DuziLogFile.h"
#include "kit/DuziPromptCenter.h"

namespace vorn {

DuziGlassDialog SettingsWindowUpdatePrompt::dialogFor(const DuziPromptRequest& request, std::function<void(std::size_t)> answer)
{
    DuziGlassDialog dialog;
    dialog.title = request.message;
    dialog.message = request.informativeText;
    dialog.symbol = "info.circle";
    dialog.confirmTitle = request.buttons.empty() ? "OK" : request.buttons.front();
    // For "Install" and "Later" this is 1: confirming answers 0, cancelling 1. With one button or
    // none it is 0 and no cancel title is set.
    const std::size_t last = request.buttons.empty() ? 0 : request.buttons.size() - 1;
    if (last > 0) dialog.cancelTitle = request.buttons.back();
    // Each way out answers once; a dialog that goes without either (the window closed) answers nothing,
    // which is what the last button would have done.
    auto shared = std::make_shared<std::function<void(std::size_t)>>(std::move(answer));
    dialog.onConfirm = [shared](const std::string&) {
        if (*shared) (*shared)(0);
    };
    dialog.onCancel = [shared, last] {
        if (*shared) (*shared)(last);
    };
    return dialog;
}

void SettingsWindowUpdatePrompt::ask(const DuziPromptRequest& request, std::function<void(std::size_t)> answer)
{
    if (DuziPromptCenter* prompts = showWindow_ ? showWindow_() : nullptr) {
        // `answer` is moved only in this branch, which returns, so it is still usable below.
        prompts->present(dialogFor(request, std::move(answer)));
        return;
    }
    logFile_.logLine("info", "updates: no settings window to ask \"" + request.message + "\"; the answer is \""
                                 + (request.buttons.empty() ? "" : request.buttons.back()) + "\"");
    // Without buttons there is no index to give, so `answer` is not called.
    if (!request.buttons.empty()) answer(request.buttons.size() - 1);
}

} // namespace vorn
