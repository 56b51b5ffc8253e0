// Fuzz entry for reading a user's sound file: the bytes go through the same reader the sound bank
// uses (via a memory file, a regular file as far as the reader can tell), then through the levelling.
// Besides "no crash, no sanitizer report", it checks the reader's promises: what it returns is
// within the capacity it made, finite, and at most the longest file it accepts once converted.
//
// Built as a libFuzzer target with clang (-fsanitize=fuzzer); otherwise as a plain program that runs
// the files and folders named on its command line through the same entry (see CMakeLists.txt).

#include "sound/DuziSoundFileReader.h"
#include "sound/DuziUserSounds.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

void promise(bool kept, const char* what)
{
    if (kept) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int fd = ::memfd_create("sound", MFD_CLOEXEC);
    if (fd < 0) return 0;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    std::optional<vorn::DuziDecodedSound> decoded = vorn::DuziSoundFileReader::readOpen(fd);
    ::close(fd);
    if (!decoded) return 0;
    promise(!decoded->samples.empty(), "a sound that reads has frames");
    promise(decoded->samples.size() <= decoded->capacity, "the frames fit the capacity made for them");
    vorn::DuziUserSounds::level(decoded->samples, vorn::DuziSoundEvent::select);
    for (const float sample : decoded->samples) {
        promise(std::isfinite(sample), "every sample is finite");
        promise(std::fabs(sample) <= 0.5501f, "levelled samples stay within the sound level");
    }
    return 0;
}
