#pragma once
// The digest under which a run or an open target is approved on this machine. Each part is written
// as its UTF-8 byte count in decimal, ":" and the part, the pieces are joined with "|", and the
// SHA-256 of the joined text is given in lower-case hexadecimal. The byte counts keep two different
// lists of parts from ever joining to the same text ("a|b" + "c" against "a" + "b|c").

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

std::string approvalHash(const std::vector<std::string>& parts);
std::string approvalHash(std::initializer_list<std::string_view> parts);

// The digest of a run slot's run: "vorn.run.v1", the engine's name, the text trimmed of white space
// and line breaks, the context's name and the show's name.
struct DuziRunSpec;
std::string runApprovalHash(const DuziRunSpec& run);

} // namespace vorn
