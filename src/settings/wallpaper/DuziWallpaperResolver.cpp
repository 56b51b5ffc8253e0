/*
 * Turns the wallpaper the desktop settings name into one concrete picture file, or a reason why
 * there is none. The resolver asks the settings for a choice, tries it as a package folder or an
 * XML description, then as a video, and last as a plain file or folder. The order matters, because
 * a package is also a folder and would otherwise be treated as a plain one. The helpers report
 * failure as an empty result, and the public methods turn that into a reason.
 */
#include "settings/wallpaper/DuziWallpaperResolver.h"

#include "platform/DesktopWallpaperSettings.h"
#include "settings/wallpaper/DuziWallpaperFileFacts.h"

#include <pugixml.hpp>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <fstream>
#include <vector>

namespace vorn {

namespace {

// The largest XML description that is read; gnomePick gives up on a longer one instead of parsing
// a part of it.
constexpr std::size_t kMaxDescriptionBytes = 1024 * 1024;

// Gives the extension without its dot, so "Photo.JPG" yields "jpg"; a name without an extension
// yields an empty text, which matches none of the lists here.
std::string lowerExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

bool readable(const std::filesystem::path& path)
{
    return ::access(path.c_str(), R_OK) == 0;
}

// access() also succeeds for folders, so the file type is checked as well. Symbolic links are
// followed, and the error code keeps a missing path from throwing.
bool readableFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && readable(path);
}

// Names of a folder's entries in byte order (for UTF-8 names, the order of their code points); a
// folder that cannot be listed has none.
std::vector<std::string> sortedNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error is tested before the end, so a folder that fails to open gives no names, and one
    // that fails midway gives those read so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
        if (names.size() > 100000) break; // a folder of pictures, not a file system
    }
    // Directory order is unspecified; sorting makes the first match and the winner of a tie the
    // same on every call.
    std::sort(names.begin(), names.end());
    return names;
}

// "1920x1080" from a name such as "1920x1080.jpg"; none for any other name.
std::optional<std::pair<int, int>> sizeInName(const std::filesystem::path& name)
{
    // For "1920x1080.jpg" the stem is "1920x1080" and x is 4, so digits 0 to 3 are the width and
    // those from 5 on the height.
    const std::string stem = name.stem().string();
    const auto x = stem.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= stem.size()) return std::nullopt;
    int width = 0, height = 0;
    const char* begin = stem.data();
    const auto first = std::from_chars(begin, begin + x, width);
    const auto second = std::from_chars(begin + x + 1, begin + stem.size(), height);
    // Both numbers must use up their whole part: "1920x1080@2x" fails because the second parse
    // stops at the "@".
    if (first.ec != std::errc{} || first.ptr != begin + x || second.ec != std::errc{} || second.ptr != begin + stem.size())
        return std::nullopt;
    // from_chars accepts a minus sign, so zero and negative sizes have to be refused separately.
    if (width <= 0 || height <= 0) return std::nullopt;
    return std::pair{width, height};
}

// The picture of a KDE package folder nearest the screen's size; pictures without a size in their
// name come after those with one, in name order.
std::optional<std::filesystem::path> nearestPicture(const std::filesystem::path& folder, const DuziWallpaperDisplay& display)
{
    std::optional<std::filesystem::path> best;
    long long bestDistance = LLONG_MAX;
    for (const std::string& name : sortedNames(folder)) {
        if (name.starts_with(".") || !DuziWallpaperResolver::isFolderPicture(name)) continue;
        const auto path = folder / name;
        if (!readableFile(path)) continue;
        // One below the starting best: a picture without a size can still win when nothing else is
        // there, yet loses to one with an ordinary size in its name.
        long long distance = LLONG_MAX - 1;
        // The distance is the sum of both differences. For a 2560 × 1440 screen, 1920x1080 is 640
        // + 360 = 1000 away and 3840x2160 is 1280 + 720 = 2000, so the smaller picture is taken.
        if (const auto size = sizeInName(name))
            distance = std::llabs(static_cast<long long>(size->first) - display.pixelWidth) +
                       std::llabs(static_cast<long long>(size->second) - display.pixelHeight);
        // Strictly less, so among equal distances the first in name order stays.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = path;
        }
    }
    return best;
}

