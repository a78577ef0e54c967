#pragma once
// The main window as the benchmarks need it: nothing a screen or the match service asks of it
// happens, so a measure holds the code under test alone.

#include <cstdint>
#include <string>

#include "service/MainWindowPort.h"
#include "shell/ScreenPort.h"

// The match service's view of the main window.
class TIdleMainWindow : public TMainWindowPort {
public:
  void ParseMessage(const std::string&) override {}
  void UpdateConfig(const TRVMessage&) override {}
  void SetUpdateMainInfo() override {}
  void UpdateLanguage() override {}
  void StartReferee() override {}
  void StartScouting() override {}
  void StartChallengeType() override {}
  void sendCommandToFragment(const std::string&) override {}
  void ShowWaitDialog(const std::string&, const std::string&) override {}
  void DisplayToast(const std::string&) override {}
  void AskTeamPassword() override {}
  void ShowDeviceDisconnected() override {}
  void ConnectionRestored() override {}
  void SetSignalImage(int) override {}
  void SetAddressLabelColor(std::uint32_t) override {}
};

// The screens' view of the main window; the match service, when one is given, is the screens'
// way to the wire.
class TIdleScreenHost : public TScreenHost {
public:
  explicit TIdleScreenHost(TFServiceForm* service = nullptr) : FService(service) {}

  void StartScouting() override {}
  void StartReferee() override {}
  void StartEndMatch() override {}
  void StartLineUp() override {}
  void StartStartingSix() override {}
  void StartSubstitutions() override {}
  void StartChallengeType() override {}
  bool CloseCurrentWindow() override { return false; }
  void setTitolo() override {}
  void ShowConfirmationFrame(const std::string&, int) override {}
  void ShowWarningInSubstitutions() override {}
  void DisplayToast(const std::string&) override {}
  TFServiceForm* Service() override { return FService; }

private:
  TFServiceForm* FService;
};
