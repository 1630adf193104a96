#include "ui/monitor/voltdesk_application.h"

#include <QMessageBox>
#include <QWidget>
#include <new>

#include "common/program_messages.h"
#include "ui/common/qt_text.h"

namespace volt {

VoltdeskApplication::VoltdeskApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VoltdeskApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // What the failed command had allocated is freed by now; a message box fits again.
        QWidget* parent = QApplication::activeWindow();
        QMessageBox::critical(parent, parent != nullptr ? parent->windowTitle() : QString(),
                              Cp1252ToQString(kOutOfMemoryMessage));
        return false;
    }
}

}  // namespace volt
