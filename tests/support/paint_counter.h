#pragma once
// Counts the paint events of the widgets it is installed on, for tests and benchmarks alike.

#include <QEvent>
#include <QObject>

namespace volt::test {

class PaintCounter : public QObject {
  public:
    int Paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++Paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace volt::test
