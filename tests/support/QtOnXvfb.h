#pragma once
// One private X server and one Qt application on it, for a test process that drives Qt windows on
// the xcb platform as a person would. Qt cannot move to another display, so each test program keeps
// one of these for its life (a function-local static).

#include "XvfbServer.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>

class QApplication;

namespace vorn::test {

class TestClient;

struct QtOnXvfbOptions {
    // The application's name; with `ownHome`, also the folder under test-artifacts that holds this
    // process's XDG_CONFIG_HOME and XDG_STATE_HOME, so no test reads or writes the user's.
    std::string name;
    bool ownHome = true;
    bool ownCache = false; // XDG_CACHE_HOME under the home too
    // Never torn down: icon theme lookups and the program's own fonts (registered when a ring's caption
    // is drawn) leave Qt globals that an application ended at exit would reach after they are gone.
    bool keepToExit = true;
};

class QtOnXvfb {
public:
    explicit QtOnXvfb(const QtOnXvfbOptions& options);
    ~QtOnXvfb();
    QtOnXvfb(const QtOnXvfb&) = delete;
    QtOnXvfb& operator=(const QtOnXvfb&) = delete;

    XvfbServer server;
    std::filesystem::path home; // empty without `ownHome`
    bool ready = false;
    std::string failure;

private:
    std::unique_ptr<QApplication> app_;
};

// The whole root window as the other client sees it. `grabbed` tells whether the server gave the
// picture; when it did not, the picture has the screen's size and no defined content.
QImage screenshot(TestClient& client, bool* grabbed = nullptr);

// Saves `picture` as test-artifacts/<name> in the build folder (a failed save fails the test).
void keepPicture(const QImage& picture, const std::string& name);

// How far apart two colours are: the sum of their channels' differences.
int distance(QRgb a, QRgb b);

} // namespace vorn::test
