#pragma once
// Why opening a slot's target needs the user's word first, and the texts of that question.
//
// A target is trimmed of white space and line breaks once (`DuziOpenTarget`), and everything that
// follows uses that one value: the approval key is built from the trimmed text, the concern is
// judged on the path it resolves to (symbolic links followed, "." and ".." removed), and the runner
// opens that same resolved path, so what was judged is what opens.
//
// On Linux an app is its desktop entry (".desktop"); the trusted app folders are the system's and the
// user's applications folders, flatpak's and snap's exports included.

#include "model/DuziAction.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct DuziOpenConcern {
    enum class Kind { link, program, app };
    Kind kind = Kind::program;
    std::string payload; // the lower-cased scheme of a link, else the resolved path

    friend bool operator==(const DuziOpenConcern&, const DuziOpenConcern&) = default;
};

// A slot's target, prepared once for the concern, the approval and the opening.
struct DuziOpenTarget {
    DuziActionKind kind = DuziActionKind::empty;
    std::string trimmed;  // the stored target without white space or line breaks at either end
    std::string resolved; // files and apps: the path resolved; links: the URL to open (empty when none)

    friend bool operator==(const DuziOpenTarget&, const DuziOpenTarget&) = default;
};

struct DuziConfirmationText {
    std::string title;
    std::string message;
    std::string detail; // shown whole, in a box that scrolls; empty when there is none

    friend bool operator==(const DuziConfirmationText&, const DuziConfirmationText&) = default;
};

// The shared MIME database's type of a file name, judged by its name alone, followed by every type
// it inherits from; empty when the name says nothing. Handed in by the program (Qt's database).
using DuziFileTypes = std::function<std::vector<std::string>(std::string_view fileName)>;

namespace DuziActionEngine {

extern const std::set<std::string, std::less<>> safeLinkSchemes;
// Executables, scripts, desktop entries, installers and packages: a file of one of these types (or
// of a type inheriting one) runs code when opened, also without its executable bit, since a
// handler (a script runner, a package installer, Wine) runs it.
extern const std::set<std::string, std::less<>> programMimeTypes;
bool isProgramType(const std::vector<std::string>& typeAndAncestors);
extern const std::set<std::string, std::less<>> programExtensions;

// The folders whose apps open without a question, for a home folder.
std::vector<std::string> trustedAppFolders(std::string_view home);

// Symbolic links followed (at most 40 steps, as the system allows), "." and ".." removed; a path
// that cannot be followed to the end keeps the part that could, the rest appended as written.
std::string resolvedPath(std::string_view path);

// The URL a link target opens: the trimmed text when it parses as a URL with a scheme, else
// "https://" and the text; none for an empty text or one that is no URL at all.
std::optional<std::string> linkURL(std::string_view target);
// The scheme of a URL text, lower-cased; none when it has none.
std::optional<std::string> urlScheme(std::string_view url);

DuziOpenTarget openTarget(const DuziAction& slot);

std::optional<DuziOpenConcern> openConcern(const DuziOpenTarget& target, const std::vector<std::string>& trustedFolders,
                                           const DuziFileTypes& types = {});
std::optional<DuziOpenConcern> fileConcern(const std::string& trimmedTarget, const std::string& resolved,
                                           const DuziFileTypes& types = {});

// The approval digest of opening this target: "vorn.open.v1", the kind's name, the trimmed target.
std::string openApprovalKey(const DuziOpenTarget& target);

DuziConfirmationText openConfirmation(const DuziOpenConcern& concern);

} // namespace DuziActionEngine
} // namespace vorn
