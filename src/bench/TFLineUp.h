#pragma once
// The line-up screen: between sets the coach places six players of the team's roster in the
// six zones of a half court, may rotate them, and sends the line-up of the next set to the
// score sheet (SET_LUP_ROSTER). It always works on the left half of the court component,
// whichever side the team plays on.

#include <array>
#include <string>

#include "model/ForeignRule.h"
#include "shell/ScreenPort.h"
#include "shell/TScaledLayout.h"

class QLabel;
class TCampo;
class TCampoPlayer;
class TFillRect;
class TFMXXiButton;
class TRoster;

enum class TRotation { Orario, AntiOrario };

class TFLineUp : public TScaledLayout, public TScreen {
  Q_OBJECT

public:
  static constexpr qreal kDesignWidth = 600;
  static constexpr qreal kDesignHeight = 900;

  // FormCreate.
  TFLineUp(TScreenHost& host, QWidget* parent);

  // --- TScreen
  QWidget* Widget() override { return this; }
  // Init: texts, the foreign warning's contents hidden, Initialize.
  void init() override;
  // Rebuilds roster, court and libero tokens from the shared state and GiocatoriInCampo.
  void Initialize() override;
  void UpdateUI() override;
  void LoadStrings() override;

  // --- event handlers
  void RosterClick();
  void SestettiClick();
  void BtResetClick();
  void BtRotateAntiOrarioClick();
  void BtRotateOrarioClick();
  void BtnSendClick();
  void BtnAbortClick();

  // Places the roster's selected player in a zone (slot index 0..5), or in the first free
  // zone for -1.
  void AddSelectedToCourt(int position);
  void ShiftEnteredPlayers(TRotation direction);
  void UpdateForeignWarning();

  // The shirt number placed in each zone (index 0 is zone 1); empty when none. It survives a
  // rebuild of the court, but not a reset nor a change of the own team.
  std::array<std::string, 6> GiocatoriInCampo;

  QLabel* LblTitolo = nullptr;
  TFMXXiButton* BtReset = nullptr;
  TCampo* Sestetti = nullptr;
  TFMXXiButton* BtRotateAntiOrario = nullptr;
  TFMXXiButton* BtRotateOrario = nullptr;
  TRoster* Roster = nullptr;
  QWidget* RectForeignPlayersWarning = nullptr;
  TCampoPlayer* cpLibero1 = nullptr;
  TCampoPlayer* cpLibero2 = nullptr;
  TFillRect* RectBackgroundStranieri = nullptr;
  QLabel* ImgForeignIcon = nullptr;
  QLabel* lblForegnLimitDescription2 = nullptr;
  QWidget* RectRule2 = nullptr;
  QWidget* Ellipse1 = nullptr;
  QLabel* LblCountForeign2 = nullptr;
  TFMXXiButton* BtnAbort = nullptr;
  TFMXXiButton* BtnSend = nullptr;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  // The foreign count of the players on court and whether it breaks the limit.
  TForeignCount ForeignOnCourt() const;
  // The foreign-player rule is active and the six on court break it.
  bool ForeignRuleBroken() const;
  void SetForeignIcon(int index);
  void UpdateSendButton();
  // Roster tokens as large as the court's.
  void SizeRosterTokens();

  TScreenHost& FHost;
  int FForeignIcon = -1;
  // The team whose zones GiocatoriInCampo holds: MatchTeamSX (true) or MatchTeamDX.
  bool FZonesTeamSX = true;
};
