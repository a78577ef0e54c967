#pragma once
// The coach's main screen: the own team's time-outs, video challenges and substitutions, used
// and pending, the substitutions prepared on this tablet, the foreign-player counter, and the
// buttons of every request. It never reads the network: UpdateUI redraws it entirely from the
// shared match state after every processed server command.

#include <QTimer>

#include "model/MatchModel.h"
#include "shell/ScreenPort.h"
#include "shell/TScaledLayout.h"

class QLabel;
class TActivityIndicator;
class TFillEllipse;
class TFillRect;
class TFMXXiButton;
class TOVGridRect;

class TFBenchScouting : public TScaledLayout, public TScreen {
  Q_OBJECT

public:
  static constexpr qreal kDesignWidth = 600;
  static constexpr qreal kDesignHeight = 900;

  TFBenchScouting(TScreenHost& host, QWidget* parent);

  // --- TScreen
  QWidget* Widget() override { return this; }
  void init() override;
  void UpdateUI() override;
  void LoadStrings() override;

  // --- event handlers
  void BtTimeOutClick();
  void BtChallengeClick();
  void BtSubstClick();
  void BtCOnfirmClick();
  void BtAbortClick();
  void BtOpensubsClick();
  void BtResetClick();
  void BtLineupClick();
  void BtStartingSixClick();
  void TimerResizeTimer();

  // Which request the confirmation panel is open for: 0 time-out, 1 video challenge,
  // 2 substitutions.
  int StatusToConfirm = 0;
  bool SendingTimeOut = false;
  bool SendingChallenge = false;

  QWidget* BgLayout = nullptr;
  QWidget* RectMatchInCorso = nullptr;
  QWidget* RectSubst = nullptr;
  QWidget* RectTimeout = nullptr;
  QWidget* RectChallenge = nullptr;
  TFMXXiButton* BtSubst = nullptr;
  TFMXXiButton* BtTimeOut = nullptr;
  TFMXXiButton* BtChallenge = nullptr;
  TOVGridRect* CellsSubst = nullptr;
  TOVGridRect* CellTimeout = nullptr;
  TOVGridRect* CellChallenge = nullptr;
  QLabel* LblSubstDOne = nullptr;
  QLabel* LblPrepare = nullptr;
  TFMXXiButton* BtReset = nullptr;
  QWidget* RectRule = nullptr;
  TFillEllipse* ShapeForeign = nullptr;
  QLabel* LblCountForeign = nullptr;
  QLabel* lblTextForeignCount = nullptr;
  TFillRect* RectChallengeInProgress = nullptr;
  QLabel* LblVC = nullptr;
  QWidget* RectLineUp = nullptr;
  TFMXXiButton* BtLineup = nullptr;
  TFMXXiButton* BtStartingSix = nullptr;
  QLabel* LblStartingsix = nullptr;
  QWidget* RectStartingSIxAlreadySent = nullptr;
  QLabel* LblAlreadySent = nullptr;
  TActivityIndicator* AniIndicator1 = nullptr;
  TFillRect* RectSemiTrasp = nullptr;
  TFillRect* RectService = nullptr;
  QLabel* LblInt = nullptr;
  TFMXXiButton* BtCOnfirm = nullptr;
  TFMXXiButton* BtAbort = nullptr;
  TFillRect* RectSubNotAllowed = nullptr;
  QLabel* Label2 = nullptr;
  TFMXXiButton* BtOpensubs = nullptr;
  QTimer TimerResize;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void CreateRequestBands();
  void CreateForeignCounter();
  void CreateChallengeInProgress();
  void CreateBetweenSets();
  void CreatePanels();

  void ShowRequestAreas(bool matchInCorso, bool lineUp);
  void UpdateHighlights();
  void UpdateEnabling();
  void UpdatePending();
  void SendDeferredSubstitutions();
  void WithdrawConfirmations();
  void UpdateCellNames();

  void ShowRequestConfirmation();
  void HideRequestConfirmation();
  void HideRefusal();
  void ConfirmRequest();
  bool CheckSubstForeignRule();
  void SendSubstitutions();
  void UpdateForeignCounter();
  void ShowChallengeInProgress();
  void HideChallengeInProgress();
  void SendBenchCommand(int code);

  TScreenHost& FHost;
  // The match status when the foreign-rule refusal was shown: a change withdraws it.
  TMatchStatusType FRefusalStatus = msUDefined;
};
