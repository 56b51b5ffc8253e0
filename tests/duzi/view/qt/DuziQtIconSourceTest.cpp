// Icons and pictures through Qt, over the fixture icon theme and files made by the test.
#include "GlyphSceneSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vorn;
using namespace vorn::test;

namespace {

struct Scratch {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("vorn-qt-icons-" + std::to_string(::getpid()));
    Scratch() { std::filesystem::create_directories(path); }
    ~Scratch()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::string write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path / name, std::ios::binary) << bytes;
        return (path / name).string();
    }
};

// The colour of the icon's middle pixel.
QColor middle(const PixelBuffer& pixels)
{
    const std::size_t at = 4 * (static_cast<std::size_t>(pixels.height / 2) * pixels.width + pixels.width / 2);
    return QColor(pixels.bytes[at], pixels.bytes[at + 1], pixels.bytes[at + 2], pixels.bytes[at + 3]);
}

} // namespace

TEST(DuziQtIconSource, DesktopEntriesShowTheirThemeIconAndFilesTheirTypesIcon)
{
    useFixtureTheme();
    DuziQtIconSource source;
    const auto editor = source.fileIcon(iconFixtures() + "/applications/vorn-test-editor.desktop", 128);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->width, 128);
    EXPECT_GT(middle(*editor).red(), 200) << "the editor's orange square";
    const auto player = source.fileIcon(iconFixtures() + "/applications/vorn-test-player.desktop", 64);
    ASSERT_TRUE(player);
    EXPECT_GT(middle(*player).blue(), 200);

    Scratch scratch;
    const std::string text = scratch.write("notes.txt", "hello\n");
    const auto textIcon = source.fileIcon(text, 48);
    ASSERT_TRUE(textIcon) << "the text/plain icon of the fixture theme";
    const auto folder = source.fileIcon(scratch.path.string(), 48);
    ASSERT_TRUE(folder);

    // A link is followed to the entry it names.
    std::filesystem::create_symlink(iconFixtures() + "/applications/vorn-test-editor.desktop", scratch.path / "link.desktop");
    const auto linked = source.fileIcon((scratch.path / "link.desktop").string(), 128);
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->bytes, editor->bytes);
}

TEST(DuziQtIconSource, AnAbsoluteIconPathIsReadDirectlyWithinItsBounds)
{
    useFixtureTheme();
    DuziQtIconSource source;
    Scratch scratch;
    const std::string svg = iconFixtures() + "/theme/vorn-test/scalable/apps/vorn-test-player.svg";
    const std::string entry = scratch.write("direct.desktop", "[Desktop Entry]\nType=Application\nName=D\nExec=true\nIcon=" + svg + "\n");
    ASSERT_TRUE(source.fileIcon(entry, 64));

    const std::string huge = scratch.write("huge.png", std::string(DuziQtIconSource::largestIconFile + 1, 'x'));
    EXPECT_FALSE(DuziQtIconSource::iconFile(huge, 64)) << "too large to read";
    // A PNG header that claims 100000 × 100000 pixels is refused before decoding.
    std::string header("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 29);
    header += std::string(4 + 8, '\0'); // the header's check value, then the start of the next chunk
    EXPECT_FALSE(DuziQtIconSource::iconFile(scratch.write("claims.png", header), 64));
    EXPECT_FALSE(DuziQtIconSource::iconFile(scratch.write("junk.png", "not an image"), 64));
}

TEST(DuziQtIconSource, PictureThumbnailsAreAtMost128PixelsAndJunkGivesNone)
{
    glyphApplication();
    DuziQtIconSource source;
    const auto thumbnail = source.pictureThumbnail(picturePng(300), 128);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width, 128);
    EXPECT_EQ(thumbnail->height, 128);
    const auto small = source.pictureThumbnail(picturePng(40), 128);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 40) << "small pictures are not enlarged";
    EXPECT_FALSE(source.pictureThumbnail({'n', 'o', 'p', 'e'}, 128));
    EXPECT_FALSE(source.pictureThumbnail({}, 128));
}
