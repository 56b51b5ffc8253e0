// Fuzz entry for the update feed reader: any bytes give items or a refusal, never a crash.
#include "updates/DuziAppcast.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parsed = vorn::DuziAppcast::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (const auto* items = std::get_if<std::vector<vorn::DuziAppcastItem>>(&parsed)) (void)vorn::DuziAppcast::newest(*items);
    return 0;
}
