#pragma once
// One running program per user: the first start listens on a local socket in the user's runtime
// folder; a later start connects, asks the running one to reopen (it opens its settings window) and
// ends. Nobody else can stand in for the running program or wear it down:
// - the socket lives in a folder only the user can enter ($XDG_RUNTIME_DIR, else a folder of the
//   user's own in the temporary folder, made with mode 0700 and checked), and each side checks the
//   other's user id (SO_PEERCRED) before it believes a word;
// - a file or folder that is not a socket at the socket's name is left alone, said in the log, and
//   the next name is used ("vorn-2.socket", ...), the same by both sides;
// - idle connections are capped and dropped after a short time; a failed accept never closes the
//   listener, and a socket file that disappears is made again, with a log line.

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSocketNotifier;
class QFileSystemWatcher;
class QLocalSocket;

namespace vorn {

class DuziSingleInstance final : public QObject {
    Q_OBJECT
public:
    static constexpr int maxIdleConnections = 8;
    static constexpr int idleTimeoutMs = 2000;
    static constexpr int alternateNames = 8; // "vorn.socket", then "vorn-2.socket" ... "vorn-8.socket"

    // $XDG_RUNTIME_DIR/vorn.socket when that folder is the user's own and private; otherwise
    // vorn.socket in a private folder of the user's under the temporary folder (see privateFolder).
    // `why` (when given) says why the runtime folder was passed over.
    static std::string standardPath(std::string* why = nullptr);
    // "<base>/vorn-<uid>" made with mode 0700, or an existing one that is a real folder of this user
    // (its mode set to 0700 when it was looser); when that name is taken by anything else, the next of
    // "vorn-<uid>-2" ... is used. None when no name can be used; `why` says what was in the way.
    static std::optional<std::string> privateFolder(const std::string& base, std::string* why = nullptr);

    explicit DuziSingleInstance(std::string path, QObject* parent = nullptr);
    ~DuziSingleInstance() override;

    // Where the log's lines go (single-instance events in words); none: nowhere.
    void setLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

    // True when another instance of this user answered and was asked to reopen: this one should end.
    bool handOverToRunning(int timeoutMs = 1000);
    // Starts listening; `onReopen` runs on the main thread for every later start. False (with a
    // reason) when the socket could not be made; the program then runs without the hand-over.
    bool listen(std::function<void()> onReopen);
    const std::string& failure() const { return failure_; }
    // The socket's path in use (after listen or a hand-over attempt).
    const std::string& socketPath() const { return chosen_; }

private:
    // The first of the socket's names that is free or holds a socket of this user; the others are
    // said in the log once.
    std::string choosePath();
    bool bindAndListen();
    void closeListener();
    void acceptPending();
    void adopt(int fd);
    void forget(QLocalSocket* socket);
    void checkSocketFile();
    void log(const std::string& line) const;

    std::string path_;
    std::string chosen_;
    std::string failure_;
    std::function<void()> onReopen_;
    std::function<void(const std::string&)> log_;
    int listener_ = -1;
    int spare_ = -1; // held so one descriptor is free when the process runs out, to turn a caller away
    unsigned long long inode_ = 0;
    QSocketNotifier* notifier_ = nullptr;
    QFileSystemWatcher* watcher_ = nullptr;
    std::vector<QLocalSocket*> connections_; // oldest first
    bool accepting_ = true;
    std::vector<std::string> toldInTheWay_;
};

} // namespace vorn
