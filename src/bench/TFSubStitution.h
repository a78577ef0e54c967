#pragma once
// The coach's substitution entry: the own team's six on a half court, the bench in a roster,
// and pairs made by tapping a player on court and a player on the bench. The prepared pairs are
// kept in the own team's requestSubstitutionList; the screen sends nothing itself.
//
// The implementation is split by concern: TFSubStitution.cpp (layout, lifecycle, rebuild,
// buttons), TFSubStitutionPairing.cpp (taps, pairs, automatic partners, undo, restore),
// TFSubStitutionRules.cpp (locks, unders, send buttons, foreign-player warning).

#include <optional>
#include <string>
#include <vector>

#include <QPixmap>
#include <QString>
#include <QTimer>

#include "model/ForeignRule.h"
#include "model/MatchModel.h"
#include "shell/ScreenPort.h"
#include "shell/TScaledLayout.h"

class QLabel;
class TCampo;
class TCampoPlayer;
class TFillRect;
class TFMXXiButton;
class TOVGridRect;
class TRoster;

class TFSubStitution : public TScaledLayout, public TScreen {
  Q_OBJECT

public:
  static constexpr int kDesignWidth = 600;
  static constexpr int kDesignHeight = 900;

  explicit TFSubStitution(TScreenHost& host, QWidget* parent = nullptr);

  // TScreen
  QWidget* Widget() override { return this; }
  void init() override;
  void UpdateUI() override;
  void LoadStrings() override;
  void Initialize() override;

  // Named components, for the tests and tools that look at the screen.
  TCampo* Sestetti = nullptr;
  TRoster* Roster = nullptr;
  TOVGridRect* SostituzioniFatte = nullptr;
  TFMXXiButton* BtSend = nullptr;
  TFMXXiButton* BtPrepare = nullptr;
  TFMXXiButton* BtAbort = nullptr;
  QLabel* Label1 = nullptr;
  QWidget* BgLayout = nullptr;
  QWidget* RectForeignPlayersWarning = nullptr;
  TCampoPlayer* cpLibero1 = nullptr;
  TCampoPlayer* cpLibero2 = nullptr;
  TFillRect* RectBackgroundStranieri = nullptr;
  QLabel* ImgForeignIcon = nullptr;
  QLabel* lblForeignDescription = nullptr;
  QTimer TimerResize;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void FormCreate();
  void RosterClick();
  void SestettiClick();
  void BtSendClick();
  void BtPrepareClick();
  void BtAbortClick();
  void TimerResizeTimer();
  TMatchTeam& OwnTeam() const;
  // "SX" or "DX": which team the log lines name.
  std::string Side() const;

  // Pairing (TFSubStitutionPairing.cpp).
  bool PairSelection(bool adding);
  void UndoPlayerOut(TCampoPlayer* t);
  void UndoPlayerIn(TCampoPlayer* t);
  void RemovePreparedWhere(bool byIncoming, const QString& number);
  void AutoEnter(const std::string& recap, const QString& number);
  void AutoLeave(const std::string& recap, const QString& number);
  void RecolourPairs();
  void RestorePrepared();
  bool CanRestore(const TSubstitution& prepared) const;
  void RemoveSubsAlreadyDone(TMatchTeam& team);
  void CheckCourtChanged();
  // A bench token that may never come on: a player already on court (an under replaced by
  // the libero is listed on the bench for the under rule) or one who left by an exceptional
  // substitution.
  bool NeverIncoming(const QString& number) const;
  // The number already leaves the court in a prepared pair (a number listed twice on court).
  bool AlreadyLeaving(const QString& number) const;
  void DisableNeverIncoming();
  QRgb NextFreeColour() const;
  qreal BenchPlayerSize() const;
  // The token of that number, or none: on the bench, on the court.
  TCampoPlayer* BenchToken(const QString& number) const;
  TCampoPlayer* CourtToken(const QString& number) const;

  // Rules (TFSubStitutionRules.cpp).
  void CheckEntratiUsciti();
  void DisableDonePairs();
  void UpdateSendButtons();
  void UpdateUnderState();
  void CheckUnderUnAssignedOnCourt();
  void CheckUnderUnAssignedOnBench();
  void UpdateForeignWarning(const std::vector<TSubstitution>& prepared);
  // The foreign count after the prepared list and whether it keeps the limit (always kept
  // while the rule is inactive); nationals + foreign must still make a full six.
  bool ForeignRuleKept(const std::vector<TSubstitution>& prepared, TForeignCount& count) const;
  // Why the prepared list cannot leave the tablet, or empty when it can: checked once more
  // when SEND or PREPARE is tapped.
  std::string PreparedListFault() const;
  void SetPreparedProgress();
  bool IsUnderInPlayerList(const std::string& number) const;
  void UpdateGridDescription();

  TScreenHost& FHost;
  // The shirt numbers of court slots 0..5 after the previous rebuild, sorted; empty before the
  // first.
  std::vector<QString> OldPlayers;
  std::optional<QString> oPlayerSelectedRoster;
  std::optional<QString> oPlayerSelectedSestetto;
  // The two foreign-information icons in the active language, and the one shown (-1 none).
  QPixmap FForeignIcons[2];
  int FForeignIconShown = -1;
  // Closing was asked for: the screen no longer acts on its own.
  bool FClosing = false;
};