// Only contents/images marks a package; a folder with nothing but contents/images_dark is handled
// as a plain folder.
bool isKdePackage(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path / "contents" / "images", error);
}

bool isBackgroundDescription(const std::filesystem::path& path)
{
    return lowerExtension(path) == "xml";
}

// The dark folder is tried only under the dark scheme, and when it is missing or has no usable
// picture the normal one is used. The result is representative, since the package and not this
// file is what the desktop names.
std::optional<DuziWallpaperPick> kdePick(const std::filesystem::path& package, const DuziWallpaperDisplay& display,
                                         const DuziWallpaperEnvironment& environment)
{
    std::optional<std::filesystem::path> picture;
    if (environment.systemIsDark) picture = nearestPicture(package / "contents" / "images_dark", display);
    if (!picture) picture = nearestPicture(package / "contents" / "images", display);
    if (!picture) return std::nullopt;
    return DuziWallpaperPick{*picture, std::nullopt, DuziWallpaperTrust::representative};
}

// The picture a <file> element names: its text, or among <size width= height=> children the one
// nearest the screen.
std::string describedFile(const pugi::xml_node& file, const DuziWallpaperDisplay& display)
{
    std::string best;
    long long bestDistance = LLONG_MAX;
    for (const pugi::xml_node size : file.children("size")) {
        const long long distance = std::llabs(size.attribute("width").as_llong() - display.pixelWidth) +
                                   std::llabs(size.attribute("height").as_llong() - display.pixelHeight);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = size.text().get();
        }
    }
    // Reached with an empty name when there are no <size> children or the nearest one has no text;
    // the element's own text is then the answer.
    if (!best.empty()) return best;
    return file.text().get();
}

// Reads the description, takes one name from it and accepts that name only if it is an absolute
// path to a readable file. A failure at any step gives none, which resolve reports as unreadable.
std::optional<DuziWallpaperPick> gnomePick(const std::filesystem::path& description, const DuziWallpaperDisplay& display,
                                           const DuziWallpaperEnvironment& environment)
{
    std::ifstream in(description, std::ios::binary);
    if (!in) return std::nullopt;
    // One byte more than allowed is requested, so a file over the limit shows up as a count above
    // it, while one of exactly the limit still passes.
    std::string text(kMaxDescriptionBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (static_cast<std::size_t>(in.gcount()) > kMaxDescriptionBytes) return std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size(), pugi::parse_default & ~pugi::parse_doctype)) return std::nullopt;

    std::string named;
    // A slideshow: its first still picture.
    if (const pugi::xml_node background = document.child("background")) {
        for (const pugi::xml_node still : background.children("static")) {
            named = describedFile(still.child("file"), display);
            // The first still picture with a name ends the search; if that file turns out
            // unreadable, later ones are not tried.
            if (!named.empty()) break;
        }
    }
    // A wallpaper list with light and dark pictures.
    if (named.empty())
        if (const pugi::xml_node wallpaper = document.child("wallpapers").child("wallpaper")) {
            // A missing dark name reads as empty, so the next line falls back to the light
            // picture.
            if (environment.systemIsDark) named = wallpaper.child("filename-dark").text().get();
            if (named.empty()) named = wallpaper.child("filename").text().get();
        }
    if (named.empty() || !named.starts_with("/")) return std::nullopt;
    // Folds "." and ".." in the text alone, without looking at the disk: "/a/b/../c.png" becomes
    // "/a/c.png".
    const std::filesystem::path picture = std::filesystem::path(named).lexically_normal();
    if (!readableFile(picture)) return std::nullopt;
    return DuziWallpaperPick{picture, std::nullopt, DuziWallpaperTrust::representative};
}

} // namespace

