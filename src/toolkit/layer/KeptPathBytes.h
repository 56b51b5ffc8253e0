#pragma once
// What a path kept in a memo costs: its input and its elements (a shared list may be counted by two
// memos; the bound errs on the side of holding less).

#include "toolkit/layer/Path.h"

#include <cstddef>

namespace vorn {

template <typename Input>
std::size_t keptPathBytes(const Input&, const Path& path)
{
    return sizeof(Input) + sizeof(Path) + path.elements().size() * sizeof(PathElement);
}

} // namespace vorn
