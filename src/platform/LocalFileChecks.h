#pragma once
// FileChecks answered by the local file system.

#include "base/FileChecks.h"

namespace vorn {

class LocalFileChecks final : public FileChecks {
public:
    bool exists(const std::string& path) const override;
};

} // namespace vorn
