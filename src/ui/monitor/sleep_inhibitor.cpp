/*
 * Asks the desktop over D-Bus not to suspend while a run records. Hold tracks the wanted state and
 * calls Take or Release only when that state changes. Take asks the session bus's power management
 * for a cookie and, failing that, asks logind for a descriptor. Release gives back whichever of
 * the two it holds. The destructor releases, so a held inhibit ends with the object.
 */
#include "ui/monitor/sleep_inhibitor.h"

#include <QDBusMessage>
#include <QVariant>

namespace volt {
namespace {

constexpr int kCallTimeoutMs = 1000;  // a service that hangs must not freeze the recording

const QString kWho = QStringLiteral("Voltdesk");
const QString kWhy = QStringLiteral("Recording a charger run");

const QString kPowerService = QStringLiteral("org.freedesktop.PowerManagement");
const QString kPowerPath = QStringLiteral("/org/freedesktop/PowerManagement/Inhibit");
const QString kPowerInterface = QStringLiteral("org.freedesktop.PowerManagement.Inhibit");

const QString kLogindService = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindInterface = QStringLiteral("org.freedesktop.login1.Manager");

// The reply's first argument, or an invalid value when the call failed.
QVariant Call(const QDBusConnection& bus, const QString& service, const QString& path,
              const QString& interface, const QString& method, const QVariantList& args) {
    if (!bus.isConnected()) {
        return {};
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(args);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    // An error reply, a timeout, or a reply with no arguments all give an invalid value, which the
    // callers treat as no answer.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    return reply.arguments().front();
}

}  // namespace

// A connection by a name nobody has opened is a bus that is not connected.
SleepInhibitor::SleepInhibitor() : session_(QString()), system_(QString()), connectOnTake_(true) {}

// connectOnTake_ keeps its default of false, so Take uses these buses as given.
SleepInhibitor::SleepInhibitor(QDBusConnection session, QDBusConnection system)
    : session_(std::move(session)), system_(std::move(system)) {}

SleepInhibitor::~SleepInhibitor() {
    Release();
}

void SleepInhibitor::Hold(bool recording) {
    if (recording == wanted_) {
        return;
    }
    // Set before Take runs, so Wanted reports true even when no service answers.
    wanted_ = recording;
    if (recording) {
        Take();
    } else {
        Release();
    }
}

void SleepInhibitor::Take() {
    // Only the first Take connects; later ones reuse these connections as they are.
    if (connectOnTake_) {
        connectOnTake_ = false;
        session_ = QDBusConnection::sessionBus();
        system_ = QDBusConnection::systemBus();
    }
    const QVariant cookie = Call(session_, kPowerService, kPowerPath, kPowerInterface,
                                 QStringLiteral("Inhibit"), {kWho, kWhy});
    // Only a reply of exactly type uint counts as a cookie; anything else falls through to logind.
    if (cookie.canConvert<uint>() && cookie.metaType().id() == QMetaType::UInt) {
        cookie_ = cookie.toUInt();
        return;
    }
    const QVariant lock =
        Call(system_, kLogindService, kLogindPath, kLogindInterface, QStringLiteral("Inhibit"),
             {QStringLiteral("sleep:idle"), kWho, kWhy, QStringLiteral("block")});
    // When neither service answers, cookie and descriptor both stay empty and Held reports false.
    if (lock.canConvert<QDBusUnixFileDescriptor>()) {
        lock_ = lock.value<QDBusUnixFileDescriptor>();
    }
}

void SleepInhibitor::Release() {
    // The cookie is dropped even when UnInhibit fails, so Held turns false either way.
    if (cookie_) {
        static_cast<void>(Call(session_, kPowerService, kPowerPath, kPowerInterface,
                               QStringLiteral("UnInhibit"), {*cookie_}));
        cookie_.reset();
    }
    // Closing the descriptor ends logind's inhibit.
    lock_ = QDBusUnixFileDescriptor();
}

}  // namespace volt
