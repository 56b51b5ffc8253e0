#pragma once
// The input of one run: the file manager's selection and folder, and the clipboard when the command
// may read it. A plain value, copied between threads and never shared.

#include "model/DuziHash.h"

#include <string>
#include <vector>

namespace vorn {

struct DuziRunContext {
    std::vector<std::string> files; // selected paths, in the file manager's order, no trailing "/"
    std::string folder;             // the folder the run works in; may be empty
    std::string clipboard;          // the clipboard's text when it was read, else empty
    bool providesClipboard = false; // whether the clipboard was read and is passed to the run

    friend bool operator==(const DuziRunContext&, const DuziRunContext&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziRunContext> {
    std::size_t operator()(const vorn::DuziRunContext& c) const noexcept
    {
        return vorn::duziHashOf(c.files, c.folder, c.clipboard, c.providesClipboard);
    }
};
