// Libraries opened at first use: a missing library, a path, or a library without one of the
// functions the table needs gives no table (and a reason), never a half-filled one.
#include "base/LoadedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vorn {
namespace {

struct TwoCalls {
    decltype(&std::strlen) length = nullptr;
    decltype(&std::strlen) other = nullptr;
};

TEST(LoadedLibrary, OpensByFileNameAndFillsATableWhole)
{
    struct Case {
        const char* fileName;
        bool opens;
        const char* reason; // part of the failure, when it does not open
    };
    const Case cases[] = {
        {"libc.so.6", true, ""},
        {"libvorn-missing.so.0", false, "libvorn-missing.so.0"},
        {"/lib/x86_64-linux-gnu/libc.so.6", false, "not a library file name"},
        {"", false, "not a library file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        const LoadedLibrary& library = LoadedLibrary::open(c.fileName);
        EXPECT_EQ(library.isOpen(), c.opens);
        EXPECT_NE(library.failure().find(c.reason), std::string::npos) << library.failure();
        EXPECT_EQ(&LoadedLibrary::open(c.fileName), &library); // opened once
        const TwoCalls* both = loadedCalls<TwoCalls>(c.fileName, [](const LoadedLibrary& l, TwoCalls& calls) {
            return l.find(calls.length, "strlen") && l.find(calls.other, "strnlen");
        });
        ASSERT_EQ(both != nullptr, c.opens);
        if (both) EXPECT_EQ(both->length("four"), 4u);
    }
    // A library lacking one function gives no table at all.
    struct Lacking : TwoCalls {};
    EXPECT_FALSE(loadedCalls<Lacking>("libc.so.6", [](const LoadedLibrary& l, Lacking& calls) {
        return l.find(calls.length, "strlen") && l.find(calls.other, "vorn_no_such_function");
    }));
}

} // namespace
} // namespace vorn
