#pragma once
// The side-choice screen of a bench tablet: the coach picks the left or the right bench of the
// scorer's table, then "OK" identifies the tablet for that side; "Home" returns to the menu.
// A side that another tablet already serves, as the server reports it on this connection,
// cannot be chosen; the other side is chosen for it until the own side is free again.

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
  void ChooseSide(TSQSelected side);
  void Highlight();
  void UpdateOkVisibility();

  TFMain& FMain;
  // Team_Position before a side was chosen automatically because it was taken; -1 while the
  // choice is the stored or the user's own.
  int FAutoFrom = -1;
  QWidget* RectShade = nullptr;
  QLabel* LblTitle = nullptr;
  QWidget* RectSides = nullptr;
};
