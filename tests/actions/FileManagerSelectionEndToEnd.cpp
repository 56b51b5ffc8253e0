// Runs that use the file manager's selection, in the real program on the test desktop: a file manager
// stand-in (an X client of the tests with a FileManager desktop entry) answers Ctrl+C with two files on
// the clipboard. A Command gets both, "Copy path" puts both on the clipboard, a Nautilus-style script
// and a Dolphin service menu from the home run with each; the clipboard a person had before comes back
// byte for byte; and a confirmation gives the keyboard back to the editor that was in front.
#include "DesktopProcess.h"
#include "EndToEndRequirement.h"
#include "RunningVorn.h"
#include "TempFolder.h"
#include "TestDesktop.h"
#include "actions/DuziApprovals.h"
#include "actions/DuziRunPlan.h"
#include "base/Json.h"
#include "model/json/DuziActionJson.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

// Xlib last: its macros break the headers above.
#include "X11TestSupport.h"
#include <X11/Xatom.h>
#include <X11/keysym.h>

#include "SlotsOnTheDesktopSupport.h"

namespace vorn::test {
namespace {

using namespace std::chrono_literals;

// What a paste of one clipboard target gives, as any program reads it; none when refused.
std::optional<std::string> paste(Display* display, const char* target)
{
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom property = XInternAtom(display, "VORN_TEST_PASTE", False);
    XConvertSelection(display, XInternAtom(display, "CLIPBOARD", False), XInternAtom(display, target, False), property,
                      window, CurrentTime);
    XFlush(display);
    std::optional<std::string> pasted;
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    XEvent event;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) {
            std::this_thread::sleep_for(5ms);
            continue;
        }
        if (event.xselection.property != None) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &items,
                               &after, &data);
            if (data && format == 8) pasted = std::string(reinterpret_cast<char*>(data), items);
            if (data) XFree(data);
        }
        break;
    }
    XDestroyWindow(display, window);
    return pasted;
}

std::string everyByteFourTimes()
{
    std::string bytes;
    for (int round = 0; round < 4; ++round)
        for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
    return bytes;
}

DuziAction runSlot(const Json& stored, DuziRunSpec::Engine engine, const std::string& text, DuziRunSpec::Context context)
{
    DuziAction slot = fromJson<DuziAction>(stored).value();
    slot.kind = DuziActionKind::run;
    slot.target.clear();
    slot.title = text.substr(0, 20);
    slot.run = DuziRunSpec{engine, text, context, DuziRunSpec::Show::background, true};
    return slot;
}

std::string approvalOf(const DuziAction& slot)
{
    return DuziActionEngine::runApprovalKey(slot.run->engine, slot.run->text, slot.run->context, slot.run->show);
}

