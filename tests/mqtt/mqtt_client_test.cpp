// The MQTT client against a real broker (Debian's mosquitto on the loopback): what a connection
// publishes first, events kept while the broker is away and sent once after it is back, the
// problems it names (a wrong password, an untrusted certificate, a broker that never answers),
// the retry wait, and a close that leaves "offline".

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "mqtt/mqtt_client.h"
#include "publish/mqtt_topics.h"
#include "support/qt_wait.h"
#include "support/temp_dir.h"
#include "test_broker.h"

using namespace volt;
using namespace std::chrono_literals;

namespace {

// Points a client at the test broker on the loopback with the test account; the CA file is filled
// only when the broker runs TLS and stays empty otherwise.
MqttSettings SettingsFor(const test::TestBroker& broker) {
    MqttSettings s;
    s.Enabled = true;
    s.Host = "127.0.0.1";
    s.Port = broker.Port();
    s.User = test::kBrokerUser;
    s.Password = test::kBrokerPassword;
    s.Tls = broker.Tls();
    s.CaFile = broker.Tls() ? broker.CaFile().string() : std::string();
    return s;
}

// Events go to the run topic and states to the state topic. The kind is what the outage test tells
// apart: events sent while the broker is away arrive later, and states do not.
OutgoingMessage Event(const std::string& payload) {
    return {"voltaris/bench/ch1/run", payload, 1, false, MessageKind::Event};
}

OutgoingMessage State(const std::string& payload) {
    return {"voltaris/bench/ch1/state", payload, 0, false, MessageKind::State};
}

// Keeps every BrokerStatus the client reports, in order, through the callback given to the client.
// Reached waits until the latest status has the wanted state, so Connected followed by Waiting
// does not count as connected.
struct Watched {
    std::vector<BrokerStatus> seen;
    std::unique_ptr<MqttClient> client;

    Watched(const MqttSettings& settings, bool oneShot = false) {
        client = std::make_unique<MqttClient>(
            settings, "bench", "bench-pc", [this](const BrokerStatus& s) { seen.push_back(s); },
            oneShot);
    }
    bool Reached(BrokerState state, std::chrono::milliseconds timeout) {
        return test::WaitFor([&] { return !seen.empty() && seen.back().State == state; }, timeout);
    }
};

// Keeps only the payloads, in arrival order, so lists compare without topics.
std::vector<std::string> Payloads(const std::vector<test::TestSubscriber::Message>& messages) {
    std::vector<std::string> payloads;
    for (const auto& m : messages) {
        payloads.push_back(m.Payload);
    }
    return payloads;
}

}  // namespace

class MqttClientTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void AConnectionSaysOnlineTheLinkAndDiscoveryAndACloseSaysOffline() {
        const test::TempDir dir;
        test::TestBroker broker(dir.File("broker"), false);
        QVERIFY(broker.Start());
        // Subscribing to # before the client starts lets this subscriber see everything the
        // connection publishes, from its first message.
        test::TestSubscriber everything(broker, "#", dir.File("sub.txt"));

        Watched w(SettingsFor(broker));
        // The link state is published on its own topic, where it shows as up below.
        w.client->SetLinkUp(true);
        QVERIFY(w.Reached(BrokerState::Connected, 5s));
        QCOMPARE(QString::fromStdString(BrokerStatusText(w.seen.back())),
                 QStringLiteral("MQTT: connected to 127.0.0.1:%1").arg(broker.Port()));
        w.client->Send(State("s1"));
        w.client->Send(Event("e1"));
        QVERIFY(
            test::WaitFor([&] { return everything.On("voltaris/bench/ch1/run").size() == 1; }, 5s));
        QCOMPARE(Payloads(everything.On("voltaris/bench/ch1/state")),
                 std::vector<std::string>{"s1"});
        QCOMPARE(Payloads(everything.On("voltaris/bench/status")),
                 std::vector<std::string>{"online"});
        QCOMPARE(Payloads(everything.On("voltaris/bench/link")), std::vector<std::string>{"up"});

