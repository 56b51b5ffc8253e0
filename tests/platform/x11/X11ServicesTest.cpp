// The assembled X11 platform on one connection: keys the program sends itself reach its own hot
// keys like typed ones, and the ledger is how it can tell them apart.

#include <gtest/gtest.h>

#include "platform/DuziHotKeys.h"
#include "platform/x11/X11Services.h"
#include "XvfbServer.h"

namespace vorn {
namespace {

TEST(X11ServicesTest, SentKeysReachTheHotKeysAndAreRecognisedAsOurs)
{
    test::XvfbServer server;
    ASSERT_TRUE(server.running()) << server.failure();
    test::ensureCoreApplication();
    auto services = X11Services::open(server.displayName());
    ASSERT_TRUE(services);

    DuziHotKeys hotKeys(services->hotKeys());
    const KeyChord controlOptionQ{12, MacModifier::control | MacModifier::option};
    std::vector<HotKeyPhase> phases;
    hotKeys.registerAll({{controlOptionQ, [&](HotKeyPhase phase) { phases.push_back(phase); }}});
    ASSERT_TRUE(hotKeys.refused().empty());

    ASSERT_EQ(services->keySender().send(controlOptionQ), KeySendResult::sent);
    ASSERT_TRUE(test::pumpUntil([&] { return phases.size() >= 2; }));
    EXPECT_EQ(phases, (std::vector<HotKeyPhase>{HotKeyPhase::pressed, HotKeyPhase::released}));
    EXPECT_TRUE(services->sentKeys().claim(24, true)) << "Q (X key code 24) was sent by us";

    const auto pointer = services->pointer().pointerState();
    ASSERT_TRUE(pointer);
    EXPECT_FALSE(services->frontApp().frontApp()) << "nothing has the focus on an empty server";
}

} // namespace
} // namespace vorn
