// Writes the corpus of small sound files that the sound-file fuzz entry runs over in every build:
// well-formed WAV, AIFF and CAF files of several sample formats, rates and channel counts, and
// damaged copies of them (cut short at every header boundary, fields overwritten with extremes).
// usage: make_sound_corpus FOLDER

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Shape {
    const char* name;
    int format;
    int rate;
    int channels;
    sf_count_t frames;
};

bool writeSound(const fs::path& path, const Shape& shape)
{
    SF_INFO info{};
    info.samplerate = shape.rate;
    info.channels = shape.channels;
    info.format = shape.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    std::vector<float> frames(static_cast<std::size_t>(shape.frames * shape.channels));
    for (std::size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<float>(0.7 * std::sin(0.05 * double(i)));
    sf_writef_float(file, frames.data(), shape.frames);
    sf_close(file);
    return true;
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sound_corpus FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    const Shape shapes[] = {
        {"mono16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 300},
        {"stereo48k.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 2, 480},
        {"u8-8k.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 1, 100},
        {"eight.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 22050, 8, 50},
        {"nine.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 9, 20},
        {"low-rate.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 100, 1, 40},
        {"high-rate.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 384000, 1, 400},
        {"empty.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 0},
        {"mono.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 1, 300},
        {"double.aiff", SF_FORMAT_AIFF | SF_FORMAT_DOUBLE, 32000, 2, 200},
        {"mono.caf", SF_FORMAT_CAF | SF_FORMAT_FLOAT, 44100, 1, 200},
        {"ulaw.wav", SF_FORMAT_WAV | SF_FORMAT_ULAW, 8000, 1, 160},
    };
    int count = 0;
    for (const Shape& shape : shapes) {
        const fs::path path = folder / shape.name;
        if (!writeSound(path, shape)) continue;
        ++count;
        const std::string whole = readAll(path);
        // Cut short inside and just after the header, and halfway through the data.
        for (const std::size_t cut : {std::size_t{4}, std::size_t{12}, std::size_t{36}, std::size_t{44}, whole.size() / 2})
            if (cut < whole.size()) {
                writeBytes(folder / (std::string(shape.name) + ".cut" + std::to_string(cut)), whole.substr(0, cut));
                ++count;
            }
        // Header fields overwritten with extremes: sizes, channel counts, rates.
        for (const std::size_t at : {std::size_t{4}, std::size_t{22}, std::size_t{24}, std::size_t{28}, std::size_t{40}})
            for (const char fill : {'\x00', '\xff', '\x7f'}) {
                if (at + 4 > whole.size()) continue;
                std::string damaged = whole;
                damaged.replace(at, 4, std::string(4, fill));
                writeBytes(folder / (std::string(shape.name) + ".at" + std::to_string(at) + "-"
                                     + std::to_string(static_cast<unsigned char>(fill))),
                           damaged);
                ++count;
            }
    }
    writeBytes(folder / "not-a-sound", "RIFF\x10\x00\x00\x00WAVEfmt nonsense");
    writeBytes(folder / "nothing", "");
    std::printf("wrote %d files to %s\n", count + 2, folder.c_str());
    return count > 0 ? 0 : 1;
}
