#pragma once
// What the glyph scenes share: the application, the fixture icon theme, a tracer that turns any icon
// into a flat mark, PNG picture bytes and the test-artifacts folder.
#include "duzi/view/DuziIconCaches.h"
#include "duzi/view/qt/DuziQtIconSource.h"
#include "icons/qt/DuziLibraryIconPieces.h"

#include <QApplication>
#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QPainter>

#include <filesystem>

namespace vorn::test {

inline QApplication& glyphApplication()
{
    static int argc = 1;
    static char name[] = "glyph-scenes";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

inline std::string iconFixtures() { return std::string(VORN_SOURCE_DIR) + "/tests/fixtures/icons"; }

inline void useFixtureTheme()
{
    glyphApplication();
    QIcon::setThemeSearchPaths({QString::fromStdString(iconFixtures() + "/theme")});
    QIcon::setThemeName(QStringLiteral("vorn-test"));
}

inline std::filesystem::path artifacts(const std::string& folder)
{
    const auto dir = std::filesystem::path(VORN_BINARY_DIR) / "test-artifacts" / folder;
    std::filesystem::create_directories(dir);
    return dir;
}

// A picture as a person might paste it: PNG bytes of a two-colour square.
inline std::vector<std::uint8_t> picturePng(int side = 300)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor(230, 60, 90));
    QPainter painter(&image);
    painter.fillRect(0, side / 2, side, side / 2, QColor(250, 200, 40));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

// Traces an icon into a mark: its opaque pixels, in their own colours. Everything else is the icon
// library's own drawing.
struct OpaqueTracer final : DuziIconPieces {
    DuziLibraryIconPieces plain;
    Layer libraryIcon(const std::string& n, double w, Box f, Rgba i) const override { return plain.libraryIcon(n, w, f, i); }
    std::string replacementName(const std::string& n) const override { return plain.replacementName(n); }
    std::optional<Layer> systemSymbol(const std::string& n, double p, Box f, Rgba i) const override
    {
        return plain.systemSymbol(n, p, f, i);
    }
    std::optional<PixelBuffer> systemSymbolImage(const std::string& n) const override { return plain.systemSymbolImage(n); }
    std::optional<DuziIconMarkResult> traceIconMark(const std::vector<std::uint8_t>& pixels, int size) const override
    {
        if (size < 32 || pixels.size() != static_cast<std::size_t>(4 * size * size)) return std::nullopt;
        DuziIconMarkResult mark;
        mark.size = size;
        const std::size_t n = static_cast<std::size_t>(size) * size;
        mark.alpha.resize(n);
        mark.tone.resize(n);
        mark.rgb.resize(3 * n);
        for (std::size_t i = 0; i < n; ++i) {
            const float a = pixels[4 * i + 3] / 255.0f;
            mark.alpha[i] = a;
            mark.tone[i] = a;
            for (int k = 0; k < 3; ++k)
                mark.rgb[3 * i + k] = a > 0 ? static_cast<std::uint8_t>(std::min(255.0f, pixels[4 * i + k] / a)) : 0;
        }
        mark.quality = DuziIconMarkQuality::good;
        return mark;
    }
    Layer keyboardLockMark(Box f, Rgba i) const override { return plain.keyboardLockMark(f, i); }
};

} // namespace vorn::test
