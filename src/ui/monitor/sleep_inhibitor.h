#pragma once
// Keeps the machine awake while a run records: asks the desktop through the freedesktop inhibit
// interfaces over D-Bus not to suspend, and lets go when no channel records. Tried in order:
// the session bus's power management (org.freedesktop.PowerManagement.Inhibit, a cookie), then
// logind on the system bus (org.freedesktop.login1.Manager.Inhibit "sleep:idle", a descriptor
// held open). Where neither answers, nothing happens and recording goes on as before.

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QString>
#include <optional>

namespace volt {

class SleepInhibitor {
  public:
    // The user's session bus and the system bus, connected when recording first starts: a bus
    // connection is a blocking round trip (and, without a session bus, a launch attempt) that
    // start-up need not wait for.
    SleepInhibitor();
    // Given buses (tests run their own daemon); a bus that is not connected is skipped.
    SleepInhibitor(QDBusConnection session, QDBusConnection system);
    ~SleepInhibitor();
    SleepInhibitor(const SleepInhibitor&) = delete;
    SleepInhibitor& operator=(const SleepInhibitor&) = delete;

    // Takes the inhibit while recording is true, releases it otherwise; repeated calls with the
    // same value do nothing.
    void Hold(bool recording);
    // A service granted the request and it is not released yet.
    [[nodiscard]] bool Held() const noexcept { return cookie_.has_value() || lock_.isValid(); }
    // Hold was last called with true (whether or not a service answered).
    [[nodiscard]] bool Wanted() const noexcept { return wanted_; }

  private:
    void Take();
    void Release();

    QDBusConnection session_;
    QDBusConnection system_;
    bool connectOnTake_ = false;
    bool wanted_ = false;
    std::optional<uint> cookie_;    // from the session's power management
    QDBusUnixFileDescriptor lock_;  // from logind: the inhibit lasts while it is open
};

}  // namespace volt
