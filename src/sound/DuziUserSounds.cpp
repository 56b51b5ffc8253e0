#include "sound/DuziUserSounds.h"

#include "sound/DuziSoundFileReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace vorn {

std::filesystem::path DuziUserSounds::standardFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (dataHome && *dataHome == '/') {
        base = dataHome;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local/share";
    } else {
        return {};
    }
    return base / "vorn" / "Sounds";
}

DuziSoundBuffer DuziUserSounds::userSound(DuziSoundEvent event, DuziThemeKind design) const
{
    if (folder_.empty()) return nullptr;
    if (DuziSoundBuffer own = lookIn(design, event)) return own;
    if (design == DuziThemeKind::solaris) return lookIn(DuziThemeKind::original, event);
    return nullptr;
}

DuziSoundBuffer DuziUserSounds::lookIn(DuziThemeKind folderDesign, DuziSoundEvent event) const
{
    static constexpr std::array<std::string_view, 6> extensions{"wav", "aif", "aiff", "caf", "mp3", "m4a"};
    const std::filesystem::path folder = folder_ / std::string(duziCaseName(folderDesign));
    for (const std::string_view extension : extensions) {
        const std::filesystem::path file = folder / (std::string(name(event)) + "." + std::string(extension));
        struct stat status{};
        if (::stat(file.c_str(), &status) != 0) continue;
        // Only regular files: a FIFO or a device could block or answer forever. The reader checks
        // again on what it opened, in case the file is swapped in between.
        if (!S_ISREG(status.st_mode)) continue;
        std::optional<DuziDecodedSound> decoded = DuziSoundFileReader::read(file);
        if (!decoded) continue;
        level(decoded->samples, event);
        return std::make_shared<const DuziSoundSamples>(std::move(decoded->samples));
    }
    return nullptr;
}

void DuziUserSounds::level(DuziSoundSamples& samples, DuziSoundEvent event)
{
    float peak = 0;
    for (const float sample : samples) peak = std::max(peak, std::fabs(sample));
    const double target = event == DuziSoundEvent::hover ? 0.3 : 0.55;
    const double level = target / std::max(static_cast<double>(peak), 0.0001);
    const std::size_t count = samples.size();
    const std::size_t fade = count > 1767 ? 441 : count / 4; // 10 ms, or a quarter of a short sound
    for (std::size_t i = 0; i < count; ++i) {
        const double out = i + fade > count ? static_cast<double>(count - i) / static_cast<double>(fade) : 1.0;
        samples[i] = static_cast<float>(samples[i] * level * out);
    }
}

} // namespace vorn
