/*
 * Lets the running program answer a later start of the same user over a Unix socket. A start calls
 * handOverToRunning first and listen only when that returns false, because listen removes a socket
 * of this user found at the chosen name. Both pick the name with choosePath, so they meet at the
 * same one. Accepted connections are checked for their user, held in a bounded list and dropped
 * after one message, a hang-up or a time-out. A watch on the folder leads to a new bind when the
 * socket file is gone.
 */
#include "app/qt/DuziSingleInstance.h"

#include <QFileSystemWatcher>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vorn {

namespace {

// The newline marks the message as complete; the reader waits for it.
constexpr char kReopen[] = "reopen\n";
constexpr qint64 kMaxMessageBytes = 64; // a caller on the socket cannot make us buffer much
constexpr int kRetryAfterFailureMs = 100;
constexpr char kSocketName[] = "vorn";

// What lies at a path, in words for the log.
std::string describe(const struct stat& info)
{
    const std::string owner = info.st_uid == ::getuid() ? "" : " of another user (uid " + std::to_string(info.st_uid) + ")";
    if (S_ISREG(info.st_mode)) return "a regular file" + owner;
    if (S_ISDIR(info.st_mode)) return "a folder" + owner;
    if (S_ISLNK(info.st_mode)) return "a symbolic link" + owner;
    if (S_ISSOCK(info.st_mode)) return "a socket" + owner;
    if (S_ISFIFO(info.st_mode)) return "a named pipe" + owner;
    return "a device file" + owner;
}

bool isPrivateFolderOfUser(const struct stat& info)
{
    // One permission bit for group or others is enough to fail: 0700 passes, 0750 does not.
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// The user id at the other end of a connected local socket; none when the system does not say.
std::optional<uid_t> peerUser(int fd)
{
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    // The kernel supplies these credentials, so the other end cannot choose what they say.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return std::nullopt;
    return credentials.uid;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    // For "/vorn.socket" the slash is at 0, and the minimum length of 1 keeps "/" instead of an
    // empty name.
    return slash == std::string::npos ? "." : path.substr(0, std::max<std::size_t>(slash, 1));
}

// The n-th name of the socket: the path itself, then "<stem>-<n>.socket" beside it.
std::string nameAt(const std::string& path, int n)
{
    // With "/run/x/vorn.socket", n = 1 gives the path unchanged and n = 2 gives
    // "/run/x/vorn-2.socket".
    if (n <= 1) return path;
    const std::filesystem::path p(path);
    return (p.parent_path() / (p.stem().string() + "-" + std::to_string(n) + p.extension().string())).string();
}

} // namespace

// Returns the first folder name that could be made or already belongs to this user. Names held by
// something else are passed over and listed in `why`, which is written only when none of them
// could be used.
std::optional<std::string> DuziSingleInstance::privateFolder(const std::string& base, std::string* why)
{
    const std::string stem = base + "/" + kSocketName + "-" + std::to_string(::getuid());
    std::string reasons;
    for (int n = 1; n <= alternateNames; ++n) {
        const std::string folder = n == 1 ? stem : stem + "-" + std::to_string(n);
        // Making the folder doubles as the test: mkdir fails with EEXIST for whatever holds the
        // name, even a dangling link, so success means the folder is new and ours.
        if (::mkdir(folder.c_str(), 0700) == 0) {
            ::chmod(folder.c_str(), 0700); // whatever the umask took away, nothing is added
            return folder;
        }
        if (errno != EEXIST) {
            reasons += folder + " could not be made (" + std::strerror(errno) + "); ";
            continue;
        }
        struct stat info {};
        // lstat does not follow links, so a symbolic link to a folder counts as a link and is
        // passed over.
        if (::lstat(folder.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode) && info.st_uid == ::getuid()) {
            // Ours, perhaps made looser by hand: only the user may enter it.
            if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
                reasons += folder + " could not be made private (" + std::strerror(errno) + "); ";
                continue;
            }
            return folder;
        }
        reasons += folder + " is " + describe(info) + "; ";
    }
    // Cuts the "; " left after the last reason.
    if (why) *why = reasons.empty() ? reasons : reasons.substr(0, reasons.size() - 2);
    return std::nullopt;
}

// Prefers the runtime folder, if its path is absolute and it is private, and falls back to a
// private folder under the temporary one. An empty result means there is no place for a socket,
// which choosePath and listen accept as such. `why` is written only on the fallback, also when
// that succeeds.
std::string DuziSingleInstance::standardPath(std::string* why)
{
    const std::string file = std::string(kSocketName) + ".socket";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string reasons;
    if (runtime && *runtime == '/') {
        struct stat info {};
        if (::stat(runtime, &info) == 0 && isPrivateFolderOfUser(info)) return (std::filesystem::path(runtime) / file).string();
        reasons = std::string("XDG_RUNTIME_DIR (") + runtime + ") is not a private folder of this user; ";
    }
    std::string folderWhy;
    const auto folder = privateFolder(std::filesystem::temp_directory_path().string(), &folderWhy);
    if (why) *why = reasons + folderWhy;
    return folder ? *folder + "/" + file : std::string();
}

