/*
 * The windows' handle on one MQTT session. The constructor makes the shared state and a
 * nonblocking socket pair, watches the GUI end with a QSocketNotifier, and starts the session
 * thread. Send, SetLinkUp, Status and Finished each hold the shared mutex only for a single field
 * or queue operation. When the thread writes to its end, StatusNudged drains the socket and passes
 * the status on only when it differs from the last one shown. Stop raises the flags, wakes the
 * thread and waits a bounded time, then joins or detaches it.
 */
#include "mqtt/mqtt_client.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>

#include "mqtt/broker_session.h"

namespace volt {

MqttClient::MqttClient(const MqttSettings& settings, std::string deviceId, std::string hostName,
                       StatusListener listener, bool oneShot, QObject* parent)
    : QObject(parent), shared_(std::make_shared<BrokerShared>()), listener_(std::move(listener)) {
    std::array<int, 2> fds{-1, -1};
    // If the socket pair cannot be made, no notifier exists and guiFd_ stays -1. The session still
    // runs and Status() can be polled, but StatusNudged is never reached, so the listener is never
    // called.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds.data()) == 0) {
        guiFd_ = fds[0];
        shared_->NotifyFd = fds[1];
        // Parented to this client, so the notifier goes with it.
        notifier_ = new QSocketNotifier(guiFd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &MqttClient::StatusNudged);
    }
    BrokerSessionConfig config{settings, std::move(deviceId), std::move(hostName), oneShot};
    thread_ = StartBrokerSession(std::move(config), shared_);
}

MqttClient::~MqttClient() {
    // Stop returns at once when an earlier Stop already joined or detached the thread, so an
    // explicit Stop(true) before destruction is not overridden by this one.
    Stop(false);
    if (guiFd_ >= 0) {
        ::close(guiFd_);
    }
}

void MqttClient::Send(OutgoingMessage message) {
    {
        const std::lock_guard lock(shared_->Mutex);
        shared_->Box.Offer(std::move(message), shared_->Connected);
    }
}

void MqttClient::SetLinkUp(bool up) {
    const std::lock_guard lock(shared_->Mutex);
    shared_->LinkUp = up;
}

void MqttClient::Stop(bool clearDiscovery) {
    // A thread already joined or detached is not joinable, so only the first Stop sets the flags;
    // its clearDiscovery stands.
    if (!thread_.joinable()) {
        return;
    }
    std::unique_lock lock(shared_->Mutex);
    shared_->Stop = true;
    shared_->ClearDiscovery = clearDiscovery;
    shared_->Wake.notify_all();
    // The predicate is re-checked on every wake, so the result is true only if the thread set
    // Finished within kStopWaitMs (4000 ms).
    const bool finished = shared_->Wake.wait_for(lock, std::chrono::milliseconds(kStopWaitMs),
                                                 [&] { return shared_->Finished; });
    // Released before join, so the finishing thread is not kept from the mutex while this thread
    // waits for it.
    lock.unlock();
    if (finished) {
        thread_.join();
    } else {
        thread_.detach();  // it holds its own share of the state and ends with the process
    }
}

BrokerStatus MqttClient::Status() const {
    const std::lock_guard lock(shared_->Mutex);
    return shared_->Status;
}

bool MqttClient::Finished() const {
    const std::lock_guard lock(shared_->Mutex);
    return shared_->Finished;
}

void MqttClient::StatusNudged() {
    std::array<char, 64> drain{};
    // Every pending byte is read, so several nudges collapse into one status read and the notifier
    // does not fire again for them. The loop ends when recv returns 0 or -1 with nothing left.
    while (::recv(guiFd_, drain.data(), drain.size(), MSG_DONTWAIT) > 0) {
    }
    const BrokerStatus status = Status();
    // Repeated equal statuses are not passed on. The first comparison is against a
    // default-constructed BrokerStatus.
    if (status == shown_) {
        return;
    }
    shown_ = status;
    if (listener_) {
        listener_(status);
    }
}

}  // namespace volt
