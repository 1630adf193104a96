/*
 * Runs one broker connection loop on its own thread using libmosquitto. Run repeats Attempt,
 * waiting between failures with ReconnectBackoff. Each Attempt creates a fresh client, connects
 * asynchronously, drives mosquitto_loop, publishes the per-connection messages once the broker
 * accepts, and then drains the shared Outbox in batches. On a stop request it closes cleanly. When
 * an attempt ends, stale states are dropped and unacknowledged QoS 1 events go back to the outbox
 * in their send order. All state shared with the GUI lives in BrokerShared under its Mutex, and
 * the GUI is nudged through NotifyFd after each change.
 */
#include "mqtt/broker_session.h"

#include <mosquitto.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "publish/mqtt_feed.h"
#include "publish/mqtt_topics.h"
#include "publish/reconnect_backoff.h"

namespace volt {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Passed to mosquitto_connect_async as the MQTT keep-alive interval, in seconds.
constexpr int kKeepAliveSeconds = 30;
// The longest the thread waits on the socket before it looks at the outbox, the stop flag and the
// connect deadline again. The states come once a second, so a second costs them nothing, and the
// thread so wakes about once a second while the broker is quiet.
constexpr int kLoopMs = 1000;
// Caps how many messages one loop pass takes from the outbox, so the socket is serviced between
// batches.
constexpr int kPublishesPerPass = 64;
// A single deadline covering both the acknowledgement wait and the disconnect wait in
// CloseCleanly.
constexpr auto kCloseFlush = std::chrono::seconds(2);  // the clean close's last words
// The CA folder used for TLS when no CA file is set.
constexpr std::string_view kSystemCaFolder = "/etc/ssl/certs";

// What libmosquitto's callbacks report; they run inside mosquitto_loop, on this thread.
struct SessionEvents {
    // The three flags are written by the callbacks during mosquitto_loop and read by Attempt after
    // each loop call.
    bool ConnackSeen = false;
    int ConnackCode = 0;
    bool Disconnected = false;
    // Events sent with QoS 1 that the broker has not acknowledged, by message id: a connection
    // that goes puts them back to be sent again, oldest first.
    struct Sent {
        std::uint64_t Sequence = 0;  // the order they were sent in; message ids wrap
        OutgoingMessage Message;
    };
    // Filled only by Publish, for Event messages with QoS above 0. OnPublish erases the entry when
    // the broker acknowledges it.
    std::map<int, Sent> InFlight;
    std::uint64_t NextSequence = 0;
};

// A code of 0 means the broker accepted the connection; any other code ends the attempt in
// Attempt.
void OnConnect(mosquitto* /*client*/, void* user, int code) {
    auto* events = static_cast<SessionEvents*>(user);
    events->ConnackSeen = true;
    events->ConnackCode = code;
}

void OnDisconnect(mosquitto* /*client*/, void* user, int /*reason*/) {
    static_cast<SessionEvents*>(user)->Disconnected = true;
}

// Erasing a mid that is not in the map does nothing, so completions of states and untracked
// messages are ignored.
void OnPublish(mosquitto* /*client*/, void* user, int mid) {
    static_cast<SessionEvents*>(user)->InFlight.erase(mid);
}

// Only the fallback case fills detail, with the system's text for the error; the mapped cases
// leave detail as it was.
BrokerProblem FromErrno(int error, std::string& detail) {
    switch (error) {
        case ECONNREFUSED:
            return BrokerProblem::Refused;
        case ENETUNREACH:
        case EHOSTUNREACH:
        case ENETDOWN:
            return BrokerProblem::NoRoute;
        case ETIMEDOUT:
            return BrokerProblem::NoAnswer;
        case ECONNRESET:
        case EPIPE:
            return BrokerProblem::Lost;
        default:
            detail = std::strerror(error);
            return BrokerProblem::Other;
    }
}

// For MOSQ_ERR_ERRNO the cause is in errno, so callers pass the errno they saved right after the
// failing call.
BrokerProblem FromResult(int rc, int error, std::string& detail) {
    switch (rc) {
        case MOSQ_ERR_EAI:
            return BrokerProblem::UnknownHost;
        case MOSQ_ERR_TLS:
        case MOSQ_ERR_TLS_HANDSHAKE:
            return BrokerProblem::Untrusted;
        case MOSQ_ERR_ERRNO:
            return FromErrno(error, detail);
        case MOSQ_ERR_CONN_LOST:
        case MOSQ_ERR_NO_CONN:
            return BrokerProblem::Lost;
        default:
            detail = mosquitto_strerror(rc);
            return BrokerProblem::Other;
    }
}

BrokerProblem FromConnack(int code, std::string& detail) {
    switch (code) {
        // MQTT 3.1.1 has "bad user name or password" (4) and "not authorised" (5); brokers
        // answer a wrong password with either.
        case 4:
        case 5:
            return BrokerProblem::BadCredentials;
        // Any other refusal keeps libmosquitto's description of the code as the detail.
        default:
            detail = mosquitto_connack_string(code);
            return BrokerProblem::Other;
    }
}

class Session {
  public:
    // where_ is built once in the form "host:port" and copied into every status.
    Session(BrokerSessionConfig config, std::shared_ptr<BrokerShared> shared)
        : config_(std::move(config)),
          shared_(std::move(shared)),
          where_(EffectiveHost(config_.Settings) + ":" + std::to_string(config_.Settings.Port)) {}

