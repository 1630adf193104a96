// The requests to end that arrive as signals reach the GUI thread through the event loop, each
// of SIGTERM, SIGINT and SIGHUP, also several at once; without the object they end the program
// again as they did before it.

#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <csignal>
#include <vector>

#include "ui/common/termination_signals.h"

class TerminationSignalsTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void eachSignalIsARequestOnTheGuiThread() {
        std::vector<int> requests;
        const volt::TerminationSignals endRequests([&](int signal) {
            QCOMPARE(QThread::currentThread(), qApp->thread());
            requests.push_back(signal);
        });
        QVERIFY(endRequests.Installed());
        for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
            QCOMPARE(::raise(signal), 0);
        }
        // Nothing runs inside the handler: the requests wait for the event loop.
        QVERIFY(requests.empty());
        QTRY_COMPARE(requests, (std::vector<int>{SIGHUP, SIGINT, SIGTERM}));
    }

    void withoutTheObjectTheSignalEndsTheProgram() {
        {
            const volt::TerminationSignals endRequests([](int) {});
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::raise(SIGTERM);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGTERM);
    }
};

QTEST_GUILESS_MAIN(TerminationSignalsTest)
#include "termination_signals_test.moc"
