// Update questions asked in the settings window: the notifier's questions become glass dialogs of the
// window's prompt center (the window is shown for them), each way out answers the right button once,
// and without a window the question is logged and answered with its last button. A screenshot of a
// question in the window is kept under test-artifacts/updates.

#include <gtest/gtest.h>

#include "SettingsWindowFixture.h"
#include "TempFolder.h"

#include "diagnostics/DuziLogFile.h"
#include "model/DuziBrand.h"
#include "platform/fake/MemoryNotificationCentre.h"
#include "program/SettingsWindowUpdatePrompt.h"
#include "kit/DuziPromptCenter.h"
#include "updates/DuziUpdateNotifier.h"
#include "ShownBrand.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vorn {
namespace {

using test::SettingsWindowFixture;

using vorn::test::brandSet;

class UpdateQuestions : public ::testing::Test {
protected:
    SettingsWindowFixture f;
    test::TempFolder folder;
    DuziLogFile logFile{folder.path(), "/home/test"};
    SettingsWindowUpdatePrompt prompt{logFile};
    MemoryNotificationCentre centre;
    DuziUpdateNotifier notifier{f.services.defaults, f.services.scheduler, centre, prompt, DuziBundleInfo{}};
    int windowShown = 0;

    UpdateQuestions()
    {
        prompt.setShowWindow([this]() -> DuziPromptCenter* {
            ++windowShown;
            f.window->show();
            return &f.window->current()->prompts();
        });
    }
    std::shared_ptr<const DuziGlassDialog> shownDialog()
    {
        if (!f.window->current()) return nullptr;
        return f.window->current()->prompts().dialog().value();
    }
};

TEST_F(UpdateQuestions, EachQuestionOfTheNotifierShowsTheWindowWithItsButtons)
{
    struct Case {
        DuziNotificationAvailability availability;
        std::string title;
        std::string confirm;
        std::optional<std::string> cancel;
    };
    const Case cases[] = {
        {DuziNotificationAvailability::notDetermined, "Know when a Vorn update is ready", "Allow Notifications", "Not Now"},
        {DuziNotificationAvailability::deliverable, "Know when a Vorn update is ready", "OK", std::nullopt},
        {DuziNotificationAvailability::denied, "Know when a Vorn update is ready", "Open Notification Settings", "Not Now"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confirm);
        const int before = windowShown;
        notifier.askPermission(c.availability);
        test::settle(f.services.scheduler);
        EXPECT_EQ(windowShown, before + 1);
        ASSERT_TRUE(f.window->isOpen());
        const auto dialog = shownDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->title, c.title);
        EXPECT_FALSE(dialog->message.empty());
        EXPECT_EQ(dialog->confirmTitle, c.confirm);
        EXPECT_EQ(dialog->cancelTitle, c.cancel);
        if (c.availability == DuziNotificationAvailability::denied) {
            f.top().resize(900, 700);
            f.sync();
            const auto artifacts = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / "updates";
            std::filesystem::create_directories(artifacts);
            const QImage image = f.top().grab().toImage();
            ASSERT_FALSE(image.isNull());
            image.save(QString::fromStdString((artifacts / "update-question.png").string()));
        }
        f.window->current()->prompts().closeDialog(dialog->id);
    }
}

TEST_F(UpdateQuestions, TheFirstButtonConfirmsAndTheLastCancelsOnce)
{
    struct Case {
        std::vector<std::string> buttons;
        bool confirms;
        std::vector<std::size_t> answers;
    };
    const Case cases[] = {
        {{"Allow Notifications", "Not Now"}, true, {0}},
        {{"Allow Notifications", "Not Now"}, false, {1}},
        {{"OK"}, true, {0}},
        // A one-button question cannot be cancelled: Escape leaves it open and answers nothing.
        {{"OK"}, false, {}},
        {{"Install", "Later", "Skip"}, false, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons.front() + (c.confirms ? " confirmed" : " cancelled"));
        std::vector<std::size_t> answers;
        prompt.ask({"A question", "Its details.", c.buttons}, [&answers](std::size_t button) { answers.push_back(button); });
        test::settle(f.services.scheduler);
        DuziPromptCenter& prompts = f.window->current()->prompts();
        const auto dialog = prompts.dialog().value();
        ASSERT_TRUE(dialog);
        if (c.confirms) prompts.confirm("");
        else prompts.cancel();
        EXPECT_EQ(answers, c.answers);
        if (prompts.dialog().value()) {
            EXPECT_TRUE(c.answers.empty());
            prompts.closeDialog(prompts.dialog().value()->id);
        }
    }
}

TEST_F(UpdateQuestions, TheDeniedQuestionOpensTheDesktopsSettingsOnlyWhenConfirmed)
{
    for (bool confirms : {false, true}) {
        notifier.askPermission(DuziNotificationAvailability::denied);
        test::settle(f.services.scheduler);
        DuziPromptCenter& prompts = f.window->current()->prompts();
        if (confirms) prompts.confirm("");
        else prompts.cancel();
        test::settle(f.services.scheduler);
        EXPECT_EQ(centre.openedSettings, confirms ? 1 : 0);
    }
}

TEST_F(UpdateQuestions, WithoutAWindowTheQuestionIsLoggedAndAnsweredWithItsLastButton)
{
    SettingsWindowUpdatePrompt windowless{logFile};
    windowless.setShowWindow([]() -> DuziPromptCenter* { return nullptr; });
    std::vector<std::size_t> answers;
    windowless.ask({"Know when a Vorn update is ready", "", {"Allow Notifications", "Not Now"}},
                   [&answers](std::size_t button) { answers.push_back(button); });
    EXPECT_EQ(answers, std::vector<std::size_t>{1});
    SettingsWindowUpdatePrompt unwired{logFile};
    unwired.ask({"Nothing to press", "", {}}, [&answers](std::size_t button) { answers.push_back(button); });
    EXPECT_EQ(answers, std::vector<std::size_t>{1});
    logFile.flush();
    std::string log;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        log += std::string(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_NE(log.find("\"Know when a Vorn update is ready\"; the answer is \"Not Now\""), std::string::npos) << log;
}

} // namespace
} // namespace vorn
