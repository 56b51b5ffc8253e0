/*
 * Checks how a picture file becomes a stored PNG icon: which bytes are refused and with which
 * failure, how large the stored picture comes out, and which paths are turned down. The helpers
 * build images in memory and encode them, so no sample files are needed. classifyPNGIcon judges
 * bytes directly, while loadPNGIcon takes a path inside a TempFolder and answers with either the
 * stored bytes or a failure. Stored bytes are decoded again before they are compared, so the tests
 * depend on pixel sizes and not on how the encoder packs them.
 */
#include "icons/qt/DuziPNGIcon.h"

#include "../../support/TempFolder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>

namespace vorn {
namespace {

DuziPNGData encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A format the Qt build cannot write fails here, which keeps such a failure from looking like
    // a wrong classification later.
    EXPECT_TRUE(image.save(&buffer, format));
    return DuziPNGData(bytes.begin(), bytes.end());
}

// A picture with a transparent background and an opaque square in its middle.
QImage iconImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(width / 4, height / 4, width / 2, height / 2), QColor(200, 40, 40));
    return image;
}

QImage decoded(const DuziPNGData& png)
{
    QImage image;
    // The result is not checked: bytes that do not decode leave a null image of size 0 × 0, which
    // fails the callers' size comparisons.
    image.loadFromData(png.data(), static_cast<int>(png.size()), "png");
    return image;
}

// The PNG with an eXIf chunk before its image data, whose orientation says "turn 90° clockwise".
DuziPNGData withOrientation(DuziPNGData png, std::uint16_t orientation)
{
    // The orientation is written high byte first to agree with the 'M', 'M' byte order mark; 6
    // becomes the bytes 0 and 6.
    const std::uint8_t exif[] = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1,
                                 std::uint8_t(orientation >> 8), std::uint8_t(orientation), 0, 0, 0, 0, 0, 0};
    // A PNG chunk's length counts its data only, not its type or checksum. The 26 bytes of exif
    // fit in the last of the four length bytes.
    std::vector<std::uint8_t> chunk = {0, 0, 0, sizeof exif, 'e', 'X', 'I', 'f'};
    chunk.insert(chunk.end(), std::begin(exif), std::end(exif));
    // The checksum covers type and data but not the length, so the first 4 of the 34 bytes are
    // skipped and 30 are summed. A decoder may discard a chunk whose checksum is wrong, and the
    // orientation with it.
    const uLong crc = crc32(crc32(0, nullptr, 0), chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
    for (int shift : {24, 16, 8, 0}) chunk.push_back(std::uint8_t(crc >> shift));
    // The signature takes 8 bytes and IHDR 25 (length 4, type 4, data 13, checksum 4), which gives
    // the offset 33.
    png.insert(png.begin() + 33, chunk.begin(), chunk.end()); // after the signature and IHDR
    return png;
}

