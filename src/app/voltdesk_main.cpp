// Voltdesk: the monitor. One copy runs at a time: a second start brings the first one forward.
// The windows are made in their fixed order and live until the main window closes, which ends
// the program. SIGTERM, SIGINT and SIGHUP end it the same way: the live runs are filed and their
// journals removed as the main window goes, without the question a close asks when the disk
// refuses them. Runs that could be written nowhere end the program with status 1, each named on
// the standard error.

#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <cstdlib>

#include "ui/common/application_icon.h"
#include "ui/common/startup_warm_up.h"
#include "ui/common/termination_signals.h"
#include "ui/common/window_title_server.h"
#include "ui/link/com_port_form.h"
#include "ui/monitor/data_folders.h"
#include "ui/monitor/main_window.h"
#include "ui/monitor/voltdesk_application.h"

int main(int argc, char* argv[]) {
    volt::StartupWarmUp warmUp;
    volt::VoltdeskApplication app(argc, argv);
    volt::SetApplicationIdentity();
    const auto warmedUp = warmUp.ContinueWithApplication();
    volt::Tmf* mainWindow = nullptr;
    // Every window closes as its close box would close it, the main window among them; the
    // queued quit also ends a dialog's loop and a start that has not shown its window yet.
    const volt::TerminationSignals endRequests([&mainWindow](int) {
        if (mainWindow != nullptr) {
            mainWindow->EndWithoutAsking();
        }
        QApplication::closeAllWindows();
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    // Another copy answers on the title's socket: it is asked to come forward, and this one ends.
    QPointer<volt::Tmf> running;
    volt::WindowTitleServer instance;
    const QString title = QString::fromLatin1(volt::kMainWindowTitle);
    if (!instance.Publish(title, {}, [&running] {
            if (running != nullptr) {
                running->BringToFront();
            }
        })) {
        static_cast<void>(volt::AskWindow(title, volt::kShowRequest));
        return 0;
    }
    volt::Tmf mf(volt::ApplicationDirectory());
    running = &mf;
    volt::TComPortF link(mf.Decoder(), mf.LinkLostTarget(), mf.RxLedCountdown());
    mf.AttachLink(link);
    mainWindow = &mf;
    mf.show();
    const int status = QApplication::exec();
    mainWindow = nullptr;
    return status != 0 ? status : (mf.RunsLetGo() ? EXIT_FAILURE : EXIT_SUCCESS);
}
