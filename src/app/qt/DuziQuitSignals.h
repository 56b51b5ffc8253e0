#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a call on the main thread. The signal handler only writes the
// signal number into a pipe (async-signal-safe); a socket notifier on the Qt event loop reads it and
// calls the handler, where quitting can be done properly (save, unregister, clean-quit line).
//
// A main thread that does not answer must not keep the program (and whatever it holds of the
// desktop) alive: the handler also wakes a thread of its own, which gives the main loop
// `unansweredAfter` seconds to take the signal up, then calls `onUnanswered` on that thread, to let
// the desktop go and end the process. A quit that was taken up and has saved (`quitSaved`) has
// nothing left to lose, so it gets only until `savedQuitEndsBy`; one still saving gets until
// `unfinishedAfter`, so that a slow save completes. The orderly quit stops that countdown when this
// object goes.

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

class QSocketNotifier;

namespace vorn {

class DuziQuitSignals final : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; only one instance may exist. `onSignal` gets the signal number.
    explicit DuziQuitSignals(std::function<void(int)> onSignal, QObject* parent = nullptr);
    ~DuziQuitSignals() override;

    bool isInstalled() const { return notifier_ != nullptr; }

    // Seconds from the first signal: the main loop has this long to take it up; a quit it took up
    // that has saved has until `savedQuitEndsBy` to end, one that has not saved yet until
    // `unfinishedAfter`. A quit signal ends the program within 2 s; the rest is what ending a
    // process of this size takes.
    static constexpr double unansweredAfter = 1.5;
    static constexpr double savedQuitEndsBy = 1.7;
    static constexpr double unfinishedAfter = 10.0;
    // Runs on the countdown's thread with the signal number, and whether the quit had saved, when the
    // orderly quit did not finish in time; it is expected to end the process. Set once, before a
    // signal can come.
    void setOnUnanswered(std::function<void(int signal, bool saved)> onUnanswered);
    // On the main thread, once the quit a signal asked for has saved everything: what is left of it
    // only lets go, and may be cut short.
    void quitSaved();

private:
    void readSignals();
    void countDown();

    std::function<void(int)> onSignal_;
    std::function<void(int, bool)> onUnanswered_;
    QSocketNotifier* notifier_ = nullptr;
    std::thread countdown_;
    std::atomic<bool> answered_{false};
    std::atomic<bool> saved_{false};
};

} // namespace vorn
