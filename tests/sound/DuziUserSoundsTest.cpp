// The user's own sound files: which file wins, what is refused, conversion, levelling and fades.
// Fixtures are written by the test with libsndfile into a folder of its own.

#include <gtest/gtest.h>

#include "sound/DuziSoundFileReader.h"
#include "sound/DuziUserSounds.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace vorn {
namespace {

namespace fs = std::filesystem;

class UserSounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vorn-user-sounds-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    // Writes `frames` frames whose every channel holds `value` (frame index scaled by `slope` added).
    fs::path write(const std::string& design, const std::string& file, int format, int rate, int channels,
                   sf_count_t frames, float value, float slope = 0)
    {
        const fs::path path = root / design / file;
        fs::create_directories(path.parent_path());
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(out, nullptr) << sf_strerror(nullptr);
        if (!out) return path;
        std::vector<float> block(static_cast<std::size_t>(channels) * 4096);
        for (sf_count_t done = 0; done < frames;) {
            const sf_count_t count = std::min<sf_count_t>(4096, frames - done);
            for (sf_count_t i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    block[static_cast<std::size_t>(i * channels + c)] = value + slope * float(done + i);
            sf_writef_float(out, block.data(), count);
            done += count;
        }
        sf_close(out);
        return path;
    }
    static constexpr int wav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    static constexpr int aiff = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    static constexpr int caf = SF_FORMAT_CAF | SF_FORMAT_FLOAT;

    DuziSoundBuffer sound(DuziSoundEvent event, DuziThemeKind design) const
    {
        return DuziUserSounds(root).userSound(event, design);
    }

    fs::path root;
};

TEST(DuziSoundFileReader, ConvertedCapacityBounds)
{
    struct Case {
        std::int64_t frames;
        int rate;
        std::optional<std::size_t> capacity;
    };
    const Case cases[] = {
        {48000, 48000, 45124},      {1, 44100, 1025},         {264599, 44100, 265623},
        {0, 44100, std::nullopt},   {264600, 44100, std::nullopt}, {-5, 44100, std::nullopt},
        {100, 0, std::nullopt},     {100, 384000, 1035},      {100, 384001, std::nullopt},
        {97391, 1, 4294944124u},    {97392, 1, std::nullopt}, // the converted length must fit 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(DuziSoundFileReader::convertedCapacity(c.frames, c.rate), c.capacity) << c.frames << " @ " << c.rate;
}

TEST_F(UserSounds, AStereoFileAt48kHzBecomesMonoAt44100)
{
    // Left 0.6, right 0.2: averaged to 0.4.
    const fs::path path = root / "stereo.wav";
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = wav;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    std::vector<float> frames(96000);
    for (std::size_t i = 0; i < frames.size(); i += 2) frames[i] = 0.6f, frames[i + 1] = 0.2f;
    sf_writef_float(out, frames.data(), 48000);
    sf_close(out);

    const std::optional<DuziDecodedSound> decoded = DuziSoundFileReader::read(path);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->capacity, 45124u);
    EXPECT_NEAR(static_cast<double>(decoded->samples.size()), 44100, 2);
    EXPECT_NEAR(decoded->samples[22050], 0.4f, 1e-3);
}

TEST_F(UserSounds, WavBeatsLaterExtensionsAndBadFilesFallThrough)
{
    write("chrome", "select.wav", wav, 44100, 1, 2000, 0.1f);
    write("chrome", "select.caf", caf, 44100, 1, 3000, 0.1f);
    ASSERT_TRUE(sound(DuziSoundEvent::select, DuziThemeKind::chrome));
    EXPECT_EQ(sound(DuziSoundEvent::select, DuziThemeKind::chrome)->size(), 2000u);

    // Empty, one frame too long, or not a sound at all: each is skipped for the AIFF beside it.
    for (const auto& bad : {std::function<void()>([&] { write("dial", "fan.wav", wav, 44100, 1, 0, 0.1f); }),
                            std::function<void()>([&] { write("dial", "fan.wav", wav, 44100, 1, 264600, 0.1f); }),
                            std::function<void()>([&] { std::ofstream(root / "dial" / "fan.wav") << "RIFF nonsense"; }),
                            std::function<void()>([&] { write("dial", "fan.wav", wav, 44100, 9, 100, 0.1f); })}) {
        fs::remove_all(root / "dial");
        bad();
        write("dial", "fan.aif", aiff, 44100, 1, 1234, 0.1f);
        const DuziSoundBuffer found = sound(DuziSoundEvent::fan, DuziThemeKind::dial);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->size(), 1234u);
    }
    EXPECT_FALSE(sound(DuziSoundEvent::open, DuziThemeKind::dial)); // no file: the synthesiser's turn
    EXPECT_FALSE(DuziUserSounds({}).userSound(DuziSoundEvent::fan, DuziThemeKind::dial));
}

