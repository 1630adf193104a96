/*
 * Shows alert notices through the desktop's Notifications service on the session bus, without
 * blocking the caller. Deliver makes sure the bus is connected (Connect), sends Notify
 * asynchronously and leaves the reply to Answered. Answered records the service's notice id with
 * the event id in a bounded list. ActionInvoked maps a click on the default action back to the
 * event through that list. Failures go to the listener through Unavailable, which speaks only
 * once.
 */
#include "notify/desktop_notifier.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>
#include <cstdlib>
#include <filesystem>

namespace volt {
namespace {

// The length of shown_. A click on a notice older than the last 64 finds no entry and is ignored.
constexpr std::size_t kRememberedNotices = 64;

const QString kInterface = QString::fromLatin1(kNotificationsService);
const QString kAppName = QStringLiteral("Voltdesk");
const QString kAppIcon = QStringLiteral("org.voltaris.Voltaris");  // the installed icon's name
const QString kDefaultAction = QStringLiteral("default");

// Where libdbus would look for the session bus without launching one.
bool SessionBusExists() {
    // A non-empty address counts as a bus without any attempt to reach it.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    // The error_code overload keeps exists() from throwing; an error reads as no bus.
    return runtime != nullptr && *runtime != '\0' &&
           std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

}  // namespace

// A connection by a name nobody has opened is a bus that is not connected.
DesktopNotifier::DesktopNotifier(AlertDeliveryListener& listener, QObject* parent)
    : QObject(parent), listener_(listener), bus_(QString()), connectOnDeliver_(true) {}

DesktopNotifier::DesktopNotifier(AlertDeliveryListener& listener, QDBusConnection bus,
                                 QObject* parent)
    : QObject(parent), listener_(listener), bus_(std::move(bus)) {}

bool DesktopNotifier::Connect() {
    // Cleared before the check, so the session bus is looked up only on the first call. Later
    // calls test the bus_ that stands from then on.
    if (connectOnDeliver_) {
        connectOnDeliver_ = false;
        if (!SessionBusExists()) {
            return false;
        }
        bus_ = QDBusConnection::sessionBus();
    }
    if (!bus_.isConnected()) {
        return false;
    }
    // A failed subscription leaves listening_ false, so it is tried again at the next Deliver.
    if (!listening_) {
        listening_ =
            bus_.connect(QString(), QString::fromLatin1(kNotificationsPath), kInterface,
                         QStringLiteral("ActionInvoked"), this, SLOT(ActionInvoked(uint, QString)));
    }
    return true;
}

void DesktopNotifier::Deliver(const AlertNotice& notice, bool sound) {
    if (!Connect()) {
        Unavailable(QStringLiteral("no D-Bus session bus"));
        return;
    }
    // The service name and the interface are the same string.
    QDBusMessage call = QDBusMessage::createMethodCall(
        kInterface, QString::fromLatin1(kNotificationsPath), kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    // Urgency travels as a byte, the type the Notifications specification gives this hint.
    hints.insert(QStringLiteral("urgency"),
                 QVariant::fromValue(static_cast<uchar>(notice.Urgency)));
    hints.insert(QStringLiteral("desktop-entry"), kAppIcon);
    if (sound) {
        // The desktop's sound theme plays it.
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("dialog-warning"));
    }
    // Notify's arguments, in order: app name, replaces_id 0 (a new notice), icon, summary, body,
    // actions as id/label pairs, hints, and expire timeout -1 (the server's default).
    call.setArguments({kAppName, uint{0}, kAppIcon, QString::fromStdString(notice.Title),
                       QString::fromStdString(notice.Body),
                       QStringList{kDefaultAction, QStringLiteral("Show the run")}, hints,
                       int{-1}});
    // The watcher is a child of this notifier and is released by deleteLater in Answered. The call
    // fails after kNotifyTimeoutMs (5000 ms) if the service does not answer.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kNotifyTimeoutMs), this);
    // Only the id is captured, so the lambda does not refer to a notice that may be gone when the
    // reply arrives.
    const std::uint64_t eventId = notice.EventId;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, eventId](QDBusPendingCallWatcher* w) { Answered(w, eventId); });
}

void DesktopNotifier::Answered(QDBusPendingCallWatcher* watcher, std::uint64_t eventId) {
    watcher->deleteLater();
    // A timeout or a missing service also arrives here as an error reply.
    const QDBusPendingReply<uint> reply = *watcher;
    if (reply.isError()) {
        // The readable message is preferred; the error name is used when the message is empty.
        Unavailable(reply.error().message().isEmpty() ? reply.error().name()
                                                      : reply.error().message());
        return;
    }
    // For example, the 65th answered notice pushes out the first, so shown_ never holds more than
    // 64 pairs.
    shown_.emplace_back(reply.value(), eventId);
    if (shown_.size() > kRememberedNotices) {
        shown_.pop_front();
    }
}

void DesktopNotifier::ActionInvoked(uint id, const QString& action) {
    // The signal is subscribed for any sender, so invocations for other programs' notices arrive
    // too; only ids found in shown_ lead anywhere.
    if (action != kDefaultAction) {
        return;
    }
    // A linear search over at most 64 pairs; the first pair with the id wins.
    for (const auto& [shownId, eventId] : shown_) {
        if (shownId == id) {
            listener_.NoticeActivated(eventId);
            return;
        }
    }
}

void DesktopNotifier::Unavailable(const QString& why) {
    // Never reset, so the listener hears of unavailability once per notifier, even if a later
    // notice succeeds and a still later one fails.
    if (toldUnavailable_) {
        return;
    }
    toldUnavailable_ = true;
    listener_.DeliveryUnavailable(why.toStdString());
}

}  // namespace volt
