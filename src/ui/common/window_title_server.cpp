#include "ui/common/window_title_server.h"

#include <unistd.h>

#include <QFile>
#include <QLocalSocket>
#include <utility>

#include "common/private_folder.h"
#include "common/window_server_name.h"

namespace volt {

QString WindowServerNameFor(const QString& title) {
    const QByteArray utf8 = title.toUtf8();
    const QString name = QString::fromStdString(
        WindowServerName({utf8.constData(), static_cast<std::size_t>(utf8.size())},
                         static_cast<std::uint32_t>(::getuid())));
    const std::optional<std::string> folder = PrivateSocketFolder(
        qgetenv("XDG_RUNTIME_DIR").toStdString(), qgetenv("TMPDIR").toStdString(),
        static_cast<std::uint32_t>(::getuid()));
    if (!folder) {
        return {};
    }
    return QFile::decodeName(QByteArray::fromStdString(*folder)) + QLatin1Char('/') + name;
}

bool PeerIsCurrentUser(qintptr socketDescriptor) {
    const std::optional<std::uint32_t> peer = PeerUserId(static_cast<int>(socketDescriptor));
    return peer && *peer == static_cast<std::uint32_t>(::getuid());
}

bool AskWindow(const QString& title, const char* request) {
    const QString name = WindowServerNameFor(title);
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    if (!PeerIsCurrentUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    socket.write(request);
    socket.waitForBytesWritten(kConnectTimeoutMs);
    // The window hangs up once it has done what was asked.
    if (socket.state() == QLocalSocket::ConnectedState) {
        socket.waitForDisconnected(kCloseTimeoutMs);
    }
    socket.abort();
    return true;
}

WindowTitleServer::WindowTitleServer(QObject* parent) : QObject(parent) {
    // No socket options: with them Qt binds elsewhere and renames the socket over the name,
    // which would take the name from a window that is still open.
    connect(&server_, &QLocalServer::newConnection, this, &WindowTitleServer::OnNewConnection);
}

WindowTitleServer::~WindowTitleServer() {
    server_.close();
}

bool WindowTitleServer::Publish(const QString& title, std::function<void()> closeWindow,
                                std::function<void()> showWindow) {
    closeWindow_ = std::move(closeWindow);
    showWindow_ = std::move(showWindow);
    const QString name = WindowServerNameFor(title);
    if (name.isEmpty())
        return true;
    if (server_.listen(name))
        return true;
    // The name is taken: by a live window (then it stays its own), or by the socket file of a
    // program that died without closing it, which only a failed connect tells apart. A server of
    // another user's is no window of ours: its socket, in the user's own folder, goes.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(kConnectTimeoutMs)) {
        const bool ours = PeerIsCurrentUser(probe.socketDescriptor());
        probe.abort();
        if (ours)
            return false;
    }
    QLocalServer::removeServer(name);
    // A name that cannot be listened on (a folder path too long for a socket) publishes
    // nothing; that is no other copy.
    static_cast<void>(server_.listen(name));
    return true;
}

void WindowTitleServer::OnNewConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxRequestBytes)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(kMaxRequestBytes);
            if (line == kCloseRequest && closeWindow_) {
                closeWindow_();
                // Closed: nobody else is to find this window any more.
                server_.close();
            } else if (line == kShowRequest && showWindow_) {
                showWindow_();
            }
            socket->disconnectFromServer();
        });
    }
}

}  // namespace volt
