#pragma once
// The activity report: once per run, on its own thread, the tablet tells the maker's activity
// service which product, device and release it is, and keeps the identifier of the activity
// record that the service answers with (an integer, or a text of digits). Its outcome is only
// logged.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "model/MatchState.h"
#include "shell/SettingsStore.h"

// The path of the report at the activity service.
inline constexpr const char* kSoftwareLastActivityPath = "/services/services/SoftwareLastActivity";

// The address of the activity service (scheme, host and optional port, without the path):
// the build's RAVELO_ACTIVITY_URL unless another address was set.
std::string ActivityServiceUrl();
// Sets the address of the activity service (tests); an empty address restores the build's.
void SetActivityServiceUrl(const std::string& url);

// Whether the report may go to this address: https anywhere; plain http only to this device
// (localhost, 127.0.0.0/8, ::1), as the tests' local service is, so that a build pointed at
// an http address never sends the report in clear text over the network.
bool ActivityReportAllowed(const std::string& url);

struct TActivityReportOptions {
  std::string ServiceUrl = ActivityServiceUrl();
  std::string DeviceId = GetVolumeSerial();
  std::string Release = AppVersion;
  // The report never holds the program longer than this, whatever the network does.
  std::chrono::milliseconds ConnectTimeout{3000};
  std::chrono::milliseconds TotalTimeout{8000};
  // A longer answer is not an identifier; the transfer stops there.
  std::size_t MaxAnswerBytes = 64 * 1024;
};

class TUpdateAppActivity {
public:
  // Starts the report on its own thread at once.
  explicit TUpdateAppActivity(std::shared_ptr<TSettingsStore> store, TActivityReportOptions options = {});
  // Stops a report still running (without waiting for its time-outs) and joins the thread.
  ~TUpdateAppActivity();
  TUpdateAppActivity(const TUpdateAppActivity&) = delete;
  TUpdateAppActivity& operator=(const TUpdateAppActivity&) = delete;

  // Waits until the report has ended; false when it is still running after timeout.
  bool WaitFinished(std::chrono::milliseconds timeout);

  // The report body sent for these values.
  static std::string ReportBody(const std::string& deviceId, const std::string& release);

private:
  void Execute();
  void Report();

  std::shared_ptr<TSettingsStore> FStore;
  TActivityReportOptions FOptions;
  void* FMulti = nullptr;  // the transfer's CURLM handle, woken by the destructor
  std::atomic<bool> FStop{false};
  std::mutex FFinishedLock;
  std::condition_variable FFinishedChanged;
  bool FFinished = false;
  std::thread FThread;
};
