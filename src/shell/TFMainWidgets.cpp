// The main window's regions and overlays, built at their design sizes: each region scales its
// content to its own size.

#include <QLabel>
#include <QLineEdit>

#include "shell/LabelStyle.h"
#include "shell/ShellIcons.h"
#include "shell/TActivityIndicator.h"
#include "shell/TClickLabel.h"
#include "shell/TFKeyboard.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFMain.h"
#include "shell/TFillRect.h"
#include "shell/TOverlay.h"
#include "shell/TScaledLayout.h"

namespace {

// Design heights of the regions in the 600 x 1024 window.
constexpr qreal kStatusDesignHeight = TFMain::kDesignHeight * 3.0 / 100.0;
constexpr qreal kHeaderDesignHeight = TFMain::kDesignHeight * 8.0 / 100.0;
// The client region gets the rest, 100 − 3 − 8 = 89 percent of kDesignHeight. At a height of 1024
// that is 1024 − 30.72 − 81.92 = 911.36 design units, the size that both LayoutMenu and the
// confirmation overlay scale from.
constexpr qreal kClientDesignHeight =
    TFMain::kDesignHeight - kStatusDesignHeight - kHeaderDesignHeight;

constexpr QRgb kCornflowerBlue = 0xFF6495ED;
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kLightGrey = 0xFFD3D3D3;
constexpr QRgb kHeaderBlue = 0xFF1E90FF;
constexpr QRgb kButtonBlue = 0xFF0095CC;
constexpr QRgb kButtonBlueDown = 0xFF3EBCEA;

// Sets the Qt object name and returns the same pointer with its own type, so a widget can be
// created, named and stored in one expression. The name is read as Latin-1.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Builds a label owned by parent and places it at its design rectangle, rounded outward to whole
// units by toAlignedRect. SetLabelFont and SetTextColor then style it. The text is empty unless
// one is given.
QLabel* MakeLabel(QWidget* parent, const char* name, const QRectF& design, qreal pixels,
                  QRgb colour, bool bold, Qt::Alignment align, const QString& text = {}) {
  auto* label = Named(new QLabel(parent), name);
  label->setGeometry(design.toAlignedRect());
  label->setText(text);
  SetLabelFont(label, pixels, bold);
  SetTextColor(label, colour);
  label->setAlignment(align);
  return label;
}

// Same steps as MakeLabel, but for a TClickLabel and with no text argument: callers set the text
// or a pixmap afterwards.
TClickLabel* MakeClickLabel(QWidget* parent, const char* name, const QRectF& design, qreal pixels,
                            QRgb colour, bool bold, Qt::Alignment align) {
  auto* label = Named(new TClickLabel(parent), name);
  label->setGeometry(design.toAlignedRect());
  SetLabelFont(label, pixels, bold);
  SetTextColor(label, colour);
  label->setAlignment(align);
  return label;
}

// A filled rectangle whose radius defaults to 0. SetStrokeColor is always called, with 0 when the
// caller names no stroke colour.
TFillRect* MakeRect(QWidget* parent, const char* name, const QRectF& design, QRgb fill,
                    qreal radius = 0, QRgb stroke = 0) {
  auto* rect = Named(new TFillRect(parent, fill, radius), name);
  rect->setGeometry(design.toAlignedRect());
  rect->SetStrokeColor(stroke);
  return rect;
}

QWidget* MakeArea(QWidget* parent, const char* name, const QRectF& design) {
  auto* area = Named(new QWidget(parent), name);
  area->setGeometry(design.toAlignedRect());
  return area;
}

TFMXXiButton* MakeButton(QWidget* parent, const char* name, const QRectF& design,
                         const QString& caption) {
  auto* button = Named(new TFMXXiButton(parent), name);
  button->setGeometry(design.toAlignedRect());
  button->SetText(caption);
  return button;
}

// The filled blue look of the program's main buttons.
void PaintBlue(TFMXXiButton* button) {
  button->SetColorDark(kButtonBlue);
  button->SetColorLight(kButtonBlue);
  button->SetColorBorder(kButtonBlue);
  button->SetColorText(0xFFFFFFFF);
  button->SetDownColorDark(kButtonBlueDown);
  button->SetDownColorLight(kButtonBlueDown);
  button->SetDownColorBorder(kButtonBlueDown);
  button->SetDownColorText(0xFFFFFFFF);
}

// Like PaintBlue but with any fill. The pressed colours are the fill made darker by
// QColor::darker(120), which divides its value by 1.2, so grey 0x80 (128) drops to about 107. The
// alpha of fill is kept.
void PaintFlat(TFMXXiButton* button, QRgb fill) {
  button->SetColorDark(fill);
  button->SetColorLight(fill);
  button->SetColorBorder(fill);
  button->SetColorText(0xFFFFFFFF);
  const QRgb down = QColor::fromRgba(fill).darker(120).rgba();
  button->SetDownColorDark(down);
  button->SetDownColorLight(down);
  button->SetDownColorBorder(down);
  button->SetDownColorText(0xFFFFFFFF);
}

// Edits get a fixed 26 px font and black text on white through their palette, not through
// SetLabelFont.
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRectF& design) {
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setGeometry(design.toAlignedRect());
  QFont font = edit->font();
  font.setPixelSize(26);
  edit->setFont(font);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::Base, Qt::white);
  edit->setPalette(palette);
  return edit;
}

}  // namespace

