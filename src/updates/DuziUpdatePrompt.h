// A modal question with a few buttons, the first the default. The settings window's prompt centre
// answers it; the answer is the index of the button chosen.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vorn {

struct DuziPromptRequest {
    std::string message;
    std::string informativeText;
    std::vector<std::string> buttons;

    bool operator==(const DuziPromptRequest&) const = default;
};

class DuziUpdatePrompt {
public:
    virtual ~DuziUpdatePrompt() = default;
    virtual void ask(const DuziPromptRequest& request, std::function<void(std::size_t button)> answer) = 0;
};

} // namespace vorn
