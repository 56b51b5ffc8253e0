// Picture files decoded for the preview: into the canvas off the main thread, one half of a
// two-picture file, and refusals for files that are not pictures or claim more pixels than allowed.

#include <gtest/gtest.h>

#include "base/FakeScheduler.h"
#include "settings/wallpaper/qt/DuziQtWallpaperLoader.h"

#include <QCoreApplication>
#include <QImage>

#include <libheif/heif.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace vorn {
namespace {

class DuziQtWallpaperLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-loader-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A picture of two halves saved in the format the name's extension says.
    std::filesystem::path halves(const std::string& name, int width, int height, QColor left, QColor right)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(left);
        for (int y = 0; y < height; ++y)
            for (int x = width / 2; x < width; ++x) image.setPixelColor(x, y, right);
        const auto path = folder / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }
    static QColor at(const DesktopPictureImage& image, int x, int y)
    {
        const auto* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
        return QColor(p[0], p[1], p[2]);
    }

    std::filesystem::path folder;
};

TEST_F(DuziQtWallpaperLoaderTest, DecodesIntoTheCanvasAwayFromTheMainThread)
{
    FakeScheduler main;
    DuziQtWallpaperLoader loader(main);
    const auto file = halves("sky.png", 1600, 900, Qt::red, Qt::blue);
    std::optional<DesktopPictureImage> answer;
    bool answered = false;
    loader.load({file, std::nullopt, DuziWallpaperTrust::exact}, [&](std::optional<DesktopPictureImage> picture) {
        answer = std::move(picture);
        answered = true;
    });
    // A loaded sanitizer build can take seconds to decode the picture; the answer only has to come.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        main.runPending();
        if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(answered);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->width, 900);
    EXPECT_EQ(answer->height, 600);
    EXPECT_EQ(at(*answer, 5, 300), QColor(Qt::red));
    EXPECT_EQ(at(*answer, 895, 300), QColor(Qt::blue));
}

TEST_F(DuziQtWallpaperLoaderTest, HalvesAndRefusals)
{
    const auto pair = halves("pair.png", 400, 100, Qt::green, Qt::magenta);
    const auto left = DuziQtWallpaperLoader::decode({pair, 0, DuziWallpaperTrust::representative});
    const auto right = DuziQtWallpaperLoader::decode({pair, 1, DuziWallpaperTrust::representative});
    ASSERT_TRUE(left && right);
    EXPECT_EQ(at(*left, 899, 599), QColor(Qt::green));
    EXPECT_EQ(at(*right, 0, 0), QColor(Qt::magenta));

    std::ofstream(folder / "notes.jpg") << "not a picture";
    EXPECT_FALSE(DuziQtWallpaperLoader::decode({folder / "notes.jpg", std::nullopt, DuziWallpaperTrust::exact}));
    EXPECT_FALSE(DuziQtWallpaperLoader::decode({folder / "missing.png", std::nullopt, DuziWallpaperTrust::exact}));

    // A bitmap whose header claims 60000 × 60000 pixels is refused before anything is decoded.
    std::string header(54, '\0');
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 60000);
    put32(22, 60000);
    header[26] = 1;
    header[28] = 24;
    std::ofstream(folder / "huge.bmp", std::ios::binary) << header;
    EXPECT_FALSE(DuziQtWallpaperLoader::decodeWhole(folder / "huge.bmp"));
    // And a sound picture over a smaller limit.
    EXPECT_FALSE(DuziQtWallpaperLoader::decodeWhole(pair, 400 * 100 - 1));
    EXPECT_TRUE(DuziQtWallpaperLoader::decodeWhole(pair, 400 * 100));
}

TEST_F(DuziQtWallpaperLoaderTest, HeicPicturesAreDecoded)
{
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code != heif_error_Ok) {
        heif_context_free(context);
        GTEST_SKIP() << "libheif has no HEVC encoder here to make a test picture";
    }
    heif_image* image = nullptr;
    heif_image_create(128, 64, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, 128, 64, 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            std::uint8_t* p = plane + y * stride + x * 3;
            p[0] = x < 64 ? 230 : 20;
            p[1] = 20;
            p[2] = x < 64 ? 20 : 230;
        }
    heif_encoder_set_lossy_quality(encoder, 95);
    const auto path = folder / "dune.HEIC";
    ASSERT_EQ(heif_context_encode_image(context, image, encoder, nullptr, nullptr).code, heif_error_Ok);
    ASSERT_EQ(heif_context_write_to_file(context, path.c_str()).code, heif_error_Ok);
    heif_encoder_release(encoder);
    heif_image_release(image);
    heif_context_free(context);

    const auto whole = DuziQtWallpaperLoader::decodeWhole(path);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width, 128);
    EXPECT_EQ(whole->height, 64);
    const auto canvas = DuziQtWallpaperLoader::decode({path, std::nullopt, DuziWallpaperTrust::exact});
    ASSERT_TRUE(canvas);
    const QColor left = at(*canvas, 100, 300), right = at(*canvas, 800, 300);
    EXPECT_GT(left.red(), 180);
    EXPECT_LT(left.blue(), 80);
    EXPECT_GT(right.blue(), 180);
    EXPECT_LT(right.red(), 80);
    EXPECT_FALSE(DuziQtWallpaperLoader::decodeWhole(path, 128 * 64 - 1));
    // libheif is loaded at the first HEIC picture: without it the picture is unreadable, as a damaged one is.
    EXPECT_FALSE(DuziQtWallpaperLoader::decodeWhole(path, DuziQtWallpaperLoader::kMaxPixels, "libvorn-missing.so.0"));
}

} // namespace
} // namespace vorn
