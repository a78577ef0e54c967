// The main window's geometry, its regions, the mode menu's visibility and the header.

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "base/Log.h"
#include "base/Translate.h"
#include "model/MatchState.h"
#include "service/TeamDecoders.h"
#include "shell/LabelStyle.h"
#include "shell/TFMain.h"
#include "shell/TFSetupConnection.h"
#include "shell/TFillRect.h"
#include "shell/TOverlay.h"
#include "shell/TScaledLayout.h"

namespace {

// This is the header fill for every window without team colours, with white text.
constexpr QRgb kHeaderBlue = 0xFF1E90FF;

}  // namespace

// A landscape screen becomes a centred portrait strip whose width is 9/16 of the full screen
// height. For example, 1920x1080 with a 40-pixel taskbar gives height 1040, width 607 and left
// 656. A negative taskbar counts as zero.
TMainWindowGeometry ComputeMainWindowGeometry(QSize screen, int taskbarHeight) {
  TMainWindowGeometry result;
  int width = screen.width();
  const int height = screen.height() - qMax(0, taskbarHeight);
  if (width > height) {
    width = screen.height() * 9 / 16;
    result.Resized = true;
  }
  result.Window = QRect((screen.width() - width) / 2, 0, width, height);
  return result;
}

// Bytes 0 and 2 are swapped, byte 1 is kept, and alpha is forced opaque, so the received top byte
// is dropped. For example, 0x00123456 becomes 0xFF563412.
std::uint32_t ServerColorToArgb(std::int32_t received) {
  const auto value = static_cast<std::uint32_t>(received);
  const std::uint32_t red = value & 0xFFu;
  const std::uint32_t blue = (value >> 16) & 0xFFu;
  return 0xFF000000u | (red << 16) | (value & 0x0000FF00u) | blue;
}

void TFMain::ResizeMainWindow() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, the window's own size is used and the taskbar is zero.
  const QRect full = screen ? screen->geometry() : QRect(0, 0, width(), height());
  const QRect available = screen ? screen->availableGeometry() : full;
  WriteLog("Resize Main Window");
  WriteLog("Screen size: " + std::to_string(full.width()) + "x" + std::to_string(full.height()));
  // The taskbar is what the available geometry leaves out of the screen.
  const int taskbar = full.height() - available.height();
  const TMainWindowGeometry geometry = ComputeMainWindowGeometry(full.size(), taskbar);
  const std::string size = std::to_string(full.width()) + "x" + std::to_string(geometry.Window.height());
  WriteLog("Screen size Without task bar: " + size);
  WriteLog("New Width x Height: " + size);
  FResized = geometry.Resized;
  if (FResized) {
    WriteLog("Redefine Width: " + std::to_string(geometry.Window.width()));
  }
  // The status bar and header heights are 3% and 8% of the full screen height, taskbar included.
  // LayoutRegions scales them.
  FStatusHeight = full.height() * 3.0 / 100.0;
  FHeaderHeight = full.height() * 8.0 / 100.0;
  // The window rectangle is relative to the screen; translating it by the screen's top-left places
  // it on that screen.
  setGeometry(geometry.Window.translated(full.topLeft()));
  LayoutRegions();
  // The message box, settings and wait overlays follow the window's size by themselves; the
  // settings box sits at the top of its overlay, above the keypad.
  WriteLog("Defined Window positions");
}

void TFMain::LayoutRegions() {
  if (!OutStatus) {
    return;
  }
  // The heights are scaled by height()/kDesignHeight only while FFirstTime is set; otherwise they
  // are used as stored.
  const qreal scale = FFirstTime ? height() / static_cast<qreal>(kDesignHeight) : 1.0;
  const int status = qRound(FStatusHeight * scale);
  // A hidden header still gets its geometry, but the client area starts right below the status
  // bar.
  const int header = OutHeader->isHidden() ? 0 : qRound(FHeaderHeight * scale);
  OutStatus->setGeometry(0, 0, width(), status);
  OutHeader->setGeometry(0, status, width(), qRound(FHeaderHeight * scale));
  OutClient->setGeometry(0, status + header, width(), qMax(0, height() - status - header));
  // A hidden client area gets its resize event only when shown; its content is placed now.
  LayoutClient();
  UpdateTitleAlignment();
  ApplyDesignTextSizes(this);
}

void TFMain::LayoutClient() {
  const QRect area = OutClient->rect();
  LayoutMenu->setGeometry(area);
  if (FWindowFSetup) {
    FWindowFSetup->setGeometry(area);
  }
  for (auto& [kind, slot] : FSlots) {
    if (slot.Widget) {
      slot.Widget->setGeometry(area);
    }
  }
}

void TFMain::ShowMainMenu() {
  LabelRelease->show();
  // The release line sits under a 46-high title. HideMainMenu gives it zero height and lets the
  // title fill the header.
  TScaledLayout::PlaceAt(LabelRelease, QRectF(0, 50, kDesignWidth, 26));
  TScaledLayout::PlaceAt(LblTitolo, QRectF(0, 4, kDesignWidth, 46));
  RectButtons->show();
  RectSettings->show();
  LayoutMenu->show();
  LayoutMenu->raise();
}

