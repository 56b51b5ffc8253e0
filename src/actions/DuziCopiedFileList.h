#pragma once
// The paths a file manager puts on the clipboard when it copies files: a "text/uri-list" (one URI a
// line, CRLF or LF, "#" lines are comments) or GNOME's "x-special/gnome-copied-files" ("copy" or
// "cut" on the first line, then one URI a line). The clipboard is any program's data, so the text is
// bounded and every URI checked: only local files count (file:///path or file://localhost/path);
// others (trash:, sftp:, another host) are left out; a broken escape or a NUL refuses the whole list.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::DuziActionEngine {

inline constexpr std::string_view uriListTarget = "text/uri-list";
inline constexpr std::string_view gnomeCopiedFilesTarget = "x-special/gnome-copied-files";

inline constexpr std::size_t largestCopiedList = 8 * 1024 * 1024;
inline constexpr std::size_t mostCopiedFiles = 10000;
inline constexpr std::size_t longestCopiedPath = 4096;

// The local path of a URI; none when it names no local file. `invalid` is set for a URI that is
// broken rather than elsewhere (a bad escape, an encoded NUL, a path that is too long).
std::optional<std::string> localPathOfUri(std::string_view uri, bool& invalid);

// The local paths of a copied list of the given clipboard target, in order; none when the text is
// not such a list or breaks a bound.
std::optional<std::vector<std::string>> copiedFiles(std::string_view target, std::string_view text);

} // namespace vorn::DuziActionEngine
