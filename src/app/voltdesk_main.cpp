// Voltdesk: the monitor. One copy runs at a time; the windows are made in their fixed order and
// live until the main window closes, which ends the program. SIGTERM, SIGINT and SIGHUP end it
// the same way: the live runs are filed and their journals removed as the main window goes.

#include <QApplication>
#include <QMetaObject>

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
    // Every window closes as its close box would close it, the main window among them; the
    // queued quit also ends a dialog's loop and a start that has not shown its window yet.
    const volt::TerminationSignals endRequests([](int) {
        QApplication::closeAllWindows();
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    // Another copy answers on the title's socket: this one ends without a word.
    volt::WindowTitleServer instance;
    if (!instance.Publish(QString::fromLatin1(volt::kMainWindowTitle), {})) {
        return 0;
    }
    volt::Tmf mf(volt::ApplicationDirectory());
    volt::TComPortF link(mf.Decoder(), mf.LinkLostTarget(), mf.RxLedCountdown());
    mf.AttachLink(link);
    mf.show();
    return QApplication::exec();
}
