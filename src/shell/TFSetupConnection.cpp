/*
 * A scaled screen where a bench tablet picks its team side and confirms it. init resets the choice
 * from Settings.Team_Position and starts a single-shot timer; its tick highlights the chosen
 * button, decides whether OK shows and reveals the background. UpdateUI disables a side the server
 * reports as taken by another tablet. When the tablet's own side is taken and the other is free,
 * UpdateUI moves the choice across, and it moves it back once that side frees. OK passes the
 * client type to the main window, then reconnects or sends identification.
 */
#include "shell/TFSetupConnection.h"

#include <QLabel>

#include "base/Log.h"
#include "base/Translate.h"
#include "model/MatchState.h"
#include "shell/LabelStyle.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFMain.h"
#include "shell/TFillRect.h"

namespace {

constexpr QRgb kBlue = 0xFF0095CC;
constexpr QRgb kBlueDown = 0xFF3EBCEA;
constexpr QRgb kWhite = 0xFFFFFFFF;
// Delay from init to the tick that highlights the choice and shows the background.
constexpr int kResizeMs = 500;

// Side buttons inside RectSides: the chosen one is taller.
constexpr qreal kLeftX = 40;
constexpr qreal kRightX = 310;
constexpr qreal kSideWidth = 250;

void PaintChosen(TFMXXiButton* button) {
  button->SetColorDark(kBlue);
  button->SetColorLight(kBlue);
  button->SetColorBorder(kBlue);
  button->SetColorText(kWhite);
  button->SetDownColorDark(kBlueDown);
  button->SetDownColorLight(kBlueDown);
  button->SetDownColorBorder(kBlueDown);
  button->SetDownColorText(kWhite);
  SetDesignTextSize(button, 50);
}

// Both Paint functions set a text size, so any other size must be set after them, as ButtonOK and
// ButtonBack do. This look keeps the same colours when pressed.
void PaintOther(TFMXXiButton* button) {
  button->SetColorDark(kWhite);
  button->SetColorLight(kWhite);
  button->SetColorBorder(kBlue);
  button->SetColorText(kBlue);
  button->SetDownColorDark(kWhite);
  button->SetDownColorLight(kWhite);
  button->SetDownColorBorder(kBlue);
  button->SetDownColorText(kBlue);
  SetDesignTextSize(button, 40);
}

TFMXXiButton* MakeButton(QWidget* parent, const char* name, const QRectF& design) {
  auto* button = new TFMXXiButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(design.toAlignedRect());
  return button;
}

}  // namespace

TFSetupConnection::TFSetupConnection(TFMain& main, QWidget* parent)
    : TScaledLayout(parent, QSizeF(kDesignWidth, kDesignHeight)), FMain(main) {
  setObjectName(QStringLiteral("FSetupConnection"));
  TimerResize.setObjectName(QStringLiteral("TimerResize"));
  TimerResize.setParent(this);
  TimerResize.setInterval(kResizeMs);
  TimerResize.setSingleShot(true);
  connect(&TimerResize, &QTimer::timeout, this, &TFSetupConnection::TimerResizeTimer);

  BgLayOut = new QWidget(this);
  BgLayOut->setObjectName(QStringLiteral("BgLayOut"));
  BgLayOut->setGeometry(0, 0, kDesignWidth, kDesignHeight);
  LblTitle = new QLabel(BgLayOut);
  LblTitle->setObjectName(QStringLiteral("LblTitle"));
  LblTitle->setGeometry(0, 60, kDesignWidth, 70);
  LblTitle->setAlignment(Qt::AlignCenter);
  SetLabelFont(LblTitle, 40, true);
  SetTextColor(LblTitle, kBlue);
  RectSides = new QWidget(BgLayOut);
  RectSides->setObjectName(QStringLiteral("RectSides"));
  RectSides->setGeometry(0, 180, kDesignWidth, 200);
  BtLeft = MakeButton(RectSides, "BtLeft", QRectF(kLeftX, 84, kSideWidth, 90));
  BtRight = MakeButton(RectSides, "BtRight", QRectF(kRightX, 96.5, kSideWidth, 65));
  ButtonOK = MakeButton(BgLayOut, "ButtonOK", QRectF(150, 460, 300, 100));
  PaintChosen(ButtonOK);
  SetDesignTextSize(ButtonOK, 44);
  ButtonBack = MakeButton(BgLayOut, "ButtonBack", QRectF(150, 640, 300, 80));
  PaintOther(ButtonBack);
  SetDesignTextSize(ButtonBack, 32);
  RectShade = new TFillRect(this, 0x99000000);
  RectShade->setObjectName(QStringLiteral("RectShade"));
  RectShade->setGeometry(0, 0, kDesignWidth, kDesignHeight);

  connect(BtLeft, &TFMXXiButton::clicked, this, &TFSetupConnection::BtLeftClick);
  connect(BtRight, &TFMXXiButton::clicked, this, &TFSetupConnection::BtRightClick);
  connect(ButtonOK, &TFMXXiButton::clicked, this, &TFSetupConnection::ButtonOKClick);
  connect(ButtonBack, &TFMXXiButton::clicked, this, &TFSetupConnection::ButtonBackClick);

  // Creation: shaded layer and background hidden until the first resize tick.
  RectShade->hide();
  BgLayOut->hide();
  LoadStrings();
  UpdateUI();
}

