#pragma once
// Search anchor ids: "row:" and a row's key (its title, or scope "/" title inside a named scope), or
// "sec:" and a section's name. Pages register their rows and cards under these ids; the jump scrolls
// to them and the glow lights them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

std::string searchAnchorId(std::string_view key, bool isSection, std::string_view scope);
inline std::string rowAnchorId(std::string_view key) { return "row:" + std::string(key); }
inline std::string sectionAnchorId(std::string_view section) { return "sec:" + std::string(section); }

// The row title a key aims at: its last "/"-separated part (empty parts dropped); none for a key
// made only of "/" or empty.
std::optional<std::string> jumpTarget(std::string_view key);

// A fine-tune group holding these row titles is aimed at by the key (exact, case-sensitive).
bool fineTuneAimedAt(const std::vector<std::string>& holds, std::string_view key);

} // namespace vorn
