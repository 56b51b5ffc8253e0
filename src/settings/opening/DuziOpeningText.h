#pragma once
// The sub-tabs' sentences are written with the product's shown name; this puts the brand the
// program runs under in its place.

#include <string>
#include <string_view>

namespace vorn {

std::string branded(std::string_view text);

} // namespace vorn
