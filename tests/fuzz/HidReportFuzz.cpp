// Fuzz entry for decoding a device's reports against its own descriptor, both from outside: the
// first two bytes give the descriptor's length, the descriptor follows, and the rest is what the
// device sends, fed as a stream and also decoded whole. Beyond "no crash, no sanitizer report" it
// checks what the decoder promises: only button-like pages come out, with their field's length.
//
// Built as a libFuzzer target with clang (-fsanitize=fuzzer); otherwise as a plain program that runs
// the corpus named on its command line through the same entry.

#include "platform/HidReportDecoder.h"

#include <cstdio>
#include <cstdlib>

namespace {

void promise(bool kept, const char* what)
{
    if (kept) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

void check(const std::vector<vorn::HidInputValue>& values)
{
    for (const auto& v : values) {
        promise(v.usagePage == 9 || v.usagePage == 12 || (v.usagePage >= 0xFF00 && v.usagePage <= 0xFFFF),
                "only button-like pages leave the decoder");
        promise(v.length >= 1 && v.length <= 32, "a value's length is its field's, at most 256 bits");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const std::size_t length = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
    const auto read = vorn::HidReportDescriptor::read({data + 2, length});
    if (!read.summary) return 0;
    const std::span<const std::uint8_t> reports(data + 2 + length, size - 2 - length);

    vorn::HidReportDecoder stream(*read.summary);
    std::vector<vorn::HidInputValue> values;
    // In two pieces, so a report split across reads is exercised.
    const std::size_t half = reports.size() / 2;
    for (const auto piece : {reports.first(half), reports.subspan(half)})
        stream.feed(piece, [&](std::span<const std::uint8_t> report) {
            promise(report.size() == stream.reportSize(stream.usesReportIDs() ? report[0] : 0), "whole reports only");
            stream.decode(report, values);
        });
    check(values);

    vorn::HidReportDecoder whole(*read.summary);
    values.clear();
    std::string why;
    if (!whole.decode(reports, values, &why)) promise(!why.empty() && values.empty(), "a refusal says why and gives nothing");
    check(values);
    return 0;
}
