// Fuzz entry for menu cache files, which anything on disk may have written. Besides "no crash, no
// sanitizer report", it checks that a file that reads as a cache keeps the bounds a cache promises and
// that such a snapshot, written again, reads again to the same snapshot.

#include "apprings/menus/DuziMenuCache.h"
#include "base/Json.h"
#include "model/json/DuziMenuSnapshotJson.h"

#include <cstdint>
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
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto snapshot = vorn::DuziMenuCache::decode(text);
    if (!snapshot) return 0;
    promise(snapshot->items.size() <= 4000, "at most 4000 items");
    for (const auto& item : snapshot->items) promise(item.descriptor.path.size() <= 12, "paths of at most 12 titles");
    const auto written = vorn::dumpJson(vorn::toJson(*snapshot));
    promise(written.has_value(), "a decoded snapshot can be written");
    const auto again = vorn::DuziMenuCache::decode(*written);
    promise(again && *again == *snapshot, "a written snapshot reads back the same");
    return 0;
}
