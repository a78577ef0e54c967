#include "connection/TCPReadThread.h"

void TTCPReadThread::Execute() {
  while (!Terminated()) {
    try {
      FData = FClient->ReadLn();
    } catch (const TTcpError&) {
      return;  // the loss itself reached the component through the client's notifications
    }
    if (Terminated()) return;
    if (!FData.empty() && OnData) OnData(FData);
  }
}
