#pragma once
// Tells the user that the match is over. Passive: it does not react to server updates; the
// main window replaces it as soon as the match status is no longer the match end.

#include <QTimer>

#include "shell/ScreenPort.h"
#include "shell/TScaledLayout.h"

class QLabel;

class TFEndMatch : public TScaledLayout, public TScreen {
  Q_OBJECT

public:
  static constexpr qreal kDesignWidth = 600;
  static constexpr qreal kDesignHeight = 900;

  explicit TFEndMatch(QWidget* parent);

  // --- TScreen
  QWidget* Widget() override { return this; }
  void init() override;
  void UpdateUI() override {}
  void LoadStrings() override;

  void TimerResizeTimer();

  QLabel* Label1 = nullptr;
  QTimer TimerResize;
};
