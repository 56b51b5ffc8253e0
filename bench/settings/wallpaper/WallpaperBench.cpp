// The desktop picture's hot paths: a root background cut to one monitor, reduced to the preview's
// capture size and fingerprinted (every 5 s while the settings window shows); the fingerprint alone;
// and one resolution through the desktop's settings to a picture file.

#include <benchmark/benchmark.h>

#include "platform/fake/FakeDesktopSettingsSources.h"
#include "platform/linux/DesktopWallpaperSettings.h"
#include "settings/wallpaper/DuziWallpaperPicture.h"
#include "settings/wallpaper/DuziWallpaperResolver.h"

#include <cstdlib>
#include <fstream>

namespace vorn {
namespace {

// Times picture and settings work on inputs it makes up for itself. The two picture benchmarks
// share a generated RGBA image, while the third writes a small home folder to disk and resolves
// one display against it. All three build their input before the timed loop, so only the calls
// inside the loop are measured.
DesktopPictureImage gradient(int width, int height)
{
    DesktopPictureImage image{width, height, {}};
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows lie top to bottom without padding, four bytes a pixel. The casts below wrap at
            // 256: x = 300, y = 10 stores 44, 10, 54.
            auto* p = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x + y);
            p[3] = 255;
        }
    return image;
}

void BM_RootPictureToPreview(benchmark::State& state)
{
    // Two 1920 × 1080 monitors side by side; the preview's is the right one.
    const auto root = gradient(3840, 1080);
    for (auto _ : state) {
        // Starting at 1920 takes columns 1920 to 3839 of the root, at its full height.
        const auto monitor = DuziWallpaperPicture::cropped(root, 1920, 0, 1920, 1080);
        const auto kept = DuziWallpaperPicture::fromCapture(monitor, 1920, 1080);
        benchmark::DoNotOptimize(DuziWallpaperPicture::fingerprint(*kept));
    }
}
BENCHMARK(BM_RootPictureToPreview)->Unit(benchmark::kMillisecond);

void BM_Fingerprint(benchmark::State& state)
{
    // 1200 × 675 × 4 makes 3,240,000 bytes, handed over without a crop or reduction.
    const auto capture = gradient(1200, 675);
    for (auto _ : state) benchmark::DoNotOptimize(DuziWallpaperPicture::fingerprint(capture));
}
BENCHMARK(BM_Fingerprint)->Unit(benchmark::kMicrosecond);

void BM_ResolveDesktopSetting(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX").string();
    // mkdtemp fills in the X's inside the string itself, so home can be taken from pattern only
    // after this succeeds.
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path home = pattern;
    std::filesystem::create_directories(home / "Pictures/Wallpapers");
    // The names are out of order and include a hidden file and a text file.
    for (const char* name : {"c.png", "a.jpg", "b.webp", ".hidden.jpg", "notes.txt"})
        std::ofstream(home / "Pictures/Wallpapers" / name) << "x";
    std::filesystem::create_directories(home / ".config");
    // Image names the folder, not one picture. The temporary stream closes when the statement
    // ends, so the text is on disk before the loop.
    std::ofstream(home / ".config/plasma-org.kde.plasma.desktop-appletsrc")
        << "[Containments][1]\nwallpaperplugin=org.kde.image\n[Containments][1][Wallpaper][org.kde.image][General]\nImage=file://"
        << (home / "Pictures/Wallpapers").string() << "\n";
    FakeGSettings gsettings;
    FakeXfconf xfconf;
    LinuxDesktopWallpaperSettings settings(home, "KDE", &gsettings, &xfconf);
    const DuziWallpaperDisplay display{"DP-1", false, 1920, 1080};
    for (auto _ : state) benchmark::DoNotOptimize(DuziWallpaperResolver::resolve(display, {&settings, false}));
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_ResolveDesktopSetting)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vorn