    void Run() {
        ReconnectBackoff backoff;
        while (!StopRequested()) {
            // Each attempt starts by reporting Connecting with no problem, and the problem and
            // detail left by the previous attempt are cleared.
            SetStatus(BrokerState::Connecting, BrokerProblem::None, 0);
            problem_ = BrokerProblem::None;
            detail_.clear();
            // The backoff resets only after the broker accepted a connection, so repeated failures
            // keep doubling the wait: 1, 2, 4 … up to 60 s.
            if (Attempt()) {
                backoff.Reset();
            }
            // One-shot mode tries once. A success was already reported as Connected inside
            // Attempt, and a failure is reported as Waiting with no retry.
            if (config_.OneShot) {
                if (problem_ != BrokerProblem::None) {
                    SetStatus(BrokerState::Waiting, problem_, 0);
                }
                break;
            }
            if (StopRequested()) {
                break;
            }
            // For example, the third failure in a row waits 4 s.
            const std::chrono::seconds wait = backoff.Next();
            SetStatus(BrokerState::Waiting, problem_, static_cast<int>(wait.count()));
            std::unique_lock lock(shared_->Mutex);
            // The wait ends early when Stop is set and Wake is notified.
            shared_->Wake.wait_for(lock, wait, [&] { return shared_->Stop; });
        }
        {
            // Finished and Connected are set under the lock before Wake is notified, so a waiter
            // sees both.
            const std::lock_guard lock(shared_->Mutex);
            shared_->Finished = true;
            shared_->Connected = false;
        }
        shared_->Wake.notify_all();
        shared_->NudgeGui();
    }

  private:
    bool StopRequested() {
        const std::lock_guard lock(shared_->Mutex);
        return shared_->Stop;
    }

    // The status is written under the lock, and the GUI is nudged after the lock is released.
    void SetStatus(BrokerState state, BrokerProblem problem, int retrySeconds) {
        {
            const std::lock_guard lock(shared_->Mutex);
            BrokerStatus& status = shared_->Status;
            status.State = state;
            status.Problem = problem;
            status.Where = where_;
            status.Detail = detail_;
            status.RetrySeconds = retrySeconds;
            status.DroppedEvents = shared_->Box.DroppedEvents();
        }
        shared_->NudgeGui();
    }

