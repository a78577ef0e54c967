/*
 * Runs one blocking connect and reports a thrown failure through OnConnectionResult.
 */
#include "connection/RequestConnectionThread.h"

void TRequestConnectionThread::Execute() {
  try {
    FClient->Connect();
  } catch (const std::exception& error) {
    if (OnConnectionResult) OnConnectionResult(false, error.what());
  }
}
