/*
 * Works out which files are selected and which folder a run belongs to, and hands the answer over
 * as a FinderRead. It comes either from separated text, through finderReadFromReply and
 * parseFinderReply, or from a clipboard copy, through DuziFileManagerCopySource::read and
 * finderReadFromCopy; both ways settle the folder with contextFolder. readFinderSelection runs a
 * source on its own thread and posts the result to main, and finderReadRefusal turns a read that
 * cannot be used into a sentence for the user.
 */
#include "actions/DuziFinderSelection.h"

#include "actions/DuziCopiedFileList.h"
#include "actions/DuziTextLines.h"
#include "model/DuziBrand.h"

#include <sys/stat.h>

#include <thread>

namespace vorn::DuziActionEngine {

namespace {

constexpr char kUnitSeparator = '\x1F';
constexpr char kRecordSeparator = '\x1E';

// Gives at least one piece, so empty text yields one empty view, which the caller has to skip.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + 1;
    }
}

bool isFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

// The reply holds the selected paths, set apart by the unit separator, then a record separator and
// the window's folder. The paths "/a/b" and "/a/c/" with window "/a" give the files "/a/b" and
// "/a/c" and the folder "/a". Without a record separator the whole reply is the selection.
DuziRunContext parseFinderReply(std::string_view reply)
{
    DuziRunContext context;
    const std::size_t firstRecord = reply.find(kRecordSeparator);
    const std::string_view selection = reply.substr(0, firstRecord);
    std::string_view window = firstRecord == std::string_view::npos ? std::string_view{} : reply.substr(firstRecord + 1);

    for (std::string_view item : split(selection, kUnitSeparator)) {
        if (item.empty()) continue;
        if (item.size() > 1 && item.back() == '/') item.remove_suffix(1);
        context.files.emplace_back(item);
    }
    while (!window.empty() && window.back() == '\n') window.remove_suffix(1);
    if (window.size() > 1 && window.back() == '/') window.remove_suffix(1);
    context.folder = contextFolder(context.files, window);
    return context;
}

FinderRead finderReadFromReply(int exitStatus, std::string_view output, std::string_view error)
{
    if (exitStatus == 0) return FinderRead::answered(parseFinderReply(repairedUtf8(output)));
    if (repairedUtf8(error).find("-1743") != std::string::npos) return FinderRead::denied();
    return FinderRead::unavailable();
}

FinderRead finderReadFromCopy(const CopiedSelection& copy)
{
    if (copy.outcome != CopiedSelection::Outcome::copied) return FinderRead::unavailable();
    auto files = copiedFiles(copy.target, copy.data);
    if (!files) return FinderRead::unavailable();
    DuziRunContext context;
    // The folder is worked out first, because the next line moves the files away.
    context.folder = contextFolder(*files, {});
    context.files = std::move(*files);
    return FinderRead::answered(std::move(context));
}

// "/a/b/" gives "/a", "/a" gives "/", and a bare name gives an empty path.
std::string parentPath(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

// The window's folder counts only when nothing is selected. A single selected folder stands for
// itself; otherwise the first file's parent is used, even if the others lie elsewhere. The folder
// test asks the disk, so it can block.
std::string contextFolder(const std::vector<std::string>& files, std::string_view windowFolder)
{
    if (files.empty()) return std::string(windowFolder);
    if (files.size() == 1 && isFolder(files.front())) return files.front();
    return parentPath(files.front());
}

std::string finderDeniedText()
{
    return DuziBrand::name + " can't read the file manager: allow it in the file manager's settings.";
}

std::string finderUnavailableText() { return DuziBrand::name + " could not ask the file manager what is selected."; }

std::optional<std::string> finderReadRefusal(const FinderRead& read)
{
    switch (read.kind) {
    case FinderRead::Kind::denied:
        return finderDeniedText();
    case FinderRead::Kind::unavailable:
        return finderUnavailableText();
    case FinderRead::Kind::context:
        if (read.context.files.empty() && read.context.folder.empty()) return std::string(finderEmptyText);
        return std::nullopt;
    }
    return std::nullopt;
}

// completion is called through main.post, not on the worker thread. That thread is detached and
// holds main by reference, so main must outlive it, while the shared pointer keeps the source
// alive.
void readFinderSelection(std::shared_ptr<DuziFileSelectionSource> source, Scheduler& main,
                         std::function<void(const FinderRead&)> completion)
{
    const auto ask = [source = std::move(source), &main, completion]() {
        FinderRead read = source ? source->read() : FinderRead::unavailable();
        main.post([completion, read = std::move(read)] {
            if (completion) completion(read);
        });
    };
    try {
        std::thread(ask).detach();
    } catch (...) {
        // When no thread can be started, the caller still gets an answer.
        main.post([completion] {
            if (completion) completion(FinderRead::unavailable());
        });
    }
}

} // namespace vorn::DuziActionEngine

namespace vorn {

DuziFileManagerCopySource::DuziFileManagerCopySource(std::shared_ptr<SelectionCopier> copier,
                                                     std::function<void(const std::string&)> log)
    : copier_(std::move(copier)), log_(std::move(log))
{
}

DuziActionEngine::FinderRead DuziFileManagerCopySource::read()
{
    if (!copier_) return DuziActionEngine::FinderRead::unavailable();
    const CopiedSelection copy = copier_->copySelection(
        {std::string(DuziActionEngine::uriListTarget), std::string(DuziActionEngine::gnomeCopiedFilesTarget)}, answerTime);
    DuziActionEngine::FinderRead read = DuziActionEngine::finderReadFromCopy(copy);
    if (log_) {
        if (!copy.reason.empty()) log_("file manager selection: " + copy.reason);
        // The copy itself succeeded but its text was refused; the log names only the target, not
        // the contents.
        if (copy.outcome == CopiedSelection::Outcome::copied && read.kind != DuziActionEngine::FinderRead::Kind::context)
            log_("file manager selection: the copied " + copy.target + " is no list of files");
    }
    return read;
}

} // namespace vorn
