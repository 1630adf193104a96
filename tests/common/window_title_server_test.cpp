// A window published by its title answers the requests of another copy of the program: "show"
// runs the window's show and the asker waits until it has run; a title nobody published
// answers nothing.

#include <QCoreApplication>
#include <QTest>
#include <QUuid>
#include <future>

#include "ui/common/window_title_server.h"

class WindowTitleServerTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void aShowRequestRunsTheWindowsShowAndTheAskerWaitsForIt() {
        const QString title = QStringLiteral("Voltaris test ") + QUuid::createUuid().toString();
        int shows = 0;
        int closes = 0;
        volt::WindowTitleServer server;
        QVERIFY(server.Publish(
            title, [&closes] { ++closes; }, [&shows] { ++shows; }));
        // The asker blocks as a second start does; the window answers from its event loop.
        std::future<bool> asked = std::async(
            std::launch::async, [&title] { return volt::AskWindow(title, volt::kShowRequest); });
        QTRY_COMPARE(shows, 1);
        QTRY_VERIFY(asked.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready);
        QVERIFY(asked.get());
        QCOMPARE(closes, 0);
        // Still there for the next start.
        volt::WindowTitleServer second;
        QVERIFY(!second.Publish(title, {}, {}));
    }

    void aTitleNobodyPublishedAnswersNothing() {
        const QString title = QStringLiteral("Voltaris test ") + QUuid::createUuid().toString();
        QVERIFY(!volt::AskWindow(title, volt::kShowRequest));
    }
};

QTEST_GUILESS_MAIN(WindowTitleServerTest)
#include "window_title_server_test.moc"
