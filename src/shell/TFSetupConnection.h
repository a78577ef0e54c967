#pragma once
// The side-choice screen of a bench tablet: the coach picks the left or the right bench of the
// scorer's table, then "OK" identifies the tablet for that side; "Home" returns to the menu.
// A side that another tablet already serves cannot be chosen.

#include <QTimer>

#include "shell/TScaledLayout.h"

class QLabel;
class TFMXXiButton;
class TFMain;

enum TSQSelected { sqsLeft, sqsRight };

class TFSetupConnection : public TScaledLayout {
  Q_OBJECT

public:
  static constexpr qreal kDesignWidth = 600;
  static constexpr qreal kDesignHeight = 910;

  TFSetupConnection(TFMain& main, QWidget* parent);

  void init();
  void UpdateUI();
  void LoadStrings();

  void BtLeftClick();
  void BtRightClick();
  void ButtonOKClick();
  void ButtonBackClick();
  void TimerResizeTimer();

  TSQSelected SQ_Selected = sqsLeft;
  TSQSelected oSqSelected = sqsLeft;

  TFMXXiButton* BtLeft = nullptr;
  TFMXXiButton* BtRight = nullptr;
  TFMXXiButton* ButtonOK = nullptr;
  TFMXXiButton* ButtonBack = nullptr;
  QWidget* BgLayOut = nullptr;
  QTimer TimerResize;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void Highlight();
  void UpdateOkVisibility();

  TFMain& FMain;
  QWidget* RectShade = nullptr;
  QLabel* LblTitle = nullptr;
  QWidget* RectSides = nullptr;
};
