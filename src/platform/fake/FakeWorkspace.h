#pragma once
// Records what a test's code asks the desktop to open and answers with a chosen result, at once
// (before the call returns) or when the test says so.

#include "platform/Workspace.h"

#include <string>
#include <utility>
#include <vector>

namespace vorn {

class FakeWorkspace final : public Workspace {
public:
    struct Request {
        std::string what; // "file", "url", "app" or "lock"
        std::string target;
        friend bool operator==(const Request&, const Request&) = default;
    };

    void openFile(const std::string& path, Completion done) override { record("file", path, std::move(done)); }
    void openURL(const std::string& url, Completion done) override { record("url", url, std::move(done)); }
    void launchApp(const std::string& path, Completion done) override { record("app", path, std::move(done)); }
    void lockScreen(Completion done) override { record("lock", {}, std::move(done)); }

    // Answers the held requests, oldest first.
    void answerHeld()
    {
        auto held = std::move(held_);
        held_.clear();
        for (auto& done : held)
            if (done) done(result);
    }

    std::vector<Request> requests;
    WorkspaceResult result{true, {}};
    bool answersAtOnce = true;

private:
    void record(std::string what, std::string target, Completion done)
    {
        requests.push_back({std::move(what), std::move(target)});
        if (answersAtOnce) {
            if (done) done(result);
        } else {
            held_.push_back(std::move(done));
        }
    }

    std::vector<Completion> held_;
};

} // namespace vorn
