#include "app/qt/DuziSingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace vorn {

namespace {
constexpr char kReopen[] = "reopen\n";
constexpr qint64 kMaxMessageBytes = 64; // a stranger on the socket cannot make us buffer much
} // namespace

std::string DuziSingleInstance::standardPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') return (std::filesystem::path(runtime) / "vorn.socket").string();
    return (std::filesystem::temp_directory_path() / ("vorn-" + std::to_string(::getuid()) + ".socket")).string();
}

DuziSingleInstance::DuziSingleInstance(std::string path, QObject* parent) : QObject(parent), path_(std::move(path)) {}

bool DuziSingleInstance::handOverToRunning(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path_));
    if (!socket.waitForConnected(timeoutMs)) return false;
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
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = QString::fromStdString(path_);
    if (!server_->listen(name)) {
        // Nobody answered on it (handOverToRunning failed), so it is left over from a run that ended
        // without cleaning up.
        QLocalServer::removeServer(name);
        if (!server_->listen(name)) {
            failure_ = server_->errorString().toStdString();
            return false;
        }
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine() && socket->bytesAvailable() < kMaxMessageBytes) return;
                const QByteArray line = socket->readLine(kMaxMessageBytes);
                socket->disconnectFromServer();
                if (line == kReopen && onReopen_) onReopen_();
            });
        }
    });
    return true;
}

} // namespace vorn
