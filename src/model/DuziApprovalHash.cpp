#include "model/DuziApprovalHash.h"

#include "base/Sha256.h"
#include "model/DuziRunSpec.h"
#include "model/DuziText.h"

namespace vorn {

namespace {

template <class Parts>
std::string hashOfParts(const Parts& parts)
{
    std::string joined;
    bool first = true;
    for (const auto& part : parts) {
        if (!first) joined += '|';
        first = false;
        joined += std::to_string(std::string_view(part).size());
        joined += ':';
        joined += std::string_view(part);
    }
    return sha256Hex(joined);
}

} // namespace

std::string approvalHash(const std::vector<std::string>& parts) { return hashOfParts(parts); }

std::string approvalHash(std::initializer_list<std::string_view> parts) { return hashOfParts(parts); }

std::string runApprovalHash(const DuziRunSpec& run)
{
    return approvalHash({"vorn.run.v1", duziCaseName(run.engine), duzi_text::trimmed(run.text, true),
                         duziCaseName(run.context), duziCaseName(run.show)});
}

} // namespace vorn
