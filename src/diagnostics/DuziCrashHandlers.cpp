/*
 * Writes a last line to one shared descriptor when the process dies, along two paths. The signal
 * path looks up a text fixed at compile time, writes it and lets the default action end the
 * process; the terminate path describes the exception, adds the stack and passes control on.
 * Neither writes until setCrashDescriptor has been given a descriptor, and renewDescriptor changes
 * the file behind that number so the stored value can stay the same. With both installed, an abort
 * that ends the terminate path raises SIGABRT and adds the signal line as well.
 */
#include "diagnostics/DuziCrashHandlers.h"

#include "diagnostics/DuziLogFormat.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <memory>
#include <typeinfo>
#include <unistd.h>

namespace vorn {

namespace {

std::atomic<int> currentCrashDescriptor{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free load");

struct FatalText {
    int signal;
    std::string_view text;
};

// Adjacent literals are joined by the compiler, which leaves the signal handler nothing to format
// or allocate.
#define VORN_FATAL(name, sentence) "\n[fatal] " name ": " sentence " Vorn is going down.\n"

constexpr std::string_view trapText = VORN_FATAL(
    "SIGTRAP", "runtime trap (a failed precondition, a forced unwrap of an absent value or an index "
               "out of range).");

// Looked up by the platform's own signal numbers; the names are what the lines carry.
constexpr FatalText fatalTexts[] = {
    {SIGILL, VORN_FATAL("SIGILL", "illegal instruction.")},
    {SIGTRAP, trapText},
    {SIGABRT, VORN_FATAL("SIGABRT", "aborted (an assertion or a runtime check failed).")},
    {SIGFPE, VORN_FATAL("SIGFPE", "arithmetic fault.")},
    {SIGBUS, VORN_FATAL("SIGBUS", "bad memory access.")},
    {SIGSEGV, VORN_FATAL("SIGSEGV", "invalid memory access.")},
};

#undef VORN_FATAL

constexpr int handledSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGABRT, SIGFPE, SIGTRAP};

extern "C" void fatalSignalHandler(int signal)
{
    // Async-signal-safe only: a table lookup, one write, signal, raise.
    const std::string_view text = fatalSignalText(signal);
    const int descriptor = currentCrashDescriptor.load(std::memory_order_relaxed);
    if (descriptor >= 0) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        (void)written;
    }
    // The signal is blocked while its own handler runs, so the raised one stays pending until this
    // returns. It then meets the default action, and the parent process sees a death by the
    // original signal.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

alignas(16) char alternateStack[64 * 1024];

void giveThreadAnAlternateStack()
{
    // With no new stack passed, the call only reports the current setting. A stack already in
    // place is left alone, since its owner may rely on it.
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE))
        return; // one is set already (a sanitizer runtime, or an earlier call)
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
}

std::string exceptionHome;
std::terminate_handler previousTerminateHandler = nullptr;

// Turns a mangled type name into a readable one, such as St13runtime_error into
// std::runtime_error, and gives the name back unchanged when that fails. The demangler allocates
// its result with malloc, hence std::free as the deleter.
std::string demangled(const char* name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

std::string stackLines()
{
    constexpr int maximumFrames = 40;
    void* frames[maximumFrames];
    const int count = backtrace(frames, maximumFrames);
    std::string out;
    if (count <= 0)
        return out;
    // The pointers and the strings they point to share one malloc block, so a single free releases
    // everything and the separate strings must not be freed.
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
    if (!symbols)
        return out;
    for (int i = 0; i < count; ++i)
        out.append("\n    ").append(symbols.get()[i]);
    return out;
}

[[noreturn]] void uncaughtExceptionHandler()
{
    // This runs as ordinary code and not inside a signal handler, so it may allocate and format.
    const std::string message = "UNCAUGHT EXCEPTION " + describeCurrentException() + stackLines();
    const int descriptor = currentCrashDescriptor.load(std::memory_order_relaxed);
    if (descriptor >= 0) {
        const std::string line = formatFatalLine(std::chrono::system_clock::now(), "fatal",
                                                 message, exceptionHome);
        const ssize_t written = ::write(descriptor, line.data(), line.size());
        (void)written;
    }
    // A terminate handler must not return. If the earlier one does so anyway, or there was none,
    // the abort below still ends the process.
    if (previousTerminateHandler)
        previousTerminateHandler();
    std::abort();
}

} // namespace

std::string_view fatalSignalText(int signal)
{
    for (const FatalText& entry : fatalTexts)
        if (entry.signal == signal)
            return entry.text;
    return trapText;
}

void setCrashDescriptor(int descriptor)
{
    currentCrashDescriptor.store(descriptor, std::memory_order_relaxed);
}

int crashDescriptor()
{
    return currentCrashDescriptor.load(std::memory_order_relaxed);
}

bool renewDescriptor(int target, int freshlyOpened)
{
    // The new descriptor is closed on failure too, so the caller has given it up whatever the
    // result.
    if (target < 0 || freshlyOpened < 0) {
        if (freshlyOpened >= 0)
            ::close(freshlyOpened);
        return false;
    }
    // A duplicate does not inherit the close-on-exec flag, so it is set again here; without it,
    // programs started later would hold the log file open.
    const bool replaced = ::dup3(freshlyOpened, target, O_CLOEXEC) == target;
    ::close(freshlyOpened);
    return replaced;
}

void installFatalSignalHandlers()
{
    giveThreadAnAlternateStack();
    for (int signal : handledSignals) {
        struct sigaction action{};
        action.sa_handler = fatalSignalHandler;
        sigemptyset(&action.sa_mask);
        // Without this flag the handler would run on the thread's normal stack, which has no room
        // left after an overflow.
        action.sa_flags = SA_ONSTACK;
        sigaction(signal, &action, nullptr);
    }
}

void installUncaughtExceptionHandler(std::string home)
{
    exceptionHome = std::move(home);
    const std::terminate_handler previous = std::set_terminate(uncaughtExceptionHandler);
    // A second call gets this same handler back as the previous one. Storing it would make the
    // handler call itself without end, so the one saved earlier is kept.
    if (previous != uncaughtExceptionHandler)
        previousTerminateHandler = previous;
}

std::string describeCurrentException()
{
    std::string name;
    std::string reason;
    // Rethrowing lets the catch clauses sort an exception of unknown type. One derived from
    // std::exception supplies its own reason; something like throw 42 has only a type and comes
    // out as "int: no reason".
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            name = demangled(typeid(error).name());
            reason = error.what() ? error.what() : "";
        } catch (...) {
            const std::type_info* type = abi::__cxa_current_exception_type();
            name = type ? demangled(type->name()) : "unknown exception";
        }
    } else {
        name = "std::terminate without an exception";
    }
    if (reason.empty())
        reason = "no reason";
    return name + ": " + reason;
}

} // namespace vorn
