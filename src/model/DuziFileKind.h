#pragma once
// Recognising a chosen file by kind, so that a file of the wrong kind gets a precise sentence in both
// imports (a whole setup and a single app ring). DuziFileImport is a namespace of stateless
// operations; the app-ring import itself is in apprings/DuziFileImport.h.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct DuziFileKind {
    enum class Case { appDuzi, setup, bareConfiguration, otherJSON, jsonNotObject, cutOff, notJSON, empty };
    Case kind = Case::empty;
    std::vector<std::string> keys; // otherJSON: the top-level keys, ascending, at most 8

    friend bool operator==(const DuziFileKind&, const DuziFileKind&) = default;
};

namespace DuziFileImport {

using FileKind = DuziFileKind;

FileKind sniffFile(std::string_view bytes);

// The sentence for a file of the wrong kind, or none when the kind is expected (a setup or a bare
// configuration when a setup is expected, an app-ring file otherwise).
std::optional<std::string> sniffMessage(const FileKind& kind, bool setupExpected);

} // namespace DuziFileImport
} // namespace vorn
