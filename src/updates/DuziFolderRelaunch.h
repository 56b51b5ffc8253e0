// Starting the new build of a folder install in place of this process, with a way back. The update
// has already swapped the trees (the old one lies in a staging folder beside the install); before
// this process becomes the new program, a small watcher process is left behind, holding one end of a
// pipe whose other end the new program inherits. The new program, once started, writes "ok" to it
// and removes the old tree. Should the new program end before that (it could not start, or crashed
// while starting), the watcher sees the pipe close unconfirmed, swaps the old tree back and starts
// the old program with the same arguments; the old program then removes the staging folder, which
// holds the failed new tree by then, as the new one would have removed the old tree.
#pragma once

#include "updates/DuziUpdateInstaller.h"

#include <filesystem>

namespace vorn {

class DuziFolderRelaunch {
public:
    static constexpr const char* confirmVariable = "VORN_UPDATE_CONFIRM_FD";
    static constexpr const char* replacedVariable = "VORN_UPDATE_REPLACED";

    // Becomes the program at `program` (inside `installRoot`) with `argv`; returns only when that
    // failed, after the watcher has been told, which then puts the old tree back and starts it.
    static void execWithWayBack(const std::filesystem::path& program, const std::filesystem::path& installRoot,
                                const DuziReplacedTree& replaced, char* const* argv);

    // In the program once it has started: confirms to the watcher and removes the tree an update left
    // beside the install (the old one after an update, the failed new one after a way back). Does
    // nothing in a program that was not started by an update. `installRoot` is the running install.
    static void confirmStarted(const std::filesystem::path& installRoot);
};

} // namespace vorn
