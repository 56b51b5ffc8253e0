// Last words of a dying process: one line written straight to the log file from a fatal-signal
// handler or from the handler for an uncaught exception. Process-wide by nature (a process has one
// set of signal handlers), so this is a small set of free functions around one descriptor.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

// The fixed text for a fatal signal, with its leading and trailing line feed. Signals outside the
// table get the SIGTRAP text.
std::string_view fatalSignalText(int signal);

// The descriptor the handlers write to; -1 (the start value) keeps them silent. Reading it is a
// lock-free atomic load, so the signal handler may do it.
void setCrashDescriptor(int descriptor);
int crashDescriptor();

// Points `target` (an open descriptor) at the file `freshlyOpened` refers to, atomically, so a
// handler that fires meanwhile writes to one file or the other, never to a closed descriptor.
// Closes `freshlyOpened`. Returns false when the target could not be replaced.
bool renewDescriptor(int target, int freshlyOpened);

// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGABRT, SIGFPE and SIGTRAP, in that order.
// The handler writes the fixed text with one write(2) to crashDescriptor(), restores the default
// action and raises the signal again. Also gives the calling thread an alternate signal stack, so
// a stack overflow still gets its line.
void installFatalSignalHandlers();

// Installs a std::terminate handler that writes "UNCAUGHT EXCEPTION <name>: <reason>" with up to
// 40 indented stack lines at level "fatal" to crashDescriptor(), then hands over to the previous
// terminate handler (which aborts). `home` is shown as "~" in that line.
void installUncaughtExceptionHandler(std::string home);

// The message of the uncaught-exception line for the exception in flight (name and reason),
// without the stack. Exposed for tests.
std::string describeCurrentException();

} // namespace vorn
