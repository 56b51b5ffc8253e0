#include "sound/DuziSoundFileReader.h"

#include <samplerate.h>
#include <sndfile.h>

#include <cmath>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

class OpenSoundFile {
public:
    explicit OpenSoundFile(int fd) : file_(sf_open_fd(fd, SFM_READ, &info_, SF_FALSE)) {}
    ~OpenSoundFile()
    {
        if (file_) sf_close(file_);
    }
    OpenSoundFile(const OpenSoundFile&) = delete;
    OpenSoundFile& operator=(const OpenSoundFile&) = delete;

    SNDFILE* get() const { return file_; }
    const SF_INFO& info() const { return info_; }

private:
    SF_INFO info_{};
    SNDFILE* file_;
};

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::optional<std::size_t> DuziSoundFileReader::convertedCapacity(std::int64_t frames, int sampleRate)
{
    if (frames < 1 || frames > maximumFrames || sampleRate < 1 || sampleRate > maximumSampleRate) return std::nullopt;
    const std::int64_t converted = frames * 44100 / sampleRate + 1024;
    if (converted > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::size_t>(converted);
}

std::optional<DuziDecodedSound> DuziSoundFileReader::read(const std::filesystem::path& path)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the check below refuses it anyway.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return std::nullopt;
    return readOpen(fd.get());
}

std::optional<DuziDecodedSound> DuziSoundFileReader::readOpen(int fd)
{
    struct stat status{};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    OpenSoundFile file(fd);
    if (!file.get()) return std::nullopt;
    const SF_INFO& info = file.info();
    if (info.channels < 1 || info.channels > maximumChannels) return std::nullopt;
    const std::optional<std::size_t> capacity = convertedCapacity(info.frames, info.samplerate);
    if (!capacity) return std::nullopt;

    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<float> interleaved(static_cast<std::size_t>(info.frames) * channels);
    const sf_count_t read = sf_readf_float(file.get(), interleaved.data(), info.frames);
    if (read < 1) return std::nullopt;

    std::vector<float> mono(static_cast<std::size_t>(read));
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        double sum = 0;
        for (std::size_t channel = 0; channel < channels; ++channel) {
            const float sample = interleaved[frame * channels + channel];
            if (std::isfinite(sample)) sum += sample;
        }
        mono[frame] = static_cast<float>(sum / static_cast<double>(channels));
    }
    interleaved = {};

    DuziDecodedSound decoded{*capacity, {}};
    if (info.samplerate == 44100) {
        decoded.samples = std::move(mono);
    } else {
        decoded.samples.assign(*capacity, 0.0f);
        SRC_DATA data{};
        data.data_in = mono.data();
        data.input_frames = static_cast<long>(mono.size());
        data.data_out = decoded.samples.data();
        data.output_frames = static_cast<long>(decoded.samples.size());
        data.src_ratio = 44100.0 / info.samplerate;
        // Ratios beyond the converter's range (rates below about 173 Hz) fail here and are refused.
        if (src_simple(&data, SRC_SINC_MEDIUM_QUALITY, 1) != 0) return std::nullopt;
        decoded.samples.resize(static_cast<std::size_t>(data.output_frames_gen));
    }
    if (decoded.samples.empty()) return std::nullopt;
    return decoded;
}

} // namespace vorn
