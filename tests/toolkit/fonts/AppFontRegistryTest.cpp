#include "toolkit/fonts/AppFonts.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vorn {
namespace {

TEST(AppFontRegistryTest, OneFaceIsRegisteredOnceWhenManyThreadsAskAtOnce)
{
    std::atomic<int> calls{0};
    AppFontRegistry registry([&calls](const std::string&) -> std::optional<std::string> {
        ++calls;
        // Keeps the first registration unfinished while other threads arrive; without the pause
        // they might run one after another and never compete.
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // let the threads meet
        return "Inter";
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&registry, i] {
            // Size-tuned names share their base face's file.
            registry.registerAppFont(i % 2 ? "Inter-Regular" : "Inter-m1-Regular");
            // This size resolves to the same base face too, so sixteen requests from eight threads
            // must lead to a single call.
            registry.appFont(FontDesign::standard, 10.5, FontWeight::regular);
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(registry.registrations(), 1);
}

TEST(AppFontRegistryTest, AFaceThatFailsToRegisterFallsBackToTheSystemFontAndIsNotTriedAgain)
{
    int calls = 0;
    AppFontRegistry registry([&calls](const std::string&) -> std::optional<std::string> {
        ++calls;
        return std::nullopt;
    });
    const AppFontChoice first = registry.appFont(FontDesign::standard, 15, FontWeight::bold);
    const AppFontChoice second = registry.appFont(FontDesign::standard, 15, FontWeight::bold);
    EXPECT_FALSE(first.custom);
    EXPECT_EQ(first.family, "");
    // The requested weight survives the fallback, so bold text stays bold in the system font.
    EXPECT_EQ(first.weight, 700);
    EXPECT_EQ(first, second);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(registry.appFont(FontDesign::monospaced, 12, FontWeight::regular).monospaced);
}

TEST(AppFontRegistryTest, TheCarriedFacesRegisterWithQtFromTheResources)
{
    int argc = 1;
    char name[] = "fonts";
    char* argv[] = {name, nullptr};
    // Qt reads the platform when the application object is built, so this must come first. The
    // offscreen platform needs no display, and a choice already made in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's font database needs this object, and it keeps referring to argc and argv, which
    // therefore live as long as it does.
    QGuiApplication application(argc, argv);

    AppFontRegistry registry;
    const AppFontChoice text = registry.appFont(FontDesign::standard, 12, FontWeight::semibold);
    EXPECT_TRUE(text.custom);
    EXPECT_EQ(text.family, "Inter");
    EXPECT_EQ(text.weight, 600);
    const AppFontChoice display = registry.appFont(FontDesign::standard, 20, FontWeight::bold);
    EXPECT_TRUE(display.custom);
    EXPECT_EQ(display.family, "Inter Display");
    const AppFontChoice serif = registry.appFont(FontDesign::serif, 18, FontWeight::medium);
    EXPECT_TRUE(serif.custom);
    EXPECT_EQ(serif.family, "Yrsa");
    EXPECT_EQ(serif.weight, 500);
    EXPECT_EQ(registry.sansFontName(FontWeight::regular, 10), "Inter-m3-Regular");
}

} // namespace
} // namespace vorn