        // Every discovery config is retained JSON with what Home Assistant requires.
        int configs = 0;
        // rfind from position 0 is a prefix test. Only topics starting with homeassistant/ count
        // as discovery configs, 13 of them. Each is parsed as JSON and checked for the keys, the
        // shared availability topic and the device identifier.
        for (const auto& m : everything.Messages()) {
            if (m.Topic.rfind("homeassistant/", 0) != 0) {
                continue;
            }
            ++configs;
            const nlohmann::json config = nlohmann::json::parse(m.Payload);
            for (const char* key : {"name", "unique_id", "state_topic", "availability_topic"}) {
                QVERIFY2(config.contains(key), m.Topic.c_str());
            }
            QCOMPARE(config["availability_topic"].get<std::string>(),
                     std::string("voltaris/bench/status"));
            QCOMPARE(config["device"]["identifiers"][0].get<std::string>(),
                     std::string("voltaris_bench"));
        }
        QCOMPARE(configs, 13);

        w.client->Stop(true);  // MQTT turned off: discovery cleared, then offline
        // A subscriber that joins after the stop receives only retained messages. After half a
        // second it must hold exactly offline on the status topic and up on the link topic, with
        // no discovery config.
        test::TestSubscriber retained(broker, "#", dir.File("retained.txt"));
        QTest::qWait(500);
        // What a newcomer finds: offline, and no discovery config left.
        std::vector<std::string> topics;
        for (const auto& m : retained.Messages()) {
            topics.push_back(m.Topic + "=" + m.Payload);
        }
        QCOMPARE(topics, (std::vector<std::string>{"voltaris/bench/status=offline",
                                                   "voltaris/bench/link=up"}));
    }

    void EventsWhileTheBrokerIsAwayArriveOnceAfterItIsBackAndStatesDoNot() {
        const test::TempDir dir;
        test::TestBroker broker(dir.File("broker"), false);
        QVERIFY(broker.Start());
        Watched w(SettingsFor(broker));
        QVERIFY(w.Reached(BrokerState::Connected, 5s));
        {
            test::TestSubscriber sub(broker, "voltaris/bench/ch1/#", dir.File("before.txt"));
            w.client->Send(Event("e1"));
            QVERIFY(test::WaitFor([&] { return sub.Messages().size() == 1; }, 5s));
        }
        broker.Stop();
        QVERIFY(w.Reached(BrokerState::Waiting, 5s));
        // Two events and two state messages are sent while the client reports Waiting.
        for (const char* payload : {"e2", "e3"}) {
            w.client->Send(Event(payload));
            w.client->Send(State("stale"));
        }
        QVERIFY(broker.Start());
        test::TestSubscriber sub(broker, "voltaris/bench/ch1/#", dir.File("after.txt"));
        // The retry waits 1 s, then 2 s, ...: the client is back within a few seconds.
        QVERIFY(w.Reached(BrokerState::Connected, 10s));
        w.client->Send(Event("e4"));
        // At least three messages are awaited, then half a second more, so a repeated event or a
        // late stale state is still caught by the exact comparison: e2, e3, e4 in order.
        QVERIFY(test::WaitFor([&] { return sub.Messages().size() >= 3; }, 5s));
        QTest::qWait(500);
        QCOMPARE(Payloads(sub.Messages()), (std::vector<std::string>{"e2", "e3", "e4"}));
    }

    // A refused login is reported as Waiting with BadCredentials each time, with RetrySeconds of 1
    // then 2 on the first two tries. The status line names the refusal but must not contain the
    // password itself.
    void AWrongPasswordIsNamedAndRetriedAfterOneThenTwoSeconds() {
        const test::TempDir dir;
        test::TestBroker broker(dir.File("broker"), false);
        QVERIFY(broker.Start());
        MqttSettings settings = SettingsFor(broker);
        settings.Password = "wrong";
        Watched w(settings);
        QVERIFY(test::WaitFor(
            [&] {
                int waits = 0;
                for (const BrokerStatus& s : w.seen) {
                    waits += s.State == BrokerState::Waiting ? 1 : 0;
                }
                return waits >= 2;
            },
            10s));
        std::vector<int> retries;
        for (const BrokerStatus& s : w.seen) {
            if (s.State == BrokerState::Waiting) {
                QCOMPARE(s.Problem, BrokerProblem::BadCredentials);
                retries.push_back(s.RetrySeconds);
            }
        }
        // Only the first two retries are compared; later ones may already be in the list.
        QCOMPARE(std::vector<int>(retries.begin(), retries.begin() + 2), (std::vector<int>{1, 2}));
        const std::string line = BrokerStatusText(w.seen.back());
        QVERIFY2(line.find("refused: bad user name or password") != std::string::npos,
                 line.c_str());
        QVERIFY(line.find("wrong") == std::string::npos);
    }

    void TlsWithTheTestsCaConnectsAndWithoutItTheCertificateIsNotTrusted() {
        const test::TempDir dir;
        test::TestBroker broker(dir.File("broker"), true);
        QVERIFY(broker.Start());
        Watched trusted(SettingsFor(broker), true);
        QVERIFY(trusted.Reached(BrokerState::Connected, 5s));

        MqttSettings systemStore = SettingsFor(broker);
        systemStore.CaFile.clear();  // the system's CA store does not know the test's CA
        Watched untrusted(systemStore, true);
        QVERIFY(untrusted.Reached(BrokerState::Waiting, 5s));
        QCOMPARE(untrusted.seen.back().Problem, BrokerProblem::Untrusted);

        MqttSettings plain = SettingsFor(broker);
        plain.Tls = false;  // plain MQTT to a TLS port: no answer the client understands
        Watched wrongPort(plain, true);
        QVERIFY(wrongPort.Reached(BrokerState::Waiting, 15s));
    }

    void ABrokerThatNeverAnswersTimesOutWithoutHoldingUpTheEventLoop() {
        const test::SilentListener silent;
        MqttSettings settings;
        settings.Enabled = true;
        settings.Host = "127.0.0.1";
        settings.Port = silent.Port();

        // The event loop ticks every 10 ms meanwhile; the longest gap between ticks shows a stall.
        QElapsedTimer since;
        since.start();
        qint64 longestGap = 0;
        qint64 last = 0;
        QTimer ticker;
        // Each tick records the gap since the previous one, the first measured from since.start. A
        // connect attempt that blocked the event loop would leave one gap as long as the block.
        connect(&ticker, &QTimer::timeout, this, [&] {
            const qint64 now = since.elapsed();
            longestGap = std::max(longestGap, now - last);
            last = now;
        });
        ticker.start(10);
        Watched w(settings, true);
        // 15 s leaves room beyond the 10 s no-answer limit that ProblemText names.
        QVERIFY(w.Reached(BrokerState::Waiting, 15s));
        QCOMPARE(w.seen.back().Problem, BrokerProblem::NoAnswer);
        QCOMPARE(QString::fromStdString(ProblemText(BrokerProblem::NoAnswer, "")),
                 QStringLiteral("no answer within 10 s"));
        // A gap under a second means the wait ran without stalling the loop; the gap is printed on
        // failure.
        QVERIFY2(longestGap < 1000, std::to_string(longestGap).c_str());
    }

    void NothingListeningIsRefused() {
        MqttSettings settings;
        settings.Enabled = true;
        settings.Host = "127.0.0.1";
        // A free loopback port has nothing listening, so the connection is reported as Refused.
        settings.Port = test::FreeLoopbackPort();
        Watched w(settings, true);
        QVERIFY(w.Reached(BrokerState::Waiting, 5s));
        QCOMPARE(w.seen.back().Problem, BrokerProblem::Refused);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widget support.
QTEST_GUILESS_MAIN(MqttClientTest)
#include "mqtt_client_test.moc"
