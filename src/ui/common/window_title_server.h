#pragma once
// A window's title published on a local socket, so that another copy of the program can find
// the window by its title: a second monitor ends when it finds one; a newer launcher asks the
// older one to close. The request is the line "close"; the window closes, then the server hangs
// up, which tells the asker it is done.

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

namespace volt {

inline constexpr char kCloseRequest[] = "close\n";
inline constexpr qsizetype kMaxRequestBytes = 64;  // anything longer is not ours
inline constexpr int kConnectTimeoutMs = 1000;     // to reach an older window's socket
inline constexpr int kCloseTimeoutMs = 5000;       // for it to close and hang up

// The socket for a title, for the current user: a path in a folder no other user can write
// (common/private_folder.h), never the shared temporary folder where another local user could
// take the predictable name first. Empty when there is no such folder: then no window is found
// by its title and none is published.
[[nodiscard]] QString WindowServerNameFor(const QString& title);

// Whether the server at the other end of a connected socket runs as the current user: a window
// of another user's (a socket put in the user's folder) is not one of ours.
[[nodiscard]] bool PeerIsCurrentUser(qintptr socketDescriptor);

class WindowTitleServer final : public QObject {
  public:
    explicit WindowTitleServer(QObject* parent = nullptr);
    ~WindowTitleServer() override;
    WindowTitleServer(const WindowTitleServer&) = delete;
    WindowTitleServer& operator=(const WindowTitleServer&) = delete;

    // Starts answering for `title`; `closeWindow` runs when a close request arrives. False only
    // when a window of the same title and of the same user answers already; where there is no
    // private folder for the socket nothing is published, and that is no reason not to start.
    bool Publish(const QString& title, std::function<void()> closeWindow);

  private:
    void OnNewConnection();

    QLocalServer server_;
    std::function<void()> closeWindow_;
};

}  // namespace volt