// The order matters for stacking, because among siblings Qt paints the later-created one on top.
// So OutSettings, OutMessageBox and OutWaitDialog, all children of this, lie above the status bar,
// header and client area, and the wait panel lies above the other two overlays.
void TFMain::CreateRegions() {
  CreateStatusBar();
  CreateHeader();
  CreateMenu();
  CreateConfirmationFrame();
  CreateSettingsOverlay();
  CreateMessageBox();
  CreateWaitPanel();
  FKeyboard = new TKeyboardHost(this);
}

void TFMain::CreateStatusBar() {
  // A TScaledLayout given the status bar's design size: kDesignWidth wide and 3 percent of the
  // design height. Its children below are placed in those design units.
  OutStatus = Named(new TScaledLayout(this, QSizeF(kDesignWidth, kStatusDesignHeight)), "OutStatus");
  RectDeviceStatus = MakeRect(OutStatus, "RectDeviceStatus",
                              QRectF(0, 0, kDesignWidth, kStatusDesignHeight), 0xFF000000);
  // Events on the black bar reach TFMain::eventFilter before the bar sees them.
  RectDeviceStatus->installEventFilter(this);
  // Left to right: clock at 6–76, battery at 78–218, IP right-aligned ending at 520, signal at
  // 526–550, exit from 566. For a design height of 1024, h is 30.72, so the exit square is 24.72
  // wide and ends at 590.72.
  const qreal h = kStatusDesignHeight;
  LblTimeCorrente = MakeLabel(RectDeviceStatus, "LblTimeCorrente", QRectF(6, 0, 70, h), 18,
                              0xFFFFFFFF, false, Qt::AlignVCenter | Qt::AlignLeft);
  LblBatteryLevel = MakeLabel(RectDeviceStatus, "LblBatteryLevel", QRectF(78, 0, 140, h), 18,
                              0xFFFFFFFF, false, Qt::AlignVCenter | Qt::AlignLeft);
  LblIp = MakeLabel(RectDeviceStatus, "LblIp", QRectF(220, 0, 300, h), 16, kGrey, false,
                    Qt::AlignVCenter | Qt::AlignRight);
  // Built as a label to hold a picture. Scaled contents stretch its pixmap to the box, which is
  // inset 4 units at the top and bottom.
  ImgSignal = MakeLabel(RectDeviceStatus, "ImgSignal", QRectF(526, 4, 24, h - 8), 12, 0, false,
                        Qt::AlignCenter);
  ImgSignal->setScaledContents(true);
  ImgSignal->setAccessibleName(QStringLiteral("Reception"));
  BtExit = MakeClickLabel(RectDeviceStatus, "BtExit", QRectF(566, 3, h - 6, h - 6), 12, 0, false,
                          Qt::AlignCenter);
  BtExit->setScaledContents(true);
  // The close icon is rendered at 64 × 64 and scaled down to the box, so it keeps its detail when
  // the region scales it up.
  BtExit->setPixmap(QPixmap::fromImage(ShellIcon(QStringLiteral("close"), QSize(64, 64))));
  BtExit->setAccessibleName(QStringLiteral("Exit"));
  // The press alone acts, as the status bar's close image always did.
  BtExit->installEventFilter(this);
}

