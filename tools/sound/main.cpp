// vorn-sound DESIGN EVENT VARIANT FILE.wav: writes one synthesised ring sound (mono, 32-bit float,
// 44100 Hz) so that it can be listened to.

#include "sound/DuziSoundSynthesis.h"

#include <sndfile.h>

#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: vorn-sound DESIGN EVENT VARIANT FILE.wav\n"
                         "  DESIGN  original chrome obsidian ceramic halo console dial solaris\n"
                         "  EVENT   open hover select close fan back error\n"
                         "  VARIANT 0, 1 or 2\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace vorn;
    if (argc != 5) return usage();
    const auto design = duziCaseNamed<DuziThemeKind>(argv[1]);
    const auto event = duziCaseNamed<DuziSoundEvent>(argv[2]);
    int variant = -1;
    const std::string_view variantText = argv[3];
    const auto parsed = std::from_chars(variantText.data(), variantText.data() + variantText.size(), variant);
    if (!design) return std::fprintf(stderr, "vorn-sound: no design named \"%s\"\n", argv[1]), usage();
    if (!event) return std::fprintf(stderr, "vorn-sound: no sound event named \"%s\"\n", argv[2]), usage();
    if (parsed.ec != std::errc() || parsed.ptr != variantText.data() + variantText.size() || variant < 0 || variant > 2)
        return std::fprintf(stderr, "vorn-sound: the variant must be 0, 1 or 2, not \"%s\"\n", argv[3]), usage();

    const DuziSoundSamples samples = duziSynthesise(*event, *design, variant);
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(argv[4], SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "vorn-sound: cannot write %s: %s\n", argv[4], sf_strerror(nullptr));
        return 1;
    }
    const sf_count_t written = sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    if (written != static_cast<sf_count_t>(samples.size())) {
        std::fprintf(stderr, "vorn-sound: %s was not written whole\n", argv[4]);
        return 1;
    }
    std::printf("%s: %zu samples (%.3f s) of %s\n", argv[4], samples.size(), samples.size() / 44100.0,
                duziSoundKey(*design, *event, variant).c_str());
    return 0;
}
