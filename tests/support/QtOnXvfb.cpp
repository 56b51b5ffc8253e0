/*
 * Points the process's environment at a private X server and starts a Qt application there, with
 * helpers to grab, save and compare pictures. The order in the constructor matters: Qt picks its
 * platform and display when the application is made, so the variables are set before it. A server
 * that did not start leaves `ready` false and the reason in `failure`.
 */
#include "QtOnXvfb.h"

#include <QApplication>

#include <gtest/gtest.h>

// Xlib last: its macros break Qt's headers.
#include "X11TestSupport.h"
#include <X11/Xutil.h>

#include <cstdlib>
#include <unistd.h>

namespace vorn::test {

QtOnXvfb::QtOnXvfb(const QtOnXvfbOptions& options)
{
    if (!server.running()) {
        failure = "Xvfb: " + server.failure();
        return;
    }
    if (options.ownHome) {
        // The process id keeps test programs running at the same time out of each other's
        // settings.
        home = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / options.name / std::to_string(::getpid());
        std::filesystem::create_directories(home / "config");
        std::filesystem::create_directories(home / "state");
        ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
        if (options.ownCache) ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    }
    ::setenv("DISPLAY", server.displayName().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // QApplication keeps references to both for its life.
    static int argc = 1;
    static std::string name;
    static char* argv[] = {nullptr, nullptr};
    name = options.name;
    argv[0] = name.data();
    app_ = std::make_unique<QApplication>(argc, argv);
    ready = true;
    // Giving up the pointer leaves the destructor nothing to delete.
    if (options.keepToExit) (void)app_.release();
}

// Defined here because deleting through the unique_ptr needs the complete QApplication type, which
// the header only declares.
QtOnXvfb::~QtOnXvfb() = default;

QImage screenshot(TestClient& client, bool* grabbed)
{
    Display* display = client.display();
    const Window root = client.root();
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    QImage picture(attributes.width, attributes.height, QImage::Format_RGB32);
    if (grabbed) *grabbed = image != nullptr;
    if (!image) return picture;
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            picture.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xFF000000u);
    XDestroyImage(image);
    return picture;
}

void keepPicture(const QImage& picture, const std::string& name)
{
    // A name may hold a folder ("menubar/card.png"): made here, not left to a case that ran before.
    const auto path = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / name;
    std::filesystem::create_directories(path.parent_path());
    // A failed assertion returns from this function alone, so the calling test goes on.
    ASSERT_TRUE(picture.save(QString::fromStdString(path.string())));
}

// Ranges from 0 to 765; (10, 20, 30) against (13, 18, 30) gives 3 + 2 + 0 = 5. Alpha is not
// counted.
int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

} // namespace vorn::test
