// Coming back by itself: while the box says that the device is disconnected, the tablet tries
// the active server again, quietly, every few seconds, until it answers or the user leaves
// the screen. Every attempt is logged by the match service.

#include <QLabel>

#include "base/Log.h"
#include "model/MatchState.h"
#include "shell/LabelStyle.h"
#include "shell/TFMain.h"
#include "shell/TOverlay.h"

void TFMain::StartRetryingConnection() {
  LblRetrying->setText(Tr("Trying again by itself every 5 seconds."));
  LblRetrying->show();
  // An attempt that took long to fail (a server that does not answer at all) counts against
  // the pause, so that one begins every kRetryConnectionMs.
  const qint64 sinceLast = FRetryClock.isValid() ? FRetryClock.elapsed() : 0;
  FTimerRetryConnection.start(static_cast<int>(qMax<qint64>(0, kRetryConnectionMs - sinceLast)));
}

void TFMain::StopRetryingConnection() {
  FTimerRetryConnection.stop();
  FRetryClock.invalidate();
  LblRetrying->hide();
}

void TFMain::TimerRetryConnectionTimer() {
  FTimerRetryConnection.stop();
  // Only while the box still says so over a match screen: the user may have left meanwhile.
  if (!MessageBoxShowing() || FMessageMode != 0 || CurrentWindow == -1) {
    StopRetryingConnection();
    return;
  }
  FRetryClock.start();
  RetryServerConnection();
}

void TFMain::ConnectionRestored() {
  const bool disconnectedShown = MessageBoxShowing() && FMessageMode == 0;
  StopRetryingConnection();
  if (!disconnectedShown) {
    return;
  }
  WriteLog("Connection back: the disconnected message closes by itself");
  OutMessageBox->hide();
}