void TFMain::CreateHeader() {
  // The header regions nest. The blue BgHeader holds RectHeader, which holds the setter box at the
  // left, the title across the full width and the score box at 430–596.
  OutHeader = Named(new TScaledLayout(this, QSizeF(kDesignWidth, kHeaderDesignHeight)), "OutHeader");
  const qreal h = kHeaderDesignHeight;
  BgHeader = MakeRect(OutHeader, "BgHeader", QRectF(0, 0, kDesignWidth, h), kHeaderBlue);
  RectHeader = MakeArea(BgHeader, "RectHeader", QRectF(0, 0, kDesignWidth, h));
  RectPalleggiatore = MakeArea(RectHeader, "RectPalleggiatore", QRectF(4, 0, 86, h));
  LblPZona = MakeLabel(RectPalleggiatore, "LblPZona", QRectF(0, 4, 86, 24), 20, 0xFFFFFFFF, true,
                       Qt::AlignCenter);
  LblPNumber = MakeLabel(RectPalleggiatore, "LblPNumber", QRectF(0, 26, 86, 52), 42, 0xFFFFFFFF,
                         true, Qt::AlignCenter);
  // RectTitolo is created after RectPalleggiatore and covers the full width, so it stacks above
  // the setter box. RectPunteggio is created next, so it stacks above the title.
  RectTitolo = MakeArea(RectHeader, "RectTitolo", QRectF(0, 0, kDesignWidth, h));
  LblTitolo = MakeLabel(RectTitolo, "LblTitolo", QRectF(0, 4, kDesignWidth, 46), 32, 0xFFFFFFFF,
                        true, Qt::AlignCenter, QStringLiteral("Ravelo Tablet"));
  LabelRelease = MakeLabel(RectTitolo, "LabelRelease", QRectF(0, 50, kDesignWidth, 26), 16,
                           0xFFFFFFFF, false, Qt::AlignCenter);
  RectPunteggio = MakeArea(RectHeader, "RectPunteggio", QRectF(430, 0, 166, h));
  // With h = window height x 9 / 100, the own score is h x 45 / 100 high, the other h x 30 / 100.
  const qreal scoreBase = kDesignHeight * 9.0 / 100.0;
  // For a design height of 1024, scoreBase is 92.16. So LbPtSX gets 41.472 px, and the separator
  // and LBPtDx get 27.648 px. The three boxes sit side by side at x 0, 74 and 94.
  LbPtSX = MakeLabel(RectPunteggio, "LbPtSX", QRectF(0, 0, 74, h), scoreBase * 45 / 100,
                     0xFFFFFFFF, true, Qt::AlignVCenter | Qt::AlignRight);
  LbPtSep = MakeLabel(RectPunteggio, "LbPtSep", QRectF(74, 0, 20, h), scoreBase * 30 / 100,
                      0xFFFFFFFF, false, Qt::AlignCenter, QStringLiteral("-"));
  LBPtDx = MakeLabel(RectPunteggio, "LBPtDx", QRectF(94, 0, 72, h), scoreBase * 30 / 100,
                     0xFFFFFFFF, false, Qt::AlignVCenter | Qt::AlignLeft);
  // Shown only on the bench screens (setTitolo).
  RectPunteggio->hide();
  RectPalleggiatore->hide();
}

