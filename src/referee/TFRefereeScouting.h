#pragma once
// The screen of the second referee and, in press mode, of a press operator: both teams on a
// whole court, the scoreboard, the bench connections, the foreign-player counters and warning,
// the starting sixes before the match (press mode), the pending requests of the two benches
// and the clocks. It sends nothing; everything is redrawn from the shared match state after
// every server command.
//
// The implementation is split by concern: TFRefereeScouting.cpp (components, timers, texts),
// TFRefereeScoutingUpdate.cpp (UpdateUI: sides, court, scoreboard, foreign limit, starting
// sixes), TFRefereeRequests.cpp (the request panel) and TFRefereeClocks.cpp (the clocks).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QTimer>

#include "model/MatchModel.h"
#include "referee/RefereeRules.h"
#include "shell/ScreenPort.h"
#include "shell/TScaledLayout.h"

class QLabel;
class TCampo;
class TCampoPlayer;
class TClickLabel;
class TDisplay;
class TFillRect;
class TFMXXiButton;
class TGlyph;
class TSubstList;

class TFRefereeScouting : public TScaledLayout, public TScreen {
  Q_OBJECT

public:
  static constexpr qreal kDesignWidth = 600;
  static constexpr qreal kDesignHeight = 1000;
  // MatchStatusInfo when the server sent no number with the status.
  static constexpr std::int32_t kNoStatusInfo = 99999;
  // Ticks of the press mode's auto-close.
  static constexpr int kAutoCloseTicks = 10;
  // The count-down's label is read from the clock this often, so that it is never a second late.
  static constexpr int kCountDownTickMs = 250;

  TFRefereeScouting(TScreenHost& host, QWidget* parent);
  ~TFRefereeScouting() override;

  // TScreen
  QWidget* Widget() override { return this; }
  void init() override;
  void UpdateUI() override;
  void LoadStrings() override;

  void BtSwitchClick();
  void TimerResizeTimer();
  void TimerPosizionaPalloniTimer();

  // Request panel.
  void UpdateRequestPanel();
  void BtCloseClick();
  void TimerCountDownActionReceivedTimer();
  bool RequestPanelShown() const;

  // Clocks.
  void UpdateClocks();
  void StartIntervalClock();
  void ShowRallyInfo();
  void StartCountDown();
  void StopCountDown();
  void StopIntervalClock();
  void TimerPausaTimer();
  void TimerCountDownTimer();
  // Milliseconds of a monotonic clock: MonotonicMs, which tests may replace.
  std::int64_t TickCount() const { return MonotonicMs(); }
  static std::int64_t SteadyClockMs();
  std::function<std::int64_t()> MonotonicMs = &SteadyClockMs;

  // Tick count when the interval clock started; seconds counted by the count-down, from
  // the tick count when it started.
  std::int64_t TimeIni = 0;
  std::int32_t ContDownValue = 0;
  std::int64_t CountDownStart = 0;
  // The length of the count-down under way: a start dropped while it runs leaves it alone.
  std::int32_t CountDownLength = 0;

  QTimer TimerResize;
  QTimer TimerPosizionaPalloni;
  QTimer TimerPausa;
  QTimer TimerCountDown;
  QTimer TimerCountDownActionReceived;

  // Header.
  TFillRect* RectTestata = nullptr;
  TGlyph* ImgSXStatus = nullptr;
  TGlyph* ImgDXStatus = nullptr;
  TFillRect* RectSqSX = nullptr;
  TFillRect* RectSqDX = nullptr;
  QLabel* LblSqSX = nullptr;
  QLabel* LblSqDX = nullptr;
  TGlyph* ImgVS = nullptr;

  // Main panel.
  QWidget* PanMain = nullptr;
  QWidget* RectScore = nullptr;
  TCampoPlayer* plyScoreSX = nullptr;
  TCampoPlayer* plyScoreDX = nullptr;
  QWidget* RectCampo = nullptr;
  TCampo* Campo1 = nullptr;
  TGlyph* ImgServeSX = nullptr;
  TGlyph* ImgServeDX = nullptr;
  QWidget* RectDisplay = nullptr;
  TDisplay* Display2 = nullptr;
  QWidget* PanActionInterval = nullptr;
  QLabel* LabelSec = nullptr;
  TGlyph* GlyphCrono = nullptr;
  QLabel* LblTimeScorr = nullptr;
  QLabel* LblPress = nullptr;
  QWidget* PanBottom = nullptr;
  TFMXXiButton* BtSwitch = nullptr;
  TGlyph* ImgLogo = nullptr;
  QWidget* RectCDTimeOut = nullptr;
  TFillRect* RectProgressTimeOutBack = nullptr;
  TFillRect* RectProgressTimeOut = nullptr;
  QLabel* LbCountDown = nullptr;

