#pragma once
// What the setup exchange's tests share: a Qt application on the platform the environment names,
// a window of the settings' size with the prompt layer over it, and pictures of it kept under the
// build's test-artifacts/setup folder for review by eye.

#include "kit/DuziPromptCenter.h"

#include <QImage>

#include <memory>
#include <string>

class QWidget;

namespace vorn::test {

void ensureSetupApplication();

class PromptWindow {
public:
    explicit PromptWindow(DuziPromptCenter& prompts);
    ~PromptWindow();
    QWidget& widget();
    // Shows the window, lets it paint and saves it as <name>.png; the picture is returned.
    QImage shoot(const std::string& name);

private:
    std::unique_ptr<QWidget> root_;
};

} // namespace vorn::test