void TFMain::CreateMenu() {
  // OutClient itself is not scaled: it paints the pale background over its whole area, and
  // LayoutMenu inside it does the scaling. Its events also go to TFMain::eventFilter.
  OutClient = Named(new QWidget(this), "OutClient");
  OutClient->setAutoFillBackground(true);
  QPalette palette = OutClient->palette();
  palette.setColor(QPalette::Window, QColor(0xF4, 0xF6, 0xFA));
  OutClient->setPalette(palette);
  OutClient->installEventFilter(this);

  LayoutMenu = Named(new TScaledLayout(OutClient, QSizeF(kDesignWidth, kClientDesignHeight)), "LayoutMenu");

  // A white card with corners of radius 14 and a light grey outline. It holds the server choice
  // and the address row.
  RectSettings = MakeRect(LayoutMenu, "RectSettings", QRectF(20, 24, 560, 300), 0xFFFFFFFF, 14,
                          kLightGrey);
  LblLanConnection = MakeLabel(RectSettings, "LblLanConnection", QRectF(20, 14, 520, 40), 26,
                               kButtonBlue, true, Qt::AlignVCenter | Qt::AlignLeft,
                               QStringLiteral("LAN Connection"));
  // Server 1 starts in the chosen look, a cornflower fill with white bold text. Server 2 starts in
  // the other, light grey with grey normal text.
  RectServer1 = MakeRect(RectSettings, "RectServer1", QRectF(20, 70, 255, 64), kCornflowerBlue, 10);
  LblServer1 = MakeClickLabel(RectServer1, "LblServer1", QRectF(0, 0, 255, 64), 26, 0xFFFFFFFF,
                              true, Qt::AlignCenter);
  LblServer1->setText(QStringLiteral("PC 1"));
  RectServer2 = MakeRect(RectSettings, "RectServer2", QRectF(285, 70, 255, 64), kLightGrey, 10);
  LblServer2 = MakeClickLabel(RectServer2, "LblServer2", QRectF(0, 0, 255, 64), 26, kGrey, false,
                              Qt::AlignCenter);
  LblServer2->setText(QStringLiteral("PC 2"));
  RectIP = MakeRect(RectSettings, "RectIP", QRectF(20, 160, 520, 110), 0xFFF4F6FA, 10, kLightGrey);
  LabelIP = MakeClickLabel(RectIP, "LabelIP", QRectF(16, 0, 330, 110), 26, 0xFF000000, true,
                           Qt::AlignVCenter | Qt::AlignLeft);
  BtChange = MakeButton(RectIP, "BtChange", QRectF(356, 25, 150, 60), QStringLiteral("Change"));
  PaintBlue(BtChange);
  SetDesignTextSize(BtChange, 26);
  // BtnConnect sits in the same band as RectIP (y 180–250 against 160–270). Being created later,
  // it stacks above RectIP wherever both are visible.
  BtnConnect = MakeButton(RectSettings, "BtnConnect", QRectF(140, 180, 280, 70),
                          QStringLiteral("Settings"));
  PaintBlue(BtnConnect);
  SetDesignTextSize(BtnConnect, 30);

  // The three role buttons are 130 high at y 20, 190 and 360, so the last one ends at 490, inside
  // the 540-high area.
  RectButtons = MakeArea(LayoutMenu, "RectButtons", QRectF(0, 350, kDesignWidth, 540));
  BtBench = MakeButton(RectButtons, "BtBench", QRectF(90, 20, 420, 130), QStringLiteral("Bench"));
  BtReferee = MakeButton(RectButtons, "BtReferee", QRectF(90, 190, 420, 130),
                         QStringLiteral("Referee"));
  BtPress = MakeButton(RectButtons, "BtPress", QRectF(90, 360, 420, 130), QStringLiteral("Press"));
  for (TFMXXiButton* button : {BtBench, BtReferee, BtPress}) {
    PaintBlue(button);
    SetDesignTextSize(button, 44);
  }

  // Each label fills its whole rectangle, so the label and the rectangle are both connected to the
  // same slot and a tap reaches it from either one. Four widgets open the connection settings.
  connect(LblServer1, &TClickLabel::clicked, this, &TFMain::RectServer1Click);
  connect(RectServer1, &TFillRect::clicked, this, &TFMain::RectServer1Click);
  connect(LblServer2, &TClickLabel::clicked, this, &TFMain::RectServer2Click);
  connect(RectServer2, &TFillRect::clicked, this, &TFMain::RectServer2Click);
  connect(LabelIP, &TClickLabel::clicked, this, &TFMain::ShowConnectionSettings);
  connect(RectIP, &TFillRect::clicked, this, &TFMain::ShowConnectionSettings);
  connect(BtChange, &TFMXXiButton::clicked, this, &TFMain::ShowConnectionSettings);
  connect(BtnConnect, &TFMXXiButton::clicked, this, &TFMain::ShowConnectionSettings);
  connect(BtBench, &TFMXXiButton::clicked, this, &TFMain::BtBenchClick);
  connect(BtReferee, &TFMXXiButton::clicked, this, &TFMain::BtRefereeClick);
  connect(BtPress, &TFMXXiButton::clicked, this, &TFMain::BtPressClick);
}

