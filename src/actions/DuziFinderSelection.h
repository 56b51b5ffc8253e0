#pragma once
// The run context of a run that uses the file manager's selection: asking the file manager, parsing
// its answer and choosing the folder the run works in, with the sentences that report a failed ask.
//
// On Linux no file manager tells other programs what is selected, so the program's source answers
// `unavailable` and the run reports that it could not ask. The reply format is the one a selection
// helper prints: every selected path followed by U+001F, one U+001E, then the front window's folder.

#include "actions/DuziRunContext.h"
#include "base/Scheduler.h"

#include <functional>
#include <memory>
#include <optional>

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

namespace DuziActionEngine {

// The outcome of asking the file manager.
struct FinderRead {
    enum class Kind { context, denied, unavailable };
    Kind kind = Kind::unavailable;
    DuziRunContext context; // `files` and `folder` filled for `context`; clipboard fields empty

    static FinderRead answered(DuziRunContext read) { return {Kind::context, std::move(read)}; }
    static FinderRead denied() { return {Kind::denied, {}}; }
    static FinderRead unavailable() { return {Kind::unavailable, {}}; }
    friend bool operator==(const FinderRead&, const FinderRead&) = default;
};

// The sentences a run reports when the selection cannot be used; the first two start with the
// brand name.
std::string finderDeniedText();
std::string finderUnavailableText();
inline constexpr std::string_view finderEmptyText = "Select an item or open a folder in the file manager first.";
inline constexpr std::string_view finderNotInFrontText = "Open the ring over the file manager to use its selection.";
inline constexpr std::string_view finderInputOffText =
    "This command uses the file manager selection, but \u201cUse the file manager selection\u201d is off for this button.";

// The selection and folder from a reply; `clipboard` empty and `providesClipboard` false.
DuziRunContext parseFinderReply(std::string_view reply);

// The outcome of a selection helper that ended with `exitStatus` and printed `output` and `error`:
// status 0 is an answer; otherwise an error text holding "-1743" (not allowed to ask) is a refusal and
// anything else leaves the file manager unavailable.
FinderRead finderReadFromReply(int exitStatus, std::string_view output, std::string_view error);

// The folder a run works in: with no files the window's folder; with one file that file when it is
// a folder, else its parent; with several the first file's parent.
std::string contextFolder(const std::vector<std::string>& files, std::string_view windowFolder);

// The path without its last component: "/a/b" gives "/a", "/a" gives "/".
std::string parentPath(std::string_view path);

// The sentence the run reports for an outcome, or none when the run can go on.
std::optional<std::string> finderReadRefusal(const FinderRead& read);

} // namespace DuziActionEngine

// Where a run's selection comes from. `read` blocks while it asks, so it is called away from the
// main thread.
class DuziFileSelectionSource {
public:
    virtual ~DuziFileSelectionSource() = default;
    virtual DuziActionEngine::FinderRead read() = 0;
};

// The program's source on Linux: the selection cannot be read.
class DuziUnavailableSelectionSource final : public DuziFileSelectionSource {
public:
    DuziActionEngine::FinderRead read() override { return DuziActionEngine::FinderRead::unavailable(); }
};

namespace DuziActionEngine {

// Asks the source on a thread of its own (it blocks while it asks) and hands the outcome to the
// completion on `main`. Each run asks afresh; nothing is cached.
void readFinderSelection(std::shared_ptr<DuziFileSelectionSource> source, Scheduler& main,
                         std::function<void(const FinderRead&)> completion);

} // namespace DuziActionEngine
} // namespace vorn