void TFMain::HideMainMenu() {
  LabelRelease->hide();
  TScaledLayout::PlaceAt(LabelRelease, QRectF(0, 50, kDesignWidth, 0));
  // Without the release line the title takes the header's whole height.
  TScaledLayout::PlaceAt(LblTitolo, QRectF(0, 0, kDesignWidth, TFMain::kDesignHeight * 8.0 / 100.0));
  RectButtons->hide();
  RectSettings->hide();
}

void TFMain::setTitolo() {
  // 1
  const bool matchBoxes = (CurrentWindow == 4 || CurrentWindow == 6) && MatchStatus != msInterval;
  RectPunteggio->setVisible(matchBoxes);
  RectPalleggiatore->setVisible(matchBoxes);
  // 2
  const TMatchTeam& own = IsMyTeamSX() ? MatchTeamSX : MatchTeamDX;
  // 3
  switch (CurrentWindow) {
    case -1:
      LblTitolo->setText(QStringLiteral("Ravelo Tablet"));
      break;
    case 3:
      LblTitolo->setText(Tr("TEAM"));
      break;
    case 4:
    case 5:
    case 6:
    case 8:
    case 9:
      LblTitolo->setText(Q(own.teamName));
      break;
    default:
      break;  // the referee screen keeps the title
  }
  UpdateTitleAlignment();
  // 4
  LblPZona->clear();
  LblPNumber->clear();
  const std::string onCourt = PlayersOnCourtToString(own.PlayerList);
  // The first entry before a comma is taken, or the whole string when there is no comma; "7,12,3"
  // gives "7". The P1 tag appears only with a number.
  LblPNumber->setText(Q(onCourt.substr(0, onCourt.find(','))));
  if (!LblPNumber->text().isEmpty()) {
    LblPZona->setText(QStringLiteral("P1"));
  }
  // 5
  const bool ownIsSX = &own == &MatchTeamSX;
  LbPtSX->setText(Q(ownIsSX ? Settings.ScoreSX : Settings.ScoreDX));
  LBPtDx->setText(Q(ownIsSX ? Settings.ScoreDX : Settings.ScoreSX));
  // 6
  const bool headerVisible = CurrentWindow != 7 && CurrentWindow != 8;
  // Visibility and layout change only when the header's state actually differs. Windows 7 and 8
  // hide it.
  if (OutHeader->isHidden() == headerVisible) {
    OutHeader->setVisible(headerVisible);
    LayoutRegions();
  }
  if (CurrentWindow == -1) {
    RectHeader->show();
  }
  // 7
  const bool server2 = Settings.Active_Server != 0;
  LblIp->setText(Q(server2 ? "PC 2 http://" + Settings.IPADDressServer2 + ":" + Settings.PortServer2
                           : "PC 1 http://" + Settings.IPADDressServer1 + ":" + Settings.PortServer1));
  // The address and signal image are hidden on the menu (window -1).
  LblIp->setVisible(CurrentWindow != -1);
  ImgSignal->setVisible(!LblIp->isHidden());
}

void TFMain::UpdateTitleAlignment() {
  // The team's name moves to the left of the boxes when they are shown; the margins follow
  // the label's scaled width.
  const bool boxes = !RectPunteggio->isHidden() || !RectPalleggiatore->isHidden();
  const bool teamTitle = CurrentWindow == 4 || CurrentWindow == 5 || CurrentWindow == 6 ||
                         CurrentWindow == 8 || CurrentWindow == 9;
  if (teamTitle && boxes) {
    // The margins of 100 and 175 design pixels are scaled by the label's width over kDesignWidth.
    const qreal unit = LblTitolo->width() / static_cast<qreal>(kDesignWidth);
    LblTitolo->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    LblTitolo->setContentsMargins(qRound(100 * unit), 0, qRound(175 * unit), 0);
  } else {
    LblTitolo->setAlignment(Qt::AlignCenter);
    LblTitolo->setContentsMargins(0, 0, 0, 0);
  }
}

void TFMain::UpdateHeaderColors() {
  // Team colours apply on windows 4, 5, 6 and 9. The end-match window 8 gets the default blue.
  if (CurrentWindow == 4 || CurrentWindow == 5 || CurrentWindow == 6 || CurrentWindow == 9) {
    const TMatchTeam& own = IsMyTeamSX() ? MatchTeamSX : MatchTeamDX;
    ApplyHeaderColors(ServerColorToArgb(own.TeamBackgroundColor),
                      ServerColorToArgb(own.TeamForegroundColor));
  } else {
    ApplyHeaderColors(kHeaderBlue, 0xFFFFFFFF);
  }
}

void TFMain::ApplyHeaderColors(std::uint32_t background, std::uint32_t foreground) {
  BgHeader->SetFillColor(background);
  for (QLabel* label : {LblPZona, LblPNumber, LblTitolo, LbPtSX, LBPtDx, LbPtSep}) {
    SetTextColor(label, foreground);
  }
  // The release line stays readable on any team colour.
  SetTextColor(LabelRelease, foreground);
}
