#include "ui/common/startup_warm_up.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontDatabase>
#include <QImageReader>
#include <QStringList>

#ifdef VOLT_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace volt {

StartupWarmUp::StartupWarmUp() {
#ifdef VOLT_HAVE_FONTCONFIG
    // fontconfig installs the configuration it loaded only if none is installed yet, so a call of
    // Qt's own that comes first makes its own; either way the configuration is read whole.
    configuration_ = std::thread([] { static_cast<void>(FcInit()); });
#endif
}

StartupWarmUp::~StartupWarmUp() {
    if (configuration_.joinable()) {
        configuration_.join();
    }
}

StartupWarmUp::WithApplication StartupWarmUp::ContinueWithApplication() {
    // Step 1's thread is handed over: the new one waits for it, so Qt does not start reading the
    // configuration a second time.
    return WithApplication(std::thread([first = std::move(configuration_)]() mutable {
        if (first.joinable()) {
            first.join();
        }
        // Bytes no built-in reader claims make the reader ask every plugin, which loads them all
        // (Qt hands each plugin object to the GUI thread).
        QByteArray bytes("no picture");
        QBuffer device(&bytes);
        QImageReader reader(&device);
        static_cast<void>(reader.format());
        static_cast<void>(QFontDatabase::families());
    }));
}

StartupWarmUp::WithApplication::~WithApplication() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace volt