    // A client of libmosquitto set up for one connection. A new one for each attempt, so that
    // nothing it queued on an old connection is sent again behind the outbox's back.
    mosquitto* NewClient(SessionEvents& events) {
        const MqttSettings& s = config_.Settings;
        // A one-shot test uses an id ending in "-test", so it never shares a client id with a
        // running session.
        const std::string id = "voltdesk-" + config_.DeviceId + (config_.OneShot ? "-test" : "");
        // The events passed in become the callbacks' user pointer, so they must outlive the
        // client; Attempt destroys the client before its events go out of scope.
        mosquitto* client = mosquitto_new(id.c_str(), true, &events);
        if (client == nullptr) {
            problem_ = BrokerProblem::Other;
            detail_ = "out of memory";
            return nullptr;
        }
        // The client uses MQTT 3.1.1, whose refusal codes FromConnack maps.
        mosquitto_int_option(client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
        mosquitto_connect_callback_set(client, OnConnect);
        mosquitto_disconnect_callback_set(client, OnDisconnect);
        mosquitto_publish_callback_set(client, OnPublish);
        int rc = MOSQ_ERR_SUCCESS;
        // An empty password is passed as null, so only a user name is sent.
        if (!s.User.empty()) {
            rc = mosquitto_username_pw_set(client, s.User.c_str(),
                                           s.Password.empty() ? nullptr : s.Password.c_str());
        }
        if (rc == MOSQ_ERR_SUCCESS && s.Tls) {
            rc = s.CaFile.empty()
                     ? mosquitto_tls_set(client, nullptr, std::string(kSystemCaFolder).c_str(),
                                         nullptr, nullptr, nullptr)
                     : mosquitto_tls_set(client, s.CaFile.c_str(), nullptr, nullptr, nullptr,
                                         nullptr);
            if (rc != MOSQ_ERR_SUCCESS) {
                detail_ = s.CaFile.empty() ? "the system's CA store cannot be read"
                                           : "the CA file cannot be read: " + s.CaFile;
            }
        }
        // Full sessions register a last will: the broker publishes a retained "offline" on the
        // status topic if the connection ends without a disconnect.
        if (rc == MOSQ_ERR_SUCCESS && !config_.OneShot) {
            const std::string will = StatusTopic(config_.DeviceId);
            rc = mosquitto_will_set(client, will.c_str(), static_cast<int>(kOfflinePayload.size()),
                                    kOfflinePayload.data(), kEventQos, true);
        }
        // Any failed setup destroys the client. A detail already set by the TLS step is kept over
        // the generic error text.
        if (rc != MOSQ_ERR_SUCCESS) {
            problem_ = BrokerProblem::Other;
            if (detail_.empty()) {
                detail_ = mosquitto_strerror(rc);
            }
            mosquitto_destroy(client);
            return nullptr;
        }
        return client;
    }

    // On success, a QoS 1 event is moved into InFlight, so the caller's message is left
    // moved-from. States and retained messages are not tracked.
    static bool Publish(mosquitto* client, SessionEvents& events, OutgoingMessage& message,
                        int& rc) {
        int mid = 0;
        rc = mosquitto_publish(client, &mid, message.Topic.c_str(),
                               static_cast<int>(message.Payload.size()), message.Payload.data(),
                               message.Qos, message.Retain);
        if (rc != MOSQ_ERR_SUCCESS) {
            return false;
        }
        if (message.Kind == MessageKind::Event && message.Qos > 0) {
            events.InFlight[mid] = {events.NextSequence++, std::move(message)};
        }
        return true;
    }

    void PublishSession(mosquitto* client, SessionEvents& events) {
        bool linkUp = false;
        {
            const std::lock_guard lock(shared_->Mutex);
            linkUp = shared_->LinkUp;
        }
        int rc = MOSQ_ERR_SUCCESS;
        // The messages sent on every new connection; a failure to publish one is ignored.
        for (OutgoingMessage& message : SessionMessages(config_.DeviceId, config_.HostName,
                                                        config_.Settings.Discovery, linkUp)) {
            static_cast<void>(Publish(client, events, message, rc));
        }
    }

    // Sends what waits, a batch at a time; events are taken only while the broker acknowledges
    // them, so a broker that never does cannot draw the queue into this thread without bound.
    void PublishWaiting(mosquitto* client, SessionEvents& events) {
        for (int i = 0; i < kPublishesPerPass; ++i) {
            std::optional<OutgoingMessage> message;
            {
                const std::lock_guard lock(shared_->Mutex);
                // Taking stops while kMaxWaitingEvents events are unacknowledged, so they stay in
                // the outbox, where its cap applies.
                if (events.InFlight.size() >= kMaxWaitingEvents) {
                    return;
                }
                message = shared_->Box.Take();
            }
            if (!message) {
                return;
            }
            int rc = MOSQ_ERR_SUCCESS;
            // Only connection loss or lack of memory puts the message back at the front; after any
            // other failure it is discarded.
            if (!Publish(client, events, *message, rc) &&
                (rc == MOSQ_ERR_NO_CONN || rc == MOSQ_ERR_CONN_LOST || rc == MOSQ_ERR_NOMEM)) {
                const std::lock_guard lock(shared_->Mutex);
                shared_->Box.PutBack(std::move(*message));
                return;
            }
        }
    }

    // The clean close: what waits (the runs filed at the close), the discovery configs cleared
    // if asked, "offline", and a disconnect, all given at most kCloseFlush to go out.
    void CloseCleanly(mosquitto* client, SessionEvents& events) {
        bool clear = false;
        std::size_t waiting = 0;
        {
            const std::lock_guard lock(shared_->Mutex);
            clear = shared_->ClearDiscovery;
            waiting = shared_->Box.Size();
        }
        // Enough passes to cover what waited at the start: 130 waiting gives passes at 0, 64 and
        // 128, three in all. A pass may stop early.
        for (std::size_t sent = 0; sent < waiting; sent += kPublishesPerPass) {
            PublishWaiting(client, events);
        }
        int rc = MOSQ_ERR_SUCCESS;
        if (clear) {
            for (OutgoingMessage& message : DiscoveryClearMessages(config_.DeviceId)) {
                static_cast<void>(Publish(client, events, message, rc));
            }
        }
        OutgoingMessage offline = OfflineMessage(config_.DeviceId);
        offline.Kind = MessageKind::Event;  // waited for below
        static_cast<void>(Publish(client, events, offline, rc));
        const SteadyClock::time_point until = SteadyClock::now() + kCloseFlush;
        // Loops until every tracked message is acknowledged, the deadline passes, or the loop
        // fails.
        while (!events.InFlight.empty() && SteadyClock::now() < until &&
               mosquitto_loop(client, kLoopMs, 1) == MOSQ_ERR_SUCCESS) {
        }
        // Cleared here, so the put-back at the end of Attempt returns none of them to the outbox.
        events.InFlight.clear();
        mosquitto_disconnect(client);
        // The disconnect callback is awaited within the same deadline.
        while (!events.Disconnected && SteadyClock::now() < until &&
               mosquitto_loop(client, kLoopMs, 1) == MOSQ_ERR_SUCCESS) {
        }
    }

    // One connection, from the attempt to its end; true when the broker took it.
    bool Attempt() {
        SessionEvents events;
        mosquitto* client = NewClient(events);
        if (client == nullptr) {
            return false;
        }
        const MqttSettings& s = config_.Settings;
        // errno is zeroed, so a value left over from earlier is not mistaken for this call's
        // cause.
        errno = 0;
        int rc =
            mosquitto_connect_async(client, EffectiveHost(s).c_str(), s.Port, kKeepAliveSeconds);
        if (rc != MOSQ_ERR_SUCCESS) {
            problem_ = FromResult(rc, errno, detail_);
            mosquitto_destroy(client);
            return false;
        }
        const SteadyClock::time_point started = SteadyClock::now();
        bool connected = false;
        while (true) {
            errno = 0;
            rc = mosquitto_loop(client, kLoopMs, 1);
            // errno is saved at once, before later calls can overwrite it.
            const int error = errno;
            // The broker's answer is acted on once, at the first pass that sees it.
            if (events.ConnackSeen && !connected) {
                if (events.ConnackCode != 0) {
                    problem_ = FromConnack(events.ConnackCode, detail_);
                    break;
                }
                connected = true;
                // A test reports success, sends a disconnect, and runs one more pass to let it go
                // out.
                if (config_.OneShot) {
                    SetStatus(BrokerState::Connected, BrokerProblem::None, 0);
                    mosquitto_disconnect(client);
                    static_cast<void>(mosquitto_loop(client, kLoopMs, 1));
                    break;
                }
                PublishSession(client, events);
                {
                    const std::lock_guard lock(shared_->Mutex);
                    shared_->Connected = true;
                }
                SetStatus(BrokerState::Connected, BrokerProblem::None, 0);
            }
            // A failed loop is classified with the saved errno; a disconnect callback with a clean
            // loop counts as Lost.
            if (rc != MOSQ_ERR_SUCCESS || events.Disconnected) {
                problem_ =
                    rc != MOSQ_ERR_SUCCESS ? FromResult(rc, error, detail_) : BrokerProblem::Lost;
                break;
            }
            // The broker must answer within kConnectAnswerSeconds of starting, otherwise the
            // problem is NoAnswer.
            if (!connected &&
                SteadyClock::now() - started > std::chrono::seconds(kConnectAnswerSeconds)) {
                problem_ = BrokerProblem::NoAnswer;
                break;
            }
            // A stop is noticed within about kLoopMs. Only an accepted connection gets the clean
            // close.
            if (StopRequested()) {
                if (connected) {
                    CloseCleanly(client, events);
                }
                break;
            }
            if (connected) {
                PublishWaiting(client, events);
            }
        }
        {
            // Unacknowledged events go back in front of what waits, oldest first.
            const std::lock_guard lock(shared_->Mutex);
            shared_->Connected = false;
            // States are dropped because they were fresh only for the connection that ended.
            shared_->Box.DropStates();
            std::vector<SessionEvents::Sent*> unacknowledged;
            for (auto& [mid, sent] : events.InFlight) {
                unacknowledged.push_back(&sent);
            }
            // The sort runs from newest to oldest, and each PutBack goes to the front, so the
            // oldest ends first. For example, sequences 3, 7, 5 are pushed as 7, 5, 3 and wait as
            // 3, 5, 7.
            std::sort(unacknowledged.begin(), unacknowledged.end(),
                      [](const auto* a, const auto* b) { return a->Sequence > b->Sequence; });
            for (SessionEvents::Sent* sent : unacknowledged) {
                shared_->Box.PutBack(std::move(sent->Message));
            }
        }
        mosquitto_destroy(client);
        // Returning true resets Run's backoff even when this connection later failed.
        return connected;
    }

    BrokerSessionConfig config_;
    std::shared_ptr<BrokerShared> shared_;
    std::string where_;
    BrokerProblem problem_ = BrokerProblem::None;
    std::string detail_;
};

}  // namespace

BrokerShared::~BrokerShared() {
    if (NotifyFd >= 0) {
        ::close(NotifyFd);
    }
}

// Sends one byte without blocking; MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
void BrokerShared::NudgeGui() const noexcept {
    if (NotifyFd >= 0) {
        const char byte = 1;
        // A full socket already holds a nudge; a closed one has nobody to tell.
        static_cast<void>(::send(NotifyFd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT));
    }
}

std::thread StartBrokerSession(BrokerSessionConfig config, std::shared_ptr<BrokerShared> shared) {
    // The function-local static runs mosquitto_lib_init once, even if sessions are started from
    // several threads.
    static const int initialised = mosquitto_lib_init();
    static_cast<void>(initialised);
    // The returned std::thread must be joined or detached before it is destroyed; the Session
    // lives only inside this thread.
    return std::thread([config = std::move(config), shared = std::move(shared)]() mutable {
        Session(std::move(config), std::move(shared)).Run();
    });
}

}  // namespace volt
