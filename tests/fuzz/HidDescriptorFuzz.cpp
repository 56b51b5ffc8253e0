// Fuzz entry for the HID report descriptor reader and the mouse inventory built on it. Besides
// "no crash, no sanitizer report", it checks what the reader promises: input it refuses gives a
// reason, and what it reads stays within its bounds and inside the reports it declares.
//
// Built as a libFuzzer target with clang (-fsanitize=fuzzer); otherwise as a plain program that runs
// the files and folders named on its command line through the same entry (see CMakeLists.txt).

#include "input/DuziMice.h"
#include "platform/HidReportDescriptor.h"
#include "platform/fake/FakeHidDeviceList.h"

#include <cstdio>
#include <cstdlib>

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
    using vorn::HidReportDescriptor;
    const auto read = HidReportDescriptor::read({data, size});
    promise(read.summary.has_value() || !read.error.empty(), "a refusal says why");
    if (read.summary) {
        promise(size <= HidReportDescriptor::maxBytes, "long input is refused");
        promise(read.summary->inputs.size() <= HidReportDescriptor::maxElements, "elements are bounded");
        for (const auto& e : read.summary->inputs)
            promise((e.bitOffset + e.bitSize + 7) / 8 <= read.summary->maxInputReportSize, "fields lie inside a report");
    }
    vorn::FakeHidDeviceList list;
    list.attached.push_back({"Fuzz", "", 1133, 1, "usb-1", false, {data, data + size}});
    list.attached.push_back({"Fuzz", "", 1133, 1, "usb-2", false, {data, data + size}});
    for (const auto& inventory : vorn::DuziMice::pointingDevices(list)) (void)inventory.summary();
    for (const auto& mouse : vorn::DuziMice::connected(list)) (void)mouse.summary();
    return 0;
}