DuziSingleInstance::DuziSingleInstance(std::string path, QObject* parent) : QObject(parent), path_(std::move(path)) {}

DuziSingleInstance::~DuziSingleInstance()
{
    closeListener();
    if (spare_ >= 0) ::close(spare_);
}

void DuziSingleInstance::log(const std::string& line) const
{
    if (log_) log_("single instance: " + line);
}

// Picks the first name that is free or holds a socket of this user. With a regular file at
// "vorn.socket" the answer is "vorn-2.socket". Empty when there is no path or every name is taken.
std::string DuziSingleInstance::choosePath()
{
    if (path_.empty()) return {};
    for (int n = 1; n <= alternateNames; ++n) {
        const std::string name = nameAt(path_, n);
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0) return name; // free
        if (S_ISSOCK(info.st_mode) && info.st_uid == ::getuid()) return name;
        // Each name is reported once, however often the choice is made again, until listen clears
        // the list.
        if (std::find(toldInTheWay_.begin(), toldInTheWay_.end(), name) == toldInTheWay_.end()) {
            toldInTheWay_.push_back(name);
            log(name + " is " + describe(info) + ", not " + "this program's socket; it is left alone and "
                + nameAt(path_, n + 1) + " is tried instead");
        }
    }
    return {};
}

bool DuziSingleInstance::handOverToRunning(int timeoutMs)
{
    chosen_ = choosePath();
    struct stat info {};
    // choosePath also returns free names, so the file is looked at again: only an existing socket
    // can have a listener.
    if (chosen_.empty() || ::lstat(chosen_.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(chosen_));
    // A socket file left without a listener refuses the connection, and the start goes on to
    // listen.
    if (!socket.waitForConnected(timeoutMs)) return false;
    const auto peer = peerUser(static_cast<int>(socket.socketDescriptor()));
    if (!peer || *peer != ::getuid()) {
        log("the listener at " + chosen_ + " belongs to " + (peer ? "user " + std::to_string(*peer) : "an unknown user")
            + ", not to this user; it is not taken for the running program");
        socket.abort();
        return false;
    }
    // The time-out applies to the connect and to both waits below separately, so 500 can hold the
    // start for about 1.5 seconds.
    socket.write(kReopen);
    socket.flush();
    socket.waitForBytesWritten(timeoutMs);
    // Wait for the running one to read it and hang up, so the message is not lost when we exit.
    socket.waitForDisconnected(timeoutMs);
    return true;
}

bool DuziSingleInstance::listen(std::function<void()> onReopen)
{
    onReopen_ = std::move(onReopen);
    // Held in reserve for acceptPending, which gives it up when descriptors run out.
    if (spare_ < 0) spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    toldInTheWay_.clear(); // the log may not have been there when the hand-over looked
    chosen_ = choosePath();
    if (chosen_.empty()) {
        failure_ = path_.empty() ? "there is no private folder for the socket"
                                 : "every name for the socket beside " + path_ + " is taken by something else";
        return false;
    }
    if (!bindAndListen()) return false;
    // The folder is watched (no cost at rest) so a socket file someone removes is made again.
    watcher_ = new QFileSystemWatcher(this);
    // The signal comes for other changes in the folder too, including our own bind, so
    // checkSocketFile must first find out whether the socket is affected.
    watcher_->addPath(QString::fromStdString(folderOf(chosen_)));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { checkSocketFile(); });
    return true;
}

bool DuziSingleInstance::bindAndListen()
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit as well: with the 108 bytes Linux gives sun_path, the longest
    // path is 107.
    if (chosen_.size() >= sizeof address.sun_path) {
        failure_ = "the socket's path " + chosen_ + " is longer than the system allows";
        return false;
    }
    std::memcpy(address.sun_path, chosen_.c_str(), chosen_.size() + 1);
    // Non-blocking, because acceptPending accepts until the queue is empty and would otherwise
    // hang the main thread on the last call.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        failure_ = std::string("no socket could be made: ") + std::strerror(errno);
        return false;
    }
    // A socket of this user that nobody answered on (handOverToRunning came first) was left by a run
    // that ended without cleaning up.
    struct stat info {};
    // bind fails while a file exists at the path, even one nobody listens on. Type and owner are
    // tested again right before the removal, so nothing else is unlinked.
    if (::lstat(chosen_.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid()) ::unlink(chosen_.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        failure_ = chosen_ + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    ::chmod(chosen_.c_str(), 0600);
    // Lets checkSocketFile tell this socket from a later one under the same name.
    inode_ = ::lstat(chosen_.c_str(), &info) == 0 ? info.st_ino : 0;
    listener_ = fd;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { acceptPending(); });
    return true;
}