void TFMain::CreateConfirmationFrame() {
  // Black at alpha 0x70 over the whole client area.
  ScaledConfirmationFrame = Named(new TOverlay(OutClient, QSizeF(kDesignWidth, kClientDesignHeight)),
                                  "ScaledConfirmationFrame");
  ScaledConfirmationFrame->SetFillColor(0x70000000);
  ScaledConfirmationFrame->SetFillParent(true);
  // The card is centred by x = (kDesignWidth − 501) / 2. At a width of 600 that is 49.5, which
  // toAlignedRect widens to x 49 with a width of 502.
  RectConfirmation = MakeRect(ScaledConfirmationFrame, "RectConfirmation",
                              QRectF((kDesignWidth - 501) / 2.0, 300, 501, 255), 0xFF00AFF0, 16);
  LblConfirmation = MakeLabel(RectConfirmation, "LblConfirmation", QRectF(10, 40, 481, 110), 54,
                              0xFFFFFFFF, true, Qt::AlignCenter);
  // Wrapping keeps long confirmation text inside the 481-wide box instead of letting it run past
  // the card.
  LblConfirmation->setWordWrap(true);
  LblState = MakeLabel(RectConfirmation, "LblState", QRectF(10, 185, 481, 56), 24, kLightGrey,
                       true, Qt::AlignCenter);
}