TEST_F(UserSounds, AFifoIsSkippedWithoutWaiting)
{
    fs::create_directories(root / "halo");
    ASSERT_EQ(::mkfifo((root / "halo" / "open.wav").c_str(), 0600), 0);
    write("halo", "open.aiff", aiff, 44100, 1, 500, 0.2f);
    const DuziSoundBuffer found = sound(DuziSoundEvent::open, DuziThemeKind::halo);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size(), 500u);
}

TEST_F(UserSounds, SolarisFallsBackToOriginalButNotTheReverse)
{
    write("original", "back.wav", wav, 44100, 1, 800, 0.3f);
    EXPECT_TRUE(sound(DuziSoundEvent::back, DuziThemeKind::solaris));
    write("solaris", "close.wav", wav, 44100, 1, 800, 0.3f);
    EXPECT_FALSE(sound(DuziSoundEvent::close, DuziThemeKind::original));
    // solaris's own file comes first.
    write("solaris", "back.wav", wav, 44100, 1, 900, 0.3f);
    EXPECT_EQ(sound(DuziSoundEvent::back, DuziThemeKind::solaris)->size(), 900u);
}

TEST_F(UserSounds, FilesAreLevelledAndFadedOut)
{
    struct Case {
        DuziSoundEvent event;
        sf_count_t frames;
        float value;
        float peak;
        std::size_t fade;
    };
    const Case cases[] = {
        {DuziSoundEvent::select, 1000, 0.2f, 0.55f, 250}, {DuziSoundEvent::select, 1767, 0.2f, 0.55f, 441},
        {DuziSoundEvent::hover, 5000, -0.8f, 0.3f, 441},  {DuziSoundEvent::error, 3, 0.5f, 0.55f, 0},
        {DuziSoundEvent::open, 2000, 0.0f, 0.0f, 441}, // silence stays silent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        fs::remove_all(root / "ceramic");
        write("ceramic", std::string(name(c.event)) + ".wav", wav, 44100, 1, c.frames, c.value);
        const DuziSoundBuffer found = sound(c.event, DuziThemeKind::ceramic);
        ASSERT_TRUE(found);
        const DuziSoundSamples& x = *found;
        ASSERT_EQ(x.size(), static_cast<std::size_t>(c.frames));
        const float sign = c.value < 0 ? -1.0f : 1.0f;
        EXPECT_NEAR(x[0], sign * c.peak, 1e-4); // no fade-in
        const std::size_t n = x.size();
        if (c.fade > 0) {
            EXPECT_NEAR(x[n - c.fade], sign * c.peak, 1e-4);              // the fade starts after this one
            EXPECT_NEAR(x[n - c.fade + 1], sign * c.peak * float(c.fade - 1) / float(c.fade), 1e-4);
            EXPECT_NEAR(x[n - 1], sign * c.peak / float(c.fade), 1e-4);
        } else {
            EXPECT_NEAR(x[n - 1], sign * c.peak, 1e-4);
        }
    }
}

TEST_F(UserSounds, StandardFolderFollowsXdgDataHome)
{
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string keep = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(DuziUserSounds::standardFolder(), fs::path("/data/home/vorn/Sounds"));
    ::setenv("XDG_DATA_HOME", "relative", 1); // not absolute: ignored, as the XDG rules say
    ::setenv("HOME", ::getenv("HOME") ? ::getenv("HOME") : "/root", 1);
    EXPECT_EQ(DuziUserSounds::standardFolder(), fs::path(::getenv("HOME")) / ".local/share/vorn/Sounds");
    if (saved) ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace vorn
