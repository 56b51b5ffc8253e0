// Fuzz entry for the icon-mark file reader, whose input is whatever lies in the cache folder. Besides
// "no crash, no sanitizer report", it checks what the reader promises: a mark it accepts has two
// 256 × 256 planes, a quality below 3 and a luma within 0…1, and writing it again reads back the same.
//
// Built as a libFuzzer target with clang (-fsanitize=fuzzer); otherwise as a plain program that runs
// the files and folders named on its command line through the same entry.

#include "duzi/view/DuziIconMarkFile.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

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
    using vorn::DuziIconMarkFile;
    const auto mark = DuziIconMarkFile::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!mark) return 0;
    promise(mark->mark.width == DuziIconMarkFile::side && mark->mark.isValid(), "a whole mark plane");
    promise(mark->colour.width == DuziIconMarkFile::side && mark->colour.isValid(), "a whole colour plane");
    promise(mark->quality < 3, "a known quality");
    promise(mark->luma >= 0 && mark->luma <= 1, "a luma within 0…1");
    const auto again = DuziIconMarkFile::encode(*mark);
    promise(again.has_value(), "an accepted mark can be written");
    promise(DuziIconMarkFile::decode(*again) == mark, "and reads back the same");
    return 0;
}
