#pragma once
// For window tests: closes every message box that comes up and keeps its text.

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace volt::test {

class MessageCatcher : public QObject {
  public:
    MessageCatcher() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                    Texts.push_back(box->text());
                    Details.push_back(box->informativeText());
                    box->done(QMessageBox::Ok);
                }
            }
        });
        timer_.start();
    }
    QStringList Texts;
    QStringList Details;  // each box's informative text, empty where it has none

  private:
    QTimer timer_;
};

}  // namespace volt::test
