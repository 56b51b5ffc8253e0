#pragma once
// Hashing of the model's value types: every field of a record goes into one running value, lists
// with their count first, so that equal values hash equally and differing lists rarely collide.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace vorn {

inline void duziHashMix(std::size_t& seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

template <class T>
void duziHashAdd(std::size_t& seed, const T& value)
{
    duziHashMix(seed, std::hash<T>{}(value));
}

// An absent optional hashes apart from every present value.
template <class T>
void duziHashAdd(std::size_t& seed, const std::optional<T>& value)
{
    duziHashMix(seed, value.has_value() ? 1 : 0);
    if (value) duziHashAdd(seed, *value);
}

template <class T>
void duziHashAdd(std::size_t& seed, const std::vector<T>& values)
{
    duziHashMix(seed, values.size());
    for (const auto& value : values) duziHashAdd(seed, value);
}

template <class... Fields>
std::size_t duziHashOf(const Fields&... fields)
{
    std::size_t seed = 0;
    (duziHashAdd(seed, fields), ...);
    return seed;
}

} // namespace vorn
