// Start-up probe: builds Voltdesk's windows as its main() does and ends the process the moment
// the main window has been exposed and painted (first_paint_exit.h). --phases prints the
// milliseconds since main() at each step on standard error.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "first_paint_exit.h"
#include "ui/common/startup_warm_up.h"
#include "ui/common/window_title_server.h"
#include "ui/link/com_port_form.h"
#include "ui/monitor/data_folders.h"
#include "ui/monitor/main_window.h"

int main(int argc, char* argv[]) {
    volt::bench::StartupPhases phases;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--phases") == 0) {
            phases.Enable();
        } else {
            std::fputs("usage: startup_probe [--phases]\n", stderr);
            return 2;
        }
    }

    // As Voltdesk's main() does; VOLTARIS_NO_WARM_UP leaves it out, to measure what it gains.
    const bool warm = std::getenv("VOLTARIS_NO_WARM_UP") == nullptr;
    std::optional<volt::StartupWarmUp> warmUp;
    if (warm) {
        warmUp.emplace();
    }
    QApplication app(argc, argv);
    std::optional<volt::StartupWarmUp::WithApplication> warmedUp;
    if (warm) {
        warmedUp.emplace(warmUp->ContinueWithApplication());
    }
    phases.Mark("application");
    volt::bench::FirstPaintExit exit(phases);
    app.installEventFilter(&exit);

    volt::WindowTitleServer instance;
    if (!instance.Publish(QString::fromLatin1(volt::kMainWindowTitle), {})) {
        std::fputs("startup_probe: another Voltdesk runs in this runtime folder\n", stderr);
        return 3;
    }
    phases.Mark("published");
    volt::Tmf mf(volt::ApplicationDirectory());
    phases.Mark("main window");
    volt::TComPortF link(mf.Decoder(), mf.LinkLostTarget(), mf.RxLedCountdown());
    mf.AttachLink(link);
    phases.Mark("link window");
    mf.show();
    volt::bench::PrintMoment("shown");
    phases.Mark("shown");
    return QApplication::exec();
}
