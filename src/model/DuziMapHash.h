#pragma once
// The hash of a map for the records that hold one (per-design tunings, per-event voices, per-look
// lights): its count, then each key and value in key order, so equal maps hash equally.

#include "model/DuziHash.h"

#include <map>

namespace vorn {

template <class Key, class Value>
std::size_t duziMapHash(const std::map<Key, Value>& entries)
{
    std::size_t seed = 0;
    duziHashMix(seed, entries.size());
    for (const auto& [key, value] : entries) {
        duziHashAdd(seed, key);
        duziHashAdd(seed, value);
    }
    return seed;
}

} // namespace vorn
