#pragma once
// The run context of a run that uses the file manager's selection: asking the file manager, parsing
// its answer and choosing the folder the run works in, with the sentences that report a failed ask.
//
// Linux file managers tell other programs what is selected only through their Copy: the program's
// source sends it, reads the copied file list back and leaves the clipboard as it was
// (DuziFileManagerCopySource). A helper that prints a reply instead uses this format: every selected
// path followed by U+001F, one U+001E, then the front window's folder.

#include "actions/DuziRunContext.h"
#include "base/Scheduler.h"
#include "platform/SelectionCopy.h"

#include <chrono>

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

// The outcome of a file manager's Copy: its file list, with the folder of the first item; a window that
// copied nothing, or something that is no file list, leaves the file manager unavailable.
FinderRead finderReadFromCopy(const CopiedSelection& copy);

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

// The program's source on Linux: the file manager in front copies its selection, which is read back
// from the clipboard; the clipboard is then put back as it was. Why an ask failed goes to `log`.
class DuziFileManagerCopySource final : public DuziFileSelectionSource {
public:
    // How long the file manager has to answer its Copy key.
    static constexpr std::chrono::milliseconds answerTime{1500};

    explicit DuziFileManagerCopySource(std::shared_ptr<SelectionCopier> copier,
                                       std::function<void(const std::string&)> log = {});
    DuziActionEngine::FinderRead read() override;

private:
    std::shared_ptr<SelectionCopier> copier_;
    std::function<void(const std::string&)> log_;
};

namespace DuziActionEngine {

// Asks the source on a thread of its own (it blocks while it asks) and hands the outcome to the
// completion on `main`. Each run asks afresh; nothing is cached.
void readFinderSelection(std::shared_ptr<DuziFileSelectionSource> source, Scheduler& main,
                         std::function<void(const FinderRead&)> completion);

} // namespace DuziActionEngine
} // namespace vorn
