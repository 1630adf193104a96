#pragma once
// Voltdesk's application object. Every user command runs inside an event's delivery; memory
// that runs out there ends that command with the program's "Out of Memory" message instead of
// an abort, and the program goes on (the live runs keep recording).

#include <QApplication>

namespace volt {

class VoltdeskApplication final : public QApplication {
  public:
    VoltdeskApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace volt
