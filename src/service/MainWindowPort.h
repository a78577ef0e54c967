#pragma once
// What the match service asks of the main window. The service declares it; the shell's main
// window implements it; tests use a recording fake. Every call but ParseMessage arrives on the
// user-interface thread.

#include <cstdint>
#include <string>

#include "model/RVMessage.h"

class TMainWindowPort {
public:
  virtual ~TMainWindowPort() = default;

  // A line read by the connection: appends it to the queue of the parsing thread when that
  // exists. The one call that arrives on another thread (the connection's read thread); it
  // must only queue the line and return.
  virtual void ParseMessage(const std::string& Data) = 0;

  // After every correctly parsed line: refresh the open screen, open the screen the match
  // requires, refresh the header.
  virtual void UpdateConfig(const TRVMessage& mess) = 0;
  virtual void SetUpdateMainInfo() = 0;
  virtual void UpdateLanguage() = 0;
  virtual void StartReferee() = 0;
  virtual void StartScouting() = 0;
  virtual void StartChallengeType() = 0;
  virtual void sendCommandToFragment(const std::string& command) = 0;

  virtual void ShowWaitDialog(const std::string& title, const std::string& messaggio) = 0;
  // Hides the wait panel and shows a toast.
  virtual void DisplayToast(const std::string& infoMessage) = 0;
  virtual void AskTeamPassword() = 0;
  virtual void ShowDeviceDisconnected() = 0;
  // The connection is up again (after the identification it sends, if any).
  virtual void ConnectionRestored() = 0;

  // The reception glyph ImgSignal: -1 shows no image, 0.. an image of its list.
  virtual void SetSignalImage(int imageIndex) = 0;
  // Text colour (ARGB) of the server address label LblIp.
  virtual void SetAddressLabelColor(std::uint32_t argb) = 0;
};