void TFMain::CreateSettingsOverlay() {
  // Covers the whole window, not just the client area, and is hidden at the end of this method.
  // Its card spans 20–580 across and 20–500 down.
  OutSettings = Named(new TOverlay(this, QSizeF(kDesignWidth, kDesignHeight)), "OutSettings");
  OutSettings->SetFillParent(true);
  RectConnect = MakeRect(OutSettings, "RectConnect", QRectF(20, 20, 560, 480), 0xFFFFFFFF, 14);
  LblTitoloServer = MakeLabel(RectConnect, "LblTitoloServer", QRectF(20, 12, 520, 48), 28,
                              kButtonBlue, true, Qt::AlignCenter);
  LblIPCaption = MakeLabel(RectConnect, "LblIPCaption", QRectF(20, 70, 520, 30), 20, kGrey, false,
                           Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("IP address"));
  EditUrl = MakeEdit(RectConnect, "EditUrl", QRectF(20, 100, 520, 58));
  // The input method hints ask on-screen keyboards for URL characters here and for digits in the
  // port edit.
  EditUrl->setInputMethodHints(Qt::ImhUrlCharactersOnly);
  // Each hint label lies over its edit, 10 units in, and is created after it so it stacks on top.
  // A tap on the hint is passed to the edit by the focus connections below.
  LbHintIP = MakeClickLabel(RectConnect, "LbHintIP", QRectF(30, 100, 500, 58), 24, 0xFFA9A9A9,
                            false, Qt::AlignVCenter | Qt::AlignLeft);
  LbHintIP->setText(QStringLiteral("(i.e. 192.168.1.100)"));
  LblPortCaption = MakeLabel(RectConnect, "LblPortCaption", QRectF(20, 168, 520, 30), 20, kGrey,
                             false, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Port"));
  EditPort = MakeEdit(RectConnect, "EditPort", QRectF(20, 198, 520, 58));
  EditPort->setInputMethodHints(Qt::ImhDigitsOnly);
  LBHintPort = MakeClickLabel(RectConnect, "LBHintPort", QRectF(30, 198, 500, 58), 24, 0xFFA9A9A9,
                              false, Qt::AlignVCenter | Qt::AlignLeft);
  LBHintPort->setText(QStringLiteral(" (i.e. 50120)"));
  LblPasswordCaption = MakeLabel(RectConnect, "LblPasswordCaption", QRectF(20, 266, 520, 30), 20,
                                 kGrey, false, Qt::AlignVCenter | Qt::AlignLeft,
                                 QStringLiteral("Password"));
  // The password is shown in clear: it is typed on a keypad, where a mistake is easy.
  EditPassword = MakeEdit(RectConnect, "EditPassword", QRectF(20, 296, 520, 58));
  BtnAbort = MakeButton(RectConnect, "BtnAbort", QRectF(20, 386, 250, 72), QStringLiteral("Cancel"));
  PaintFlat(BtnAbort, kGrey);
  BtStartConnection = MakeButton(RectConnect, "BtStartConnection", QRectF(290, 386, 250, 72),
                                 QStringLiteral("OK"));
  PaintBlue(BtStartConnection);
  SetDesignTextSize(BtnAbort, 30);
  SetDesignTextSize(BtStartConnection, 30);
  OutSettings->hide();

  for (QLineEdit* edit : {EditUrl, EditPort, EditPassword}) {
    edit->installEventFilter(this);
  }
  // Return drops focus from the address and port edits. EditPassword has no such connection, so
  // Return leaves its focus in place.
  connect(EditUrl, &QLineEdit::returnPressed, EditUrl, &QLineEdit::clearFocus);
  connect(EditPort, &QLineEdit::returnPressed, EditPort, &QLineEdit::clearFocus);
  // The edit is the context object, so the connection ends if that edit is destroyed.
  connect(LbHintIP, &TClickLabel::clicked, EditUrl, [this] { EditUrl->setFocus(); });
  connect(LBHintPort, &TClickLabel::clicked, EditPort, [this] { EditPort->setFocus(); });
  connect(BtStartConnection, &TFMXXiButton::clicked, this, &TFMain::BtStartConnectionClick);
  connect(BtnAbort, &TFMXXiButton::clicked, this, &TFMain::BtnAbortClick);
}

void TFMain::CreateMessageBox() {
  // A full-window overlay whose card sits at 40–560 across and 260–700 down. RectBoxButtons starts
  // at card y 150, so the three 60-high buttons cover card y 160–360.
  OutMessageBox = Named(new TOverlay(this, QSizeF(kDesignWidth, kDesignHeight)), "OutMessageBox");
  OutMessageBox->SetFillParent(true);
  RectBox = MakeRect(OutMessageBox, "RectBox", QRectF(40, 260, 520, 440), 0xFFFFFFFF, 14);
  Glyph1 = MakeLabel(RectBox, "Glyph1", QRectF(20, 24, 64, 64), 12, 0, false, Qt::AlignCenter);
  Glyph1->setScaledContents(true);
  // Placed with its glyph for each mode by LayoutMessageText.
  LblMsgBox = MakeLabel(RectBox, "LblMsgBox", QRectF(100, 20, 400, 130), 22, kCornflowerBlue, true,
                        Qt::AlignVCenter | Qt::AlignLeft);
  LblMsgBox->setWordWrap(true);
  RectBoxButtons = MakeArea(RectBox, "RectBoxButtons", QRectF(0, 150, 520, 290));
  // Built with an empty caption. PaintFlat gives it the cornflower fill and a darker pressed
  // shade.
  BtSwitchServer = MakeButton(RectBoxButtons, "BtSwitchServer", QRectF(60, 10, 400, 60), {});
  PaintFlat(BtSwitchServer, kCornflowerBlue);
  BtReconnect = MakeButton(RectBoxButtons, "BtReconnect", QRectF(60, 80, 400, 60),
                           QStringLiteral("Try to reconnect"));
  PaintFlat(BtReconnect, 0xFF6AA84F);
  BtQuit = MakeButton(RectBoxButtons, "BtQuit", QRectF(60, 150, 400, 60),
                      QStringLiteral("Exit from APP"));
  PaintFlat(BtQuit, 0xFFFF0000);
  for (TFMXXiButton* button : {BtSwitchServer, BtReconnect, BtQuit}) {
    SetDesignTextSize(button, 26);
  }
  // Under the buttons of mode 0, while the tablet tries again by itself.
  LblRetrying = MakeLabel(RectBox, "LblRetrying", QRectF(20, 366, 480, 64), 20, kGrey, false,
                          Qt::AlignCenter);
  LblRetrying->setWordWrap(true);
  LblRetrying->hide();
  RectBottom = MakeRect(RectBox, "RectBottom", QRectF(0, 360, 520, 80), 0xFFF4F6FA, 14);
  LbExit = MakeClickLabel(RectBottom, "LbExit", QRectF(0, 0, 260, 80), 28, kGrey, true,
                          Qt::AlignCenter);
  LbOk = MakeClickLabel(RectBottom, "LbOk", QRectF(260, 0, 260, 80), 28, kButtonBlue, true,
                        Qt::AlignCenter);
  OutMessageBox->hide();

  // Two controls per action: the OK label and the reconnect button both run LbOkClick, and the
  // exit label and the quit button both run LbExitClick.
  connect(LbOk, &TClickLabel::clicked, this, &TFMain::LbOkClick);
  connect(BtReconnect, &TFMXXiButton::clicked, this, &TFMain::LbOkClick);
  connect(LbExit, &TClickLabel::clicked, this, &TFMain::LbExitClick);
  connect(BtQuit, &TFMXXiButton::clicked, this, &TFMain::LbExitClick);
  connect(BtSwitchServer, &TFMXXiButton::clicked, this, &TFMain::BtSwitchServerClick);
}

void TFMain::CreateWaitPanel() {
  // A full-window overlay with a 480 × 250 card at 60, 370. The card pointer is not kept, because
  // the overlay owns the card as its parent.
  OutWaitDialog = Named(new TOverlay(this, QSizeF(kDesignWidth, kDesignHeight)), "OutWaitDialog");
  OutWaitDialog->SetFillParent(true);
  auto* box = MakeRect(OutWaitDialog, "RectWait", QRectF(60, 370, 480, 250), 0xFFFFFFFF, 14);
  Lbltitle = MakeLabel(box, "Lbltitle", QRectF(20, 12, 440, 44), 26, 0xFF467DDF, true,
                       Qt::AlignCenter);
  MakeRect(box, "LineWait", QRectF(20, 60, 440, 2), kCornflowerBlue);
  WaitIndicator = Named(new TActivityIndicator(box), "WaitIndicator");
  // Placed with a QRect in card units. x 200 centres the 80-wide indicator in the 480-wide card:
  // (480 − 80) / 2.
  WaitIndicator->setGeometry(QRect(200, 78, 80, 80));
  LblMessage = MakeLabel(box, "LblMessage", QRectF(20, 176, 440, 56), 22, 0xFF000000, false,
                         Qt::AlignCenter);
  LblMessage->setWordWrap(true);
  OutWaitDialog->hide();
}
