#pragma once
// The reasons of a video challenge, one large button each, over the bench screen: the coach
// picks the reason, which leaves in the request's second message. The screen counts the
// seconds since it opened; the main window closes it when the server declares the challenge
// expired or cancelled.

#include <cstdint>
#include <vector>

#include <QTimer>

#include "shell/ScreenPort.h"
#include "shell/TScaledLayout.h"

class QLabel;
class QScrollArea;
class TClickLabel;
class TFillRect;
class TFMXXiButton;

class TFChallengeType : public TScaledLayout, public TScreen {
  Q_OBJECT

public:
  static constexpr qreal kDesignWidth = 600;
  static constexpr qreal kDesignHeight = 900;
  static constexpr qreal kBottomHeight = 84;

  TFChallengeType(TScreenHost& host, QWidget* parent);

  // --- TScreen
  QWidget* Widget() override { return this; }
  void init() override;
  void UpdateUI() override {}
  void DisableTimers() override { TimerTimeExpired.stop(); }

  // --- event handlers
  void ButtClick(TFMXXiButton* button);
  void RectScrollClick();
  void TimerTimeExpiredTimer();
  void FormResize();

  // Row height in design units for a number of reasons.
  static qreal RowHeight(std::size_t reasons);

  // The scroll control heads towards the end of the list (its arrow points down).
  bool Scrolled = true;
  bool FirstTime = true;
  // Milliseconds of a steady clock when the screen was initialised.
  std::int64_t TimeIni = 0;

  QWidget* BgLayout = nullptr;
  QWidget* RectContainer = nullptr;
  QScrollArea* ScrollBox = nullptr;
  QWidget* PanBottom = nullptr;
  TFillRect* RectScroll = nullptr;
  TClickLabel* LblScroll = nullptr;
  TClickLabel* ImgScrollDown = nullptr;
  TClickLabel* ImgScrollUp = nullptr;
  QLabel* LbSecTra = nullptr;
  std::vector<TFillRect*> Rows;
  std::vector<TFMXXiButton*> Buttons;
  QTimer TimerTimeExpired;

  // The steady clock in milliseconds.
  static std::int64_t TickCount();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void CreateBottomBand();
  void AddReasonRow(int index, const QString& reason);

  TScreenHost& FHost;
  QWidget* FRowsHolder = nullptr;
};