bool DuziWallpaperResolver::isVideo(const std::filesystem::path& path)
{
    const std::string extension = lowerExtension(path);
    return extension == "mov" || extension == "mp4" || extension == "m4v";
}

// Judges by extension alone and only filters the contents of folders and packages; a file named
// directly may have another extension and still be picked by imageFile.
bool DuziWallpaperResolver::isFolderPicture(const std::filesystem::path& path)
{
    static constexpr std::array<std::string_view, 9> kPictures = {"heic", "png", "jpg", "jpeg", "tiff",
                                                                  "tif",  "gif", "webp", "bmp"};
    const std::string extension = lowerExtension(path);
    return std::find(kPictures.begin(), kPictures.end(), extension) != kPictures.end();
}

DuziWallpaperResolution DuziWallpaperResolver::imageFile(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error) || !readable(path))
        return DuziWallpaperResolution::unavailable(DuziWallpaperUnavailable::unreadable);
    if (std::filesystem::is_directory(path, error)) {
        // Byte order puts capitals first, so "Z.png" is chosen before "a.png". Subfolders are not
        // searched.
        for (const std::string& name : sortedNames(path))
            if (!name.starts_with(".") && isFolderPicture(name))
                return DuziWallpaperResolution::picked({path / name, std::nullopt, DuziWallpaperTrust::representative});
        return DuziWallpaperResolution::unavailable(DuziWallpaperUnavailable::unreadable);
    }
    // resolve sends videos away before it gets here, so the representative case serves callers
    // that use imageFile directly.
    return DuziWallpaperResolution::picked(
        {path, std::nullopt, isVideo(path) ? DuziWallpaperTrust::representative : DuziWallpaperTrust::exact});
}

// None has two meanings here, not a provider at all or a provider without a readable picture;
// resolve repeats the two tests to tell them apart.
std::optional<DuziWallpaperPick> DuziWallpaperResolver::providerPick(const std::filesystem::path& path,
                                                                     const DuziWallpaperDisplay& display,
                                                                     const DuziWallpaperEnvironment& environment)
{
    if (isKdePackage(path)) return kdePick(path, display, environment);
    if (isBackgroundDescription(path)) return gnomePick(path, display, environment);
    return std::nullopt;
}

DuziWallpaperResolution DuziWallpaperResolver::resolve(const DuziWallpaperDisplay& display,
                                                       const DuziWallpaperEnvironment& environment)
{
    if (!environment.settings) return DuziWallpaperResolution::unavailable(DuziWallpaperUnavailable::noSource);
    const auto choice = environment.settings->choice(display.output.value_or(""), environment.systemIsDark);
    if (!choice) return DuziWallpaperResolution::unavailable(DuziWallpaperUnavailable::noSource);
    // A choice without a file means the desktop does name something, which is a different answer
    // from naming nothing.
    if (!choice->file) return DuziWallpaperResolution::unavailable(DuziWallpaperUnavailable::undescribable);
    const std::filesystem::path& file = *choice->file;
    if (auto pick = providerPick(file, display, environment)) return DuziWallpaperResolution::picked(std::move(*pick));
    // A description or package that names no readable picture stands for nothing readable.
    if (isKdePackage(file) || isBackgroundDescription(file))
        return DuziWallpaperResolution::unavailable(DuziWallpaperUnavailable::unreadable);
    if (isVideo(file)) return DuziWallpaperResolution::unavailable(DuziWallpaperUnavailable::needsLiveCapture);
    return imageFile(file);
}

// Makes the same settings lookup as resolve, but looks at the file that holds the setting, not at
// the picture, so it also moves when the setting is rewritten with the same picture.
double DuziWallpaperResolver::storeModificationTime(const DuziWallpaperDisplay& display,
                                                    const DuziWallpaperEnvironment& environment)
{
    if (!environment.settings) return 0;
    const auto choice = environment.settings->choice(display.output.value_or(""), environment.systemIsDark);
    if (!choice) return 0;
    return DuziWallpaperFileFacts::of(choice->settingsFile).modified;
}

} // namespace vorn
