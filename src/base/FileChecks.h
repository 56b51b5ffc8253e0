#pragma once
// Questions about the file system that model code asks while it builds something (is there an app at
// this path?). Behind an interface so that tests can answer for paths that only exist on other
// systems, and so that the model never reaches for the disk on its own.

#include <string>

namespace vorn {

class FileChecks {
public:
    virtual ~FileChecks() = default;

    // True when something (file, folder or bundle) exists at the path; false for an empty path and
    // for any path the system cannot look at.
    virtual bool exists(const std::string& path) const = 0;
};

} // namespace vorn