  // Foreign counters and warning.
  TGlyph* ImgCountForeignSX = nullptr;
  QLabel* LblCountForeignSX = nullptr;
  TGlyph* ImgCountForeignDX = nullptr;
  QLabel* LblCOuntForeignDX = nullptr;
  TFillRect* RectForeignWarning = nullptr;
  QLabel* LblTeamA = nullptr;
  QLabel* LblTeamB = nullptr;

  // Starting sixes (press mode, before the match).
  TFillRect* PanStartingSix = nullptr;
  QLabel* LblTitolo = nullptr;
  QWidget* PanStartingFiveSX = nullptr;
  QWidget* PanStartingFiveDX = nullptr;

  // Request panel.
  TFillRect* PanShadow = nullptr;
  TFillRect* RectActionReceived = nullptr;
  QWidget* RectMainSubst = nullptr;
  TFillRect* RectSubst = nullptr;
  QLabel* LblSub = nullptr;
  TSubstList* SubstListSX = nullptr;
  TSubstList* SubstListDX = nullptr;
  QWidget* RectMainTimeOut = nullptr;
  TFillRect* RectTimeOut = nullptr;
  QLabel* LblTimeOut = nullptr;
  QLabel* LblTimeOutSX = nullptr;
  QLabel* LblTimeOutDX = nullptr;
  QWidget* RectMainChallenge = nullptr;
  TFillRect* RectChallenge = nullptr;
  QLabel* LblChallenge = nullptr;
  TFillRect* RectPrgSX = nullptr;
  TFillRect* RectPrgDX = nullptr;
  QLabel* LblPrgSX = nullptr;
  QLabel* LblPrgDX = nullptr;
  QLabel* LblTeamVCSx = nullptr;
  QLabel* LblTeamVCDx = nullptr;
  QLabel* LblMotiveVCSx = nullptr;
  QLabel* LblMotiveVCDx = nullptr;
  TFillRect* LineSepVC = nullptr;
  QWidget* RectClose = nullptr;
  QLabel* LabelClose = nullptr;
  TFMXXiButton* BtClose = nullptr;
  TClickLabel* RectTap = nullptr;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void BuildHeader();
  void BuildMainPanel();
  void BuildForeignWarning();
  void BuildStartingSix();
  void BuildRequestPanel();
  void BuildClocks(QWidget* parent);

  // What the court is drawn from. The court makes its tokens anew when it is filled, so it
  // is filled only when one of these changed since the last update.
  struct TCourtInputs {
    bool Inverted = false;
    bool SeparateLiberi = false;
    int Height = 0;
    std::string Six1, Six2;
    std::vector<TMatchPlayer> Players1, Players2, Liberi1, Liberi2;
    bool operator==(const TCourtInputs&) const = default;
  };
  TCourtInputs CourtInputs() const;

  // UpdateUI's steps.
  void LogMatchStatus() const;
  void UpdateStartingSixes();
  void FillTeamOnCourt(const TMatchTeam& team, bool rightHalf);
  void FillStartingSixColumn(const QString& side, const std::string& six,
                             const std::vector<TMatchPlayer>& liberi);
  void UpdateSides(bool fillCourt);
  void UpdateForeignLimit();

  // Request panel helpers.
  void PlaceRequestSections(qreal timeOutHeight, qreal challengeHeight, qreal lineHeight);
  // The label's text at the largest size up to maxPixels that fits its box.
  void FitLabelText(QLabel* label, qreal maxPixels);
  void ShowChallengeOrder(QLabel* order, QLabel* team, double otherTime, double ownTime,
                          std::int32_t n, TFillRect* box, QLabel* reason);

  TScreenHost& FHost;
  // Seconds counted by the press mode's auto-close of the request panel.
  int FAutoCloseCounter = 0;
  // The inputs of the court as last drawn; none before the first update.
  std::optional<TCourtInputs> FDrawnCourt;
  // The team (1 or 2) last marked serving; 0 before any. The ball follows it across a
  // switch of sides while neither team is marked.
  int FServingTeam = 0;
};
