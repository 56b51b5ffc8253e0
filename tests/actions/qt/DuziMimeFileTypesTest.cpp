// The open concern with the machine's own shared MIME database: a file that a handler would run asks
// first, even without an executable bit and outside the extension list; documents do not.
#include "actions/DuziOpenConcern.h"
#include "actions/qt/DuziMimeFileTypes.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace vorn;
namespace engine = vorn::DuziActionEngine;

TEST(MimeConcerns, FilesAHandlerWouldRunAskFirst)
{
    vorn::test::TempFolder folder;
    const std::pair<std::string, bool> cases[] = {
        {"setup.exe", true},      // Wine's handler runs it, executable bit or not
        {"installer.msi", true},
        {"start.BAT", true},
        {"Tool.AppImage", true},
        {"package.deb", true},
        {"package.rpm", true},
        {"bundle.flatpak", true},
        {"launch.desktop", true},
        {"script.pl", true},
        {"notes.txt", false},
        {"photo.png", false},
        {"report.pdf", false},
        {"archive.tar.gz", false},
        {"README", false},
    };
    for (const auto& [name, asks] : cases) {
        const std::string path = (folder.path() / name).string();
        vorn::test::writeWhole(path, "plain bytes\n"); // not executable
        EXPECT_EQ(engine::fileConcern(path, path, sharedMimeTypes).has_value(), asks) << name;
    }
    // Without the database only the extension list and the executable bit speak.
    const std::string bundle = (folder.path() / "bundle.flatpak").string();
    EXPECT_FALSE(engine::fileConcern(bundle, bundle).has_value());
}
