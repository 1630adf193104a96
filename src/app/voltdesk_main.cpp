// Voltdesk: the monitor. One copy runs at a time; the windows are made in their fixed order and
// live until the main window closes, which ends the program.

#include <QApplication>

#include "ui/common/application_icon.h"
#include "ui/common/startup_warm_up.h"
#include "ui/common/window_title_server.h"
#include "ui/link/com_port_form.h"
#include "ui/monitor/data_folders.h"
#include "ui/monitor/main_window.h"

int main(int argc, char* argv[]) {
    volt::StartupWarmUp warmUp;
    QApplication app(argc, argv);
    volt::SetApplicationIdentity();
    const auto warmedUp = warmUp.ContinueWithApplication();
    // Another copy answers on the title's socket: this one ends without a word.
    volt::WindowTitleServer instance;
    if (!instance.Publish(QString::fromLatin1(volt::kMainWindowTitle), {})) {
        return 0;
    }
    volt::Tmf mf(volt::ApplicationDirectory());
    volt::TComPortF link(mf.Decoder(), mf.Tracker(), mf.RxLedCountdown());
    mf.AttachLink(link);
    mf.show();
    return QApplication::exec();
}
