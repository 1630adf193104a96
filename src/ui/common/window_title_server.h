#pragma once
// A window's title published on a local socket, so that another copy of the program can find
// the window by its title: a second start asks the running copy to come forward ("show") and
// ends. A request is one line, "show" or "close"; the window does it, then the server hangs up,
// which tells the asker it is done.

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

namespace volt {

inline constexpr char kCloseRequest[] = "close\n";
inline constexpr char kShowRequest[] = "show\n";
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

// Sends `request` to this user's window published under `title` and waits (a few seconds at
// most) until it has done it. False when no such window answers.
bool AskWindow(const QString& title, const char* request);

class WindowTitleServer final : public QObject {
  public:
    explicit WindowTitleServer(QObject* parent = nullptr);
    ~WindowTitleServer() override;
    WindowTitleServer(const WindowTitleServer&) = delete;
    WindowTitleServer& operator=(const WindowTitleServer&) = delete;

    // Starts answering for `title`; `closeWindow` runs when a close request arrives, `showWindow`
    // when a show request does. False only when a window of the same title and of the same user
    // answers already; where there is no private folder for the socket nothing is published,
    // and that is no reason not to start.
    bool Publish(const QString& title, std::function<void()> closeWindow,
                 std::function<void()> showWindow = {});

  private:
    void OnNewConnection();

    QLocalServer server_;
    std::function<void()> closeWindow_;
    std::function<void()> showWindow_;
};

}  // namespace volt