TEST(FileManagerSelectionOnTheDesktop, RunsGetTheSelectionAndTheClipboardComesBack)
{
    VORN_E2E_REQUIRE(std::filesystem::exists(vornProgram()), "the program is not built: " << vornProgram());
    VORN_E2E_REQUIRE(std::filesystem::exists(VORN_FILE_MANAGER_STAND_IN), "the stand-in is not built");
    TestDesktop desktop({.name = "file-manager-selection"});
    ASSERT_TRUE(desktop.ready()) << desktop.lastFailure();
    TempFolder work;
    std::vector<std::string> environment = desktop.environment();
    environment.push_back("QT_QPA_PLATFORM=xcb");
    environment.push_back(vornLeakSuppressions());
    const std::filesystem::path home = environmentValue(environment, "HOME");
    const std::filesystem::path config = environmentValue(environment, "XDG_CONFIG_HOME");
    const std::filesystem::path state = environmentValue(environment, "XDG_STATE_HOME");
    std::filesystem::path data = environmentValue(environment, "XDG_DATA_HOME");
    if (data.empty()) data = home / ".local/share";
    ASSERT_FALSE(home.empty());

    // Two selected files whose names need quoting, and where each run writes what it got.
    const std::filesystem::path selected = work.path() / "selected";
    std::filesystem::create_directories(selected);
    const std::string first = (selected / "a b.txt").string();
    const std::string second = (selected / "c'd.txt").string();
    std::ofstream(first) << "a";
    std::ofstream(second) << "c";
    const std::filesystem::path record = work.path() / "record.sh";
    const std::filesystem::path recorded = work.path() / "recorded.txt";
    writeExecutable(record, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + recorded.string() + "'\n");

    // The stand-in is a file manager by its desktop entry; the actions live where the file managers keep them.
    writeExecutable(data / "applications/vorn-file-manager-stand-in.desktop",
                    "[Desktop Entry]\nType=Application\nName=Stand-in Files\nExec=file-manager-stand-in\n"
                    "StartupWMClass=VornFileManagerStandIn\nCategories=System;FileManager;\n");
    writeExecutable(home / ".local/share/nautilus/scripts/Record Nautilus",
                    "#!/bin/sh\n'" + record.string() + "' nautilus \"$1\" \"$NAUTILUS_SCRIPT_SELECTED_FILE_PATHS\"\n");
    writeExecutable(home / ".local/share/kio/servicemenus/record.desktop",
                    "[Desktop Entry]\nType=Service\nMimeType=all/allfiles;\nActions=record;\n\n"
                    "[Desktop Action record]\nName=Record Dolphin\nExec=" + record.string() + " dolphin %f\n");

    const std::filesystem::path defaultsFile = config / "vorn" / "defaults.json";
    const RunningVorn::Start start{environment, {}, work.path() / "output.txt", state / "vorn" / "Vorn.log"};
    auto starter = starterDefaults(start, defaultsFile);
    ASSERT_TRUE(starter) << readWhole(state / "vorn" / "Vorn.log");
    Json defaults = *starter;
    Json& slots = defaults["configuration"]["groups"][0]["layers"][0]["slots"];
    using Engine = DuziRunSpec::Engine;
    using Context = DuziRunSpec::Context;
    const std::filesystem::path files = work.path() / "files.txt";
    const std::filesystem::path confirmed = work.path() / "confirmed.txt";
    const DuziAction command = runSlot(slots[1], Engine::command, "printf '%s\\n' {files} > '" + files.string() + "'", Context::finder);
    const DuziAction copyPath =
        runSlot(slots[2], Engine::command, DuziRunPlan::presets().back().command, Context::finder);
    ASSERT_TRUE(DuziRunPlan::copiesPaths(copyPath.run->text));
    const DuziAction nautilus = runSlot(slots[3], Engine::quickAction, "Record Nautilus", Context::finder);
    const DuziAction dolphin = runSlot(slots[4], Engine::quickAction, "Record Dolphin", Context::finder);
    // Not approved: asks first.
    const DuziAction asking = runSlot(slots[6], Engine::command, "echo ran >> '" + confirmed.string() + "'", Context::none);
    slots[1] = toJson(command);
    slots[2] = toJson(copyPath);
    slots[3] = toJson(nautilus);
    slots[4] = toJson(dolphin);
    slots[6] = toJson(asking);
    defaults[std::string(DuziDefaultsApprovalStore::standardKey)] =
        Json::array({approvalOf(command), approvalOf(copyPath), approvalOf(nautilus), approvalOf(dolphin)});
    defaults["appProfiles"] = Json{{"version", 2}, {"isEnabled", false}, {"targeting", "frontmost"},
                                   {"profiles", Json::array()}, {"assignments", Json::array()}, {"disabledApps", Json::array()}};
    writeWhole(defaultsFile, defaults.dump());

    RunningVorn program(start);
    ASSERT_TRUE(program.waitUntilWarm()) << program.logText();

    // What the person copied last, from a program that is not in front.
    DesktopProcess owner({{VORN_FILE_MANAGER_STAND_IN, "--own-clipboard"}, environment, work.path() / "owner.txt"});
    ASSERT_TRUE(waitFor([&] { return readWhole(work.path() / "owner.txt").find("owned") != std::string::npos; }, 10s));
    TestClient person(desktop.display());
    ASSERT_EQ(paste(person.display(), "UTF8_STRING"), "kept text\n");

    DesktopApp* files_ = desktop.startApp(
        {"file-manager", {VORN_FILE_MANAGER_STAND_IN, "Stand-in Files", first, second}, {}, {"VornFileManagerStandIn", ""}});
    ASSERT_NE(files_, nullptr);
    const auto focus = [&](DesktopApp* app) {
        desktop.clickAt(desktop.areaOf(app->window).center());
        return desktop.waitForFocus(app->window);
    };
    ASSERT_TRUE(focus(files_));

    const auto choose = [&](KeySym digit) { return chooseSeat(program, desktop, person, digit); };

    // A Command gets both files, each one word, and the clipboard is as it was.
    ASSERT_TRUE(choose(XK_2)) << program.logSinceStart();
    ASSERT_TRUE(waitFor([&] { return readWhole(files) == first + "\n" + second + "\n"; }, 20s))
        << readWhole(files) << "\n" << program.logSinceStart();
    EXPECT_NE(readWhole(files_->process->output()).find("copied"), std::string::npos);
    EXPECT_EQ(paste(person.display(), "UTF8_STRING"), "kept text\n");
    EXPECT_EQ(paste(person.display(), "application/x-vorn-bytes"), everyByteFourTimes());
    EXPECT_FALSE(paste(person.display(), "text/uri-list")) << "the file manager's copy does not stay behind";

    // "Copy path" leaves both paths on the clipboard.
    ASSERT_TRUE(choose(XK_3)) << program.logSinceStart();
    EXPECT_TRUE(waitFor([&] { return paste(person.display(), "UTF8_STRING") == first + "\n" + second; }, 20s))
        << paste(person.display(), "UTF8_STRING").value_or("(nothing)") << "\n" << program.logSinceStart();

    // The file managers' own actions run once for each file.
    ASSERT_TRUE(choose(XK_4)) << program.logSinceStart();
    ASSERT_TRUE(choose(XK_5)) << program.logSinceStart();
    const auto lines = [&] {
        std::vector<std::string> found;
        std::istringstream text(readWhole(recorded));
        for (std::string line; std::getline(text, line);)
            if (!line.empty()) found.push_back(line); // the Nautilus list's own final line break

        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<std::string> expected{"dolphin " + first, "dolphin " + second, "nautilus " + first + " " + first,
                                            "nautilus " + second + " " + second};
    EXPECT_TRUE(waitFor([&] { return lines() == expected; }, 20s)) << readWhole(recorded) << "\n" << program.logSinceStart();

    // Over another app the selection is not asked for, and the run says where to open the ring.
    DesktopApp* editor = desktop.startApp(DesktopAppSpec::mousepad());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(focus(editor));
    ASSERT_TRUE(choose(XK_2)) << program.logSinceStart();
    EXPECT_TRUE(waitFor([&] {
        return program.logSinceStart().find("Open the ring over the file manager to use its selection.") != std::string::npos;
    }, 10s)) << program.logSinceStart();

    // A confirmation, cancelled and then accepted, gives the keyboard back to the editor each time.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "Run" : "Cancel");
        ASSERT_TRUE(choose(XK_7)) << program.logSinceStart();
        const auto dialog = desktop.waitForWindow({.wmClass = "", .titleContains = "Run this command?"});
        ASSERT_TRUE(dialog) << program.logSinceStart();
        ASSERT_TRUE(desktop.waitForFocus(*dialog));
        desktop.keep(desktop.screenshot(), accept ? "confirmation-run" : "confirmation-cancel");
        desktop.typeKeys({static_cast<XKeySym>(accept ? XK_Return : XK_Escape)});
        EXPECT_TRUE(desktop.waitForFocus(editor->window, 5s)) << "the editor has the keyboard again";
        if (accept) EXPECT_TRUE(waitFor([&] { return readWhole(confirmed) == "ran\n"; }, 20s)) << program.logSinceStart();
        else EXPECT_FALSE(std::filesystem::exists(confirmed));
    }
    desktop.keep(desktop.screenshot(), "editor-in-front-again");
    EXPECT_TRUE(program.quitCleanly(30s)) << program.ending();
}

} // namespace
} // namespace vorn::test
