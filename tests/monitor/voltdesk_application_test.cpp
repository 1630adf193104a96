// Memory that runs out inside a user's command (any event Voltdesk handles) ends that command
// with the "Out of Memory" message box; the program goes on and handles the next event.

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <new>

#include "support/message_catcher.h"
#include "ui/monitor/voltdesk_application.h"

class VoltdeskApplicationTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void anAllocationFailureInACommandShowsOutOfMemoryAndTheProgramGoesOn() {
        volt::test::MessageCatcher messages;
        QPushButton command(QStringLiteral("Open"));
        int runs = 0;
        connect(&command, &QPushButton::clicked, this, [&runs] {
            ++runs;
            throw std::bad_alloc();
        });
        command.show();
        QTest::mouseClick(&command, Qt::LeftButton);
        QTRY_COMPARE(messages.Texts, QStringList{QStringLiteral("Out of Memory")});
        QTest::mouseClick(&command, Qt::LeftButton);
        QTRY_COMPARE(messages.Texts.size(), 2);
        QCOMPARE(runs, 2);
    }
};

int main(int argc, char* argv[]) {
    volt::VoltdeskApplication app(argc, argv);
    VoltdeskApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "voltdesk_application_test.moc"
