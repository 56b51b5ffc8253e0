/*
 * Checks which sentence and which optional detail a user sees for an update error. The choice
 * rests on the error's domain and code, on its description in one case, on errors wrapped inside
 * it, and on whether a download was running. The brand name is global state that the tests set
 * before asking for a wording.
 */
#include "updates/DuziUpdateErrorWording.h"

#include "model/DuziBrand.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The expected sentences are spelled out in full so that an accidental change of wording fails.
// Two of them contain the brand name, which is why the tests set it to Vorn first.
const std::string security = "The update didn't pass Vorn's security check, so it was not installed. Your current version is unchanged.";
const std::string unreadable = "The update information couldn't be read. Try again later. Your current version is unchanged.";
const std::string notInstalled = "The update couldn't be installed. Your current version is unchanged.";
const std::string somethingWrong = "Something went wrong while updating. Your current version is unchanged.";
const std::string unreachable = "Vorn couldn't reach the update server. Check your internet connection and try again.";
const std::string interrupted = "The download was interrupted. Nothing was changed; try again when your connection is steady.";

// Wraps the inner error the given number of times, counting from 0, so the outermost of six layers
// is called level 5. The layers carry code 3000, whose own wording shows up when the inner error
// is not reached.
DuziUpdateError nested(DuziUpdateError inner, int depth)
{
    DuziUpdateError error = std::move(inner);
    for (int i = 0; i < depth; ++i) error = DuziUpdateError::framework(3000, "level " + std::to_string(i)).wrapping(error);
    return error;
}

TEST(DuziUpdateErrorWording, Table)
{
    DuziBrand::name = "Vorn";
    const DuziUpdateError timeout = DuziUpdateError::network(-1001, "timed out");
    struct Case {
        const char* name;
        DuziUpdateError error;
        bool download;
        DuziUpdateWording expected;
    };
    // The detail is normally the error's own description; it is left out for a cancellation and
    // for lost connections, where the sentence says enough. Code 4005 is split by its description:
    // one that mentions unsigned, in whatever case, gets the security wording, and another one the
    // plain installation failure. The last two rows fix how far wrapped errors are searched: a
    // time-out under five layers is found, while under six the outermost error decides and its
    // description becomes the detail.
    const Case cases[] = {
        {"bad signature", DuziUpdateError::framework(3001, "d"), false, {security, "d"}},
        {"no signature", DuziUpdateError::framework(3002, "d"), false, {security, "d"}},
        {"bad feed", DuziUpdateError::framework(1000, "d"), false, {unreadable, "d"}},
        {"feed too large", DuziUpdateError::framework(1002, "d"), false, {unreadable, "d"}},
        {"short download", DuziUpdateError::framework(2001, "d"), true, {"The download didn't finish. Nothing was changed; try again.", "d"}},
        {"unpack", DuziUpdateError::framework(3000, "d"), false, {"The downloaded update couldn't be unpacked. Nothing was changed; try again.", "d"}},
        {"4005 unsigned", DuziUpdateError::framework(4005, "The file is UNSIGNED"), false, {security, "The file is UNSIGNED"}},
        {"4005 other", DuziUpdateError::framework(4005, "disk"), false, {notInstalled, "disk"}},
        {"older", DuziUpdateError::framework(4006, "d"), false, {"That update is older than the version you have, so it was not installed.", "d"}},
        {"canceled", DuziUpdateError::framework(4007, "d"), false, {"The update was canceled. Your current version is unchanged.", std::nullopt}},
        {"install", DuziUpdateError::framework(4010, "d"), false, {notInstalled, "d"}},
        {"4011", DuziUpdateError::framework(4011, "d"), false, {somethingWrong, "d"}},
        {"1001", DuziUpdateError::framework(1001, "d"), false, {somethingWrong, "d"}},
        {"url -1011", DuziUpdateError::network(-1011, "bad response"), false, {somethingWrong, "bad response"}},
        {"other domain", DuziUpdateError{"posix", 2, "no such file", nullptr}, false, {somethingWrong, "no such file"}},
        {"time-out outside a download", timeout, false, {unreachable, std::nullopt}},
        {"time-out during a download", timeout, true, {interrupted, std::nullopt}},
        {"wrapped time-out, depth 5", nested(timeout, 5), false, {unreachable, std::nullopt}},
        {"wrapped time-out, depth 6", nested(timeout, 6), false, {"The downloaded update couldn't be unpacked. Nothing was changed; try again.", "level 5"}},
    };
    // Printing the row's name matters because several rows share the same sentence.
    for (const Case& c : cases) EXPECT_EQ(errorWording(c.error, c.download), c.expected) << c.name;
}

TEST(DuziUpdateErrorWording, EightNetworkCodesAndNoOthers)
{
    DuziBrand::name = "Vorn";
    // These codes count as a lost connection. A code from the second list must not, since advice
    // to check the connection would mislead there.
    for (const std::int64_t code : {-1009, -1005, -1001, -1003, -1004, -1020, -1006, -1018})
        EXPECT_EQ(errorWording(DuziUpdateError::network(code, "x"), false).message, unreachable) << code;
    for (const std::int64_t code : {-1000, -1002, -1011, -1100, 0})
        EXPECT_EQ(errorWording(DuziUpdateError::network(code, "x"), false).message, somethingWrong) << code;
}

} // namespace
} // namespace vorn
