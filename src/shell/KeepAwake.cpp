/*
 * Counts keep-awake requests and holds one desktop screen-saver inhibition over the session D-Bus
 * while the count is positive. A nonzero InhibitCookie marks the inhibition as held. Without Qt
 * D-Bus support Inhibit always fails, so only the count changes.
 */
#include "shell/KeepAwake.h"

#include <cstdint>

#include "base/Log.h"

#ifdef RAVELO_HAVE_QTDBUS
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#endif

namespace {

int Counter = 0;
std::uint32_t InhibitCookie = 0;  // 0: no inhibition held

#ifdef RAVELO_HAVE_QTDBUS
// A desktop without the service answers at once; a hung one must not hold the interface.
constexpr int kDBusTimeoutMs = 500;

// Every failure returns false without touching InhibitCookie, so the next request tries again.
bool Inhibit() {
  // Without a session bus address libdbus would try to launch a bus of its own.
  if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
    return false;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    return false;
  }
  QDBusInterface saver("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                       "org.freedesktop.ScreenSaver", bus);
  if (!saver.isValid()) {
    return false;
  }
  saver.setTimeout(kDBusTimeoutMs);
  // The call waits at most kDBusTimeoutMs for the reply.
  const QDBusReply<std::uint32_t> reply =
      saver.call("Inhibit", QCoreApplication::applicationName(), QStringLiteral("Match in progress"));
  if (!reply.isValid()) {
    return false;
  }
  InhibitCookie = reply.value();
  return true;
}

void UnInhibit() {
  if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
    return;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    return;
  }
  QDBusInterface saver("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                       "org.freedesktop.ScreenSaver", bus);
  if (saver.isValid()) {
    saver.setTimeout(kDBusTimeoutMs);
    saver.call("UnInhibit", InhibitCookie);
  }
}
#else
bool Inhibit() { return false; }
void UnInhibit() {}
#endif

}  // namespace

// Each request retries the inhibition while none is held. Example: on, on, off leaves Counter at 1
// and the inhibition held; a second off releases it. An extra off brings Counter back to 0, never
// below.
void SetKeepAwake(bool on) {
  if (on) {
    if (InhibitCookie == 0 && Inhibit()) {
      WriteLog("Keep awake requested");
    }
    ++Counter;
    return;
  }
  --Counter;
  if (Counter <= 0) {
    if (InhibitCookie != 0) {
      UnInhibit();
      InhibitCookie = 0;
    }
    Counter = 0;
  }
}

int KeepAwakeCount() { return Counter; }
