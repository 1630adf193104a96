// Start-up probe: builds an empty Qt Widgets window (--empty) or Voltdesk's windows as its main()
// does (--voltdesk), and ends the process the moment the window has been exposed and painted.
// The script times whole processes, so its figure runs from exec to the first shown picture.
// --phases prints the milliseconds since main() at each step on standard error.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ui/common/window_title_server.h"
#include "ui/link/com_port_form.h"
#include "ui/monitor/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

// The main window's size, so both windows fill a backing store of the same size.
constexpr int kWindowWidth = 1023;
constexpr int kWindowHeight = 766;

Clock::time_point gMainEntered;
bool gPhases = false;

void Phase(const char* name) {
    if (gPhases) {
        const double ms =
            std::chrono::duration<double, std::milli>(Clock::now() - gMainEntered).count();
        std::fprintf(stderr, "%-14s %8.2f ms\n", name, ms);
    }
}

// Sees every event of the application; on the first expose of a window it queues the exit, so
// the widget's own handling of that expose (its first painting) runs before the process ends.
class ExposeWatch final : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Expose && watched->isWindowType() &&
            static_cast<QWindow*>(watched)->isExposed()) {
            seen_ = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    Phase("painted");
                    std::fflush(stderr);
                    std::_Exit(0);  // the figure ends here; tearing down is not start-up
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool seen_ = false;
};

int Usage() {
    std::fputs("usage: startup_probe --empty | --label | --voltdesk [--phases]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    gMainEntered = Clock::now();
    bool voltdesk = false;
    bool empty = false;
    bool label = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--voltdesk") == 0) {
            voltdesk = true;
        } else if (std::strcmp(argv[i], "--empty") == 0) {
            empty = true;
        } else if (std::strcmp(argv[i], "--label") == 0) {
            label = true;
        } else if (std::strcmp(argv[i], "--phases") == 0) {
            gPhases = true;
        } else {
            return Usage();
        }
    }
    if (static_cast<int>(voltdesk) + static_cast<int>(empty) + static_cast<int>(label) != 1) {
        return Usage();
    }

    QApplication app(argc, argv);
    Phase("application");
    ExposeWatch watch;
    app.installEventFilter(&watch);

    if (empty || label) {
        QWidget window;
        window.resize(kWindowWidth, kWindowHeight);
        if (label) {
            new QLabel(QStringLiteral("VOLTARIS"), &window);
        }
        window.show();
        Phase("shown");
        return QApplication::exec();
    }

    volt::WindowTitleServer instance;
    if (!instance.Publish(QString::fromLatin1(volt::kMainWindowTitle), {})) {
        std::fputs("startup_probe: another Voltdesk runs in this runtime folder\n", stderr);
        return 3;
    }
    Phase("published");
    volt::Tmf mf(volt::ApplicationDirectory());
    Phase("main window");
    volt::TComPortF link(mf.Decoder(), mf.Tracker(), mf.RxLedCountdown());
    mf.AttachLink(link);
    Phase("link window");
    mf.show();
    Phase("shown");
    return QApplication::exec();
}
