#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a call on the main thread. The signal handler only writes the
// signal number into a pipe (async-signal-safe); a socket notifier on the Qt event loop reads it and
// calls the handler, where quitting can be done properly (save, unregister, clean-quit line).

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace vorn {

class DuziQuitSignals final : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; only one instance may exist. `onSignal` gets the signal number.
    explicit DuziQuitSignals(std::function<void(int)> onSignal, QObject* parent = nullptr);
    ~DuziQuitSignals() override;

    bool isInstalled() const { return notifier_ != nullptr; }

private:
    void readSignals();

    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace vorn
