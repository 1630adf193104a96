#pragma once
// The desktop's notifications: org.freedesktop.Notifications.Notify on the session bus, with the
// program's icon, the notice's title and body, its urgency and a default action that brings the
// run forward. Every call is asynchronous with a timeout; the receive path, the recording tick
// and painting never wait for the service. The bus is connected at the first notice, not at
// start-up (without a session bus a connection would try to launch one). Where no bus or no
// service answers, the listener hears so once; later notices are still tried, since a service may
// come up.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <utility>

#include "alerts/alert_delivery.h"

class QDBusPendingCallWatcher;

namespace volt {

inline constexpr char kNotificationsService[] = "org.freedesktop.Notifications";
inline constexpr char kNotificationsPath[] = "/org/freedesktop/Notifications";
inline constexpr int kNotifyTimeoutMs = 5000;

class DesktopNotifier final : public QObject, public AlertDelivery {
    Q_OBJECT

  public:
    // The listener must outlive the notifier. Without a bus the session bus is taken at the first
    // notice; tests pass a private one.
    explicit DesktopNotifier(AlertDeliveryListener& listener, QObject* parent = nullptr);
    DesktopNotifier(AlertDeliveryListener& listener, QDBusConnection bus,
                    QObject* parent = nullptr);

    void Deliver(const AlertNotice& notice, bool sound) override;

  private Q_SLOTS:
    // D-Bus signals reach a receiver only through a slot named by its signature.
    void ActionInvoked(uint id, const QString& action);

  private:
    bool Connect();
    void Answered(QDBusPendingCallWatcher* watcher, std::uint64_t eventId);
    void Unavailable(const QString& why);

    AlertDeliveryListener& listener_;
    QDBusConnection bus_;
    bool connectOnDeliver_ = false;
    bool listening_ = false;
    bool toldUnavailable_ = false;
    // The service's ids of the recent notices and their events; the oldest go first.
    std::deque<std::pair<uint, std::uint64_t>> shown_;
};

}  // namespace volt
