#pragma once
// One running program per user: the first start listens on a local socket in the user's runtime
// folder; a later start connects, asks the running one to reopen (it opens its settings window) and
// ends. The socket is readable and writable by its owner only.

#include <QObject>

#include <functional>
#include <string>

class QLocalServer;

namespace vorn {

class DuziSingleInstance final : public QObject {
    Q_OBJECT
public:
    // $XDG_RUNTIME_DIR/vorn.socket, or vorn-<uid>.socket in the temporary folder without one.
    static std::string standardPath();

    explicit DuziSingleInstance(std::string path, QObject* parent = nullptr);

    // True when another instance answered and was asked to reopen: this one should end.
    bool handOverToRunning(int timeoutMs = 1000);
    // Starts listening; `onReopen` runs on the main thread for every later start. False (with a
    // reason) when the socket could not be made; the program then runs without the hand-over.
    bool listen(std::function<void()> onReopen);
    const std::string& failure() const { return failure_; }

private:
    std::string path_;
    std::string failure_;
    QLocalServer* server_ = nullptr;
    std::function<void()> onReopen_;
};

} // namespace vorn
