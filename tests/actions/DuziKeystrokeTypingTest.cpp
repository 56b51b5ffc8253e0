// A keystroke slot chosen for real: the runner types through the X11 key sender into a window of a
// private Xvfb server, after the first delay, and the program's ledger knows the keys as its own.

#include <gtest/gtest.h>

#include "actions/DuziActionRunner.h"
#include "base/FakeScheduler.h"

#include "../platform/x11/X11TestSupport.h"
#include "../platform/x11/XvfbServer.h"
#include "RunnerTestFakes.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeySender.h"

#include <X11/keysym.h>

#include <unistd.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

// Time is split in two here: the runner's delays follow the fake scheduler and move only through
// advance(), while the key events travel through a real X server and have to be waited for.
TEST(KeystrokeSlot, TypesIntoTheFocusedWindowOfARealDisplay)
{
    test::XvfbServer server;
    ASSERT_TRUE(server.running()) << server.failure();
    auto connection = X11Connection::open(server.displayName());
    ASSERT_TRUE(connection);
    SentKeyLedger ledger(std::chrono::milliseconds(5000));
    X11KeySender sender(*connection, &ledger);
    test::TestClient target(server.displayName());
    const Window window = target.createWindow(0, 0, 200, 200, "target", "Target");
    // The server reports key events to this client only for the masks selected here, so without
    // them the loop below would find nothing.
    XSelectInput(target.display(), window, KeyPressMask | KeyReleaseMask);
    target.focus(window);
    // The sender uses another connection, so the focus request must have reached the server before
    // any key is sent, or the keys could go elsewhere.
    target.sync();

    FakeScheduler main;
    FakeWorkspace workspace;
    DuziUnavailableMenuCommands menus;
    RecordingFeedback feedback;
    RecordingLog log;
    ScriptedConfirmer confirmer;
    DuziApprovals approvals(std::make_shared<DuziMemoryApprovalStore>());
    DuziRunEngine engine(bareEngineServices(main, approvals, confirmer));
    DuziActionRunner runner(DuziRunnerHost{.main = main, .workspace = workspace, .keys = &sender, .frontApps = nullptr,
                                           .menuCommands = menus, .feedback = feedback, .log = log, .engine = engine,
                                           .approvals = approvals, .confirmer = confirmer, .trustedAppFolders = {}, .fileTypes = {},
                                           .toggleKeyboardLock = {}, .showSlotInSettings = {}, .openSettings = {},
                                           .ownDesktopID = "vorn", .ownExecutable = {}});

    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::keystroke;
    slot.keystroke = DuziKeystroke{0 /* A */, DuziKeystroke::shiftFlag};
    runner.runAction(slot);
    // Stops at 0.03 s, short of the first delay; the further 0.02 s below brings the total to 0.05
    // s, by which the press must have been sent.
    main.advance(0.03);
    target.sync();
    EXPECT_EQ(XPending(target.display()), 0); // not before the first delay
    main.advance(0.02);

    bool pressed = false;
    unsigned int state = 0;
    // At most 100 rounds with a 10 ms sleep each, so a press that never comes ends the test after
    // roughly a second instead of hanging it.
    for (int round = 0; round < 100 && !pressed; ++round) {
        target.sync();
        while (XPending(target.display())) {
            XEvent event;
            XNextEvent(target.display(), &event);
            // Index 0 asks for the key's unshifted symbol, so the match is on XK_a even while
            // Shift is down; Shift itself is read from the event's state.
            if (event.type == KeyPress && XLookupKeysym(&event.xkey, 0) == XK_a) {
                pressed = true;
                state = event.xkey.state;
            }
        }
        usleep(10000);
    }
    ASSERT_TRUE(pressed);
    EXPECT_TRUE(state & ShiftMask);
    // The sender was given this ledger, so the press must be found in it under the server's own
    // key code for A.
    EXPECT_TRUE(ledger.claim(target.keyCode(XK_a), true));
    EXPECT_EQ(feedback.events, std::vector<std::string>{"haptic"});
}

} // namespace