void TFSetupConnection::LoadStrings() {
  LblTitle->setText(Tr("Team Position"));
  BtLeft->SetText(Tr("LEFT"));
  BtRight->SetText(Tr("RIGHT"));
  ButtonOK->SetText(Tr("Ok"));
  ButtonBack->SetText(Tr("Home"));
  SetSpecialLangButtons(static_cast<QWidget*>(this));
}

void TFSetupConnection::init() {
  MatchStatus = msUDefined;
  // Team_Position 1 means right; any other value, 0 included, gives left.
  SQ_Selected = Settings.Team_Position == 1 ? sqsRight : sqsLeft;
  oSqSelected = SQ_Selected;
  TimerResize.start();
}

void TFSetupConnection::TimerResizeTimer() {
  // Highlight places and paints the buttons before BgLayOut is shown, so they appear in their
  // final form.
  TimerResize.stop();
  Highlight();
  UpdateOkVisibility();
  BgLayOut->show();
}

void TFSetupConnection::UpdateUI() {
  // The sides taken are those the server reported on this connection, never those of an
  // earlier run. Once this tablet has identified for a side, the server reports that side as
  // taken too, and it must stay this tablet's choice.
  const std::string type = FMain.ClientType();
  // "7" is the left bench and "8" the right, as ButtonOKClick sets them. A side is disabled only
  // if it is reported connected and this tablet is not identified as that side.
  BtLeft->setEnabled(!(LeftBenchConnected && type != "7"));
  BtRight->setEnabled(!(RightBenchConnected && type != "8"));
  // The tablet's own side, as stored or tapped, and the free side chosen for it while taken.
  const int own = FAutoFrom >= 0 ? FAutoFrom : Settings.Team_Position;
  TFMXXiButton* ownButton = own == 1 ? BtRight : BtLeft;
  TFMXXiButton* otherButton = own == 1 ? BtLeft : BtRight;
  // Example: the stored side is 0 (left), left is taken and right is free. FAutoFrom becomes 0 and
  // the choice moves right. Once left frees, FAutoFrom returns to −1 and the choice goes back
  // left. If both sides are taken, nothing moves and OK is disabled.
  if (!ownButton->isEnabled() && otherButton->isEnabled()) {
    if (FAutoFrom < 0) {
      FAutoFrom = own;
      ChooseSide(own == 1 ? sqsLeft : sqsRight);
    }
  } else if (FAutoFrom >= 0 && ownButton->isEnabled()) {
    WriteLog("Own side free again");
    FAutoFrom = -1;
    ChooseSide(own == 1 ? sqsRight : sqsLeft);
  }
  UpdateOkVisibility();
  ButtonOK->setEnabled(BtLeft->isEnabled() || BtRight->isEnabled());
}

void TFSetupConnection::UpdateOkVisibility() {
  ButtonOK->setVisible(!Settings.IPADDressServer1.empty() && ConnectionState == 0);
}

void TFSetupConnection::BtLeftClick() {
  // A tap makes the tapped side the tablet's own, so no automatic move back follows.
  FAutoFrom = -1;
  ChooseSide(sqsLeft);
}

void TFSetupConnection::BtRightClick() {
  FAutoFrom = -1;
  ChooseSide(sqsRight);
}

void TFSetupConnection::ChooseSide(TSQSelected side) {
  WriteLog(side == sqsLeft ? "Team Left Selected" : "Team Right Selected");
  SQ_Selected = side;
  // 0 for left and 1 for right, the values that init, UpdateUI and ButtonOKClick read back.
  Settings.Team_Position = side == sqsLeft ? 0 : 1;
  FMain.setTitolo();
  Highlight();
}

void TFSetupConnection::Highlight() {
  TFMXXiButton* chosen = SQ_Selected == sqsLeft ? BtLeft : BtRight;
  TFMXXiButton* other = SQ_Selected == sqsLeft ? BtRight : BtLeft;
  const qreal chosenX = chosen == BtLeft ? kLeftX : kRightX;
  const qreal otherX = other == BtLeft ? kLeftX : kRightX;
  PlaceAt(chosen, QRectF(chosenX, 84, kSideWidth, 90));
  PlaceAt(other, QRectF(otherX, 96.5, kSideWidth, 65));
  PaintChosen(chosen);
  PaintOther(other);
}

void TFSetupConnection::ButtonOKClick() {
  // Any non-zero position is sent as the right bench, "8".
  const std::string type = Settings.Team_Position != 0 ? "8" : "7";
  FMain.SetClientType(type);
  WriteLog("Connect with team " + type);
  if (ConnectionState != 0) {
    FMain.TryReconnect();
    return;
  }
  WriteLog("Send Set Client after FSetupConnection.ButtonOKClick...");
  FMain.SendClientIdentification(true);
}

void TFSetupConnection::ButtonBackClick() {
  WriteLog("Back to menu pressed");
  FMain.CloseCurrentWindow();
}

void TFSetupConnection::resizeEvent(QResizeEvent* event) {
  // Text sizes are reapplied after the base class has handled the resize.
  TScaledLayout::resizeEvent(event);
  ApplyDesignTextSizes(this);
}