TEST(DuziPNGIcon, ClassifiesWhatIsChosen)
{
    // No value means no failure: this picture is accepted.
    EXPECT_EQ(classifyPNGIcon(encoded(iconImage(64, 64), "png")), std::nullopt);
    QImage opaque(64, 64, QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QImage nearlyOpaque(64, 64, QImage::Format_ARGB32);
    // This image does have an alpha channel, so its refusal rests on the pixel values: 250 is too
    // close to opaque to count as transparency.
    nearlyOpaque.fill(QColor(10, 10, 10, 250));
    // One pixel more than the 4096 that the storing test accepts. The image is fully transparent,
    // so a lack of transparency cannot be the reason it is refused.
    QImage wide(4097, 1, QImage::Format_ARGB32);
    wide.fill(Qt::transparent);
    // Starts like a PNG but does not carry on as one, and is no other picture either, so the
    // answer is notAPicture and not the notPNG that a real JPEG gets.
    const DuziPNGData noise = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const struct {
        const char* what;
        DuziPNGData data;
        DuziPNGIconFailure failure;
    } cases[] = {
        {"a JPEG", encoded(iconImage(64, 64), "jpg"), DuziPNGIconFailure::notPNG},
        {"no alpha channel", encoded(opaque, "png"), DuziPNGIconFailure::noTransparency},
        {"alpha 250 everywhere", encoded(nearlyOpaque, "png"), DuziPNGIconFailure::noTransparency},
        {"4097 pixels wide", encoded(wide, "png"), DuziPNGIconFailure::tooLarge},
        {"random bytes", noise, DuziPNGIconFailure::notAPicture},
        {"a cut-off PNG", [] { auto png = encoded(iconImage(64, 64), "png"); png.resize(60); return png; }(),
         DuziPNGIconFailure::notAPicture},
        {"nothing", {}, DuziPNGIconFailure::notAPicture},
    };
    for (const auto& c : cases) EXPECT_EQ(classifyPNGIcon(c.data), c.failure) << c.what;
    EXPECT_EQ(message(DuziPNGIconFailure::notPNG), "Only PNG icons can be used. Choose a .png file.");
}

TEST(DuziPNGIcon, StoresSmallUprightPNGs)
{
    const test::TempFolder folder;
    const auto write = [&](const char* name, const DuziPNGData& data) {
        const auto path = folder.path() / name;
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before loadPNGIcon opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        return path;
    };
    const auto stored = loadPNGIcon(write("wide.png", encoded(iconImage(1024, 512), "png")));
    ASSERT_TRUE(std::holds_alternative<DuziPNGData>(stored));
    // The longer side is brought to 256 and the proportions are kept: 1024 × 512 shrinks by 4 to
    // 256 × 128.
    EXPECT_EQ(decoded(std::get<DuziPNGData>(stored)).size(), QSize(256, 128));

    // The longest side still accepted, and a very flat picture: shrunk by 16, its height of 2
    // would come to 0.125 pixels, yet a decodable picture must result.
    QImage edge(4096, 2, QImage::Format_ARGB32);
    edge.fill(Qt::transparent);
    const auto longest = loadPNGIcon(write("edge.png", encoded(edge, "png")));
    ASSERT_TRUE(std::holds_alternative<DuziPNGData>(longest));
    EXPECT_EQ(decoded(std::get<DuziPNGData>(longest)).width(), 256);

    // A picture stored 40 × 20 that says it is turned: it comes out 20 × 40, its square upright.
    const auto turned = loadPNGIcon(write("turned.png", withOrientation(encoded(iconImage(40, 20), "png"), 6)));
    ASSERT_TRUE(std::holds_alternative<DuziPNGData>(turned));
    EXPECT_EQ(decoded(std::get<DuziPNGData>(turned)).size(), QSize(20, 40));

    const auto small = loadPNGIcon(write("small.png", encoded(iconImage(32, 32), "png")));
    ASSERT_TRUE(std::holds_alternative<DuziPNGData>(small));
    EXPECT_EQ(decoded(std::get<DuziPNGData>(small)).size(), QSize(32, 32)); // never enlarged
}

TEST(DuziPNGIcon, RefusesFilesBeforeReadingThem)
{
    const test::TempFolder folder;
    const auto huge = folder.path() / "huge.png";
    // The file has to exist before resize_file can grow it.
    std::ofstream(huge).put('x');
    std::filesystem::resize_file(huge, kPNGIconFileBytes + 1); // sparse: never read
    // std::get throws when the variant holds the other alternative, so an icon that was wrongly
    // accepted also fails the test.
    EXPECT_EQ(std::get<DuziPNGIconFailure>(loadPNGIcon(huge)), DuziPNGIconFailure::tooLarge);
    EXPECT_EQ(std::get<DuziPNGIconFailure>(loadPNGIcon(folder.path())), DuziPNGIconFailure::unreadable);
    EXPECT_EQ(std::get<DuziPNGIconFailure>(loadPNGIcon(folder.path() / "missing.png")), DuziPNGIconFailure::unreadable);
    const auto empty = folder.path() / "empty.png";
    // The braces make this a temporary that creates the file and closes it at once; with
    // parentheses the statement would declare a variable called empty.
    std::ofstream{empty};
    EXPECT_EQ(std::get<DuziPNGIconFailure>(loadPNGIcon(empty)), DuziPNGIconFailure::notAPicture);
}

} // namespace
} // namespace vorn