void DuziSingleInstance::closeListener()
{
    // The notifier is silenced before the descriptor closes, so the event loop does not keep
    // watching a number that may be reused.
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
}

void DuziSingleInstance::acceptPending()
{
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            adopt(fd);
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        // These concern a single attempt; the next caller may be fine.
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if ((errno == EMFILE || errno == ENFILE) && spare_ >= 0) {
            // Out of descriptors: the spare one lets the caller in just to turn it away, so it does
            // not wait in the queue and wake us again and again.
            ::close(spare_);
            const int turned = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (turned >= 0) ::close(turned);
            // If this fails, spare_ is negative and the next shortage takes the path with the
            // pause below.
            spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (turned < 0) return; // nobody was waiting after all
            // Logged once per shortage: adopt sets the flag again with the next connection that
            // gets in.
            if (accepting_) log("the program is out of file descriptors; a start was turned away, the listener stays");
            accepting_ = false;
            continue;
        }
        // Any other failure: the listener stays; it is asked again a moment later rather than at once.
        log(std::string("a connection could not be accepted (") + std::strerror(errno) + "); the listener stays");
        if (notifier_) {
            notifier_->setEnabled(false);
            // The notifier is the timer's context, so a closeListener in the meantime cancels the
            // retry along with it.
            QTimer::singleShot(kRetryAfterFailureMs, notifier_, [notifier = notifier_] { notifier->setEnabled(true); });
        }
        return;
    }
}

// Takes over the descriptor: each path either closes it or hands it to a QLocalSocket.
void DuziSingleInstance::adopt(int fd)
{
    accepting_ = true;
    const auto peer = peerUser(fd);
    if (!peer || *peer != ::getuid()) {
        log("a connection from " + (peer ? "user " + std::to_string(*peer) : std::string("an unknown user")) + " was refused");
        ::close(fd);
        return;
    }
    // The oldest idle connection makes room: a real start, which talks at once, is never kept out.
    if (static_cast<int>(connections_.size()) >= maxIdleConnections) {
        QLocalSocket* oldest = connections_.front();
        // Forgotten first, so the disconnected signal that abort raises no longer reaches this
        // object.
        forget(oldest);
        oldest->abort();
    }
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(fd, QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        ::close(fd);
        socket->deleteLater();
        return;
    }
    connections_.push_back(socket);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { forget(socket); });
    // Limits how long a silent caller holds a place; the timer goes with the socket.
    QTimer::singleShot(idleTimeoutMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // A partial line waits for more, but 64 bytes without a newline are read anyway, match
        // nothing and end the connection.
        if (!socket->canReadLine() && socket->bytesAvailable() < kMaxMessageBytes) return;
        const QByteArray line = socket->readLine(kMaxMessageBytes);
        // Hanging up before the callback frees the waiting start at once, whatever the callback
        // takes; the line is already copied.
        socket->disconnectFromServer();
        if (line == kReopen && onReopen_) onReopen_();
    });
}

void DuziSingleInstance::forget(QLocalSocket* socket)
{
    // A second call for the same socket finds nothing and returns, so it is deleted once.
    const auto found = std::find(connections_.begin(), connections_.end(), socket);
    if (found == connections_.end()) return;
    connections_.erase(found);
    socket->disconnect(this);
    // Deferred, because this can run inside one of the socket's own signals.
    socket->deleteLater();
}

void DuziSingleInstance::checkSocketFile()
{
    if (listener_ < 0) return;
    struct stat info {};
    if (::lstat(chosen_.c_str(), &info) == 0) {
        if (S_ISSOCK(info.st_mode) && info.st_ino == inode_) return; // still ours
        if (S_ISSOCK(info.st_mode)) {
            log(chosen_ + " now holds another socket; it is left alone");
            // Remembering the new inode keeps later folder changes from logging the same socket
            // again.
            inode_ = info.st_ino;
            return;
        }
    }
    const std::string lost = chosen_;
    closeListener();
    // The name may differ from the lost one if something else now sits there. The alternates lie
    // in the same folder, so the existing watch still covers the new file.
    chosen_ = choosePath();
    if (!chosen_.empty() && bindAndListen())
        log("the socket " + lost + " was removed; it was made again" + (chosen_ == lost ? "" : " as " + chosen_));
    else
        log("the socket " + lost + " was removed and could not be made again (" + failure_
            + "); a second start will run beside this one");
}

} // namespace vorn
