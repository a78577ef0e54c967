/*
 * Shows one purple button for each non-blank video-challenge reason in a scroll area, above a
 * bottom band with a half-page scroll control and a seconds counter. init shows the layout,
 * records the start tick and starts a one-second timer that writes the whole seconds elapsed.
 * FormResize places rows and buttons in real pixels from the design sizes and the current scale,
 * and shows the scroll control only when the rows overflow. A tap on a reason stores its text in
 * SelectedVCReason and sends the video-challenge bench command when a service exists. It then
 * shows the confirmation frame, stops the timer and closes the screen.
 */
#include "bench/TFChallengeType.h"

#include <chrono>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>

#include "base/Log.h"
#include "base/Translate.h"
#include "model/MatchState.h"
#include "service/ServiceForm.h"
#include "shell/LabelStyle.h"
#include "shell/TClickLabel.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFillRect.h"

namespace {

constexpr int kSecondMs = 1000;
constexpr int kConfirmationFrameMs = 3000;
constexpr QRgb kPurple = 0xFFA64D79;
constexpr QRgb kPurpleDown = 0xFFD383AB;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kSecondsBlue = 0xFF00AFF0;
constexpr QRgb kScrollGrey = 0xFFE0E0E0;
constexpr QRgb kDarkText = 0xFF303030;

TClickLabel* MakeClickLabel(QWidget* parent, const char* name, const QRectF& design,
                            const QString& text, qreal size) {
  auto* label = new TClickLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(design.toAlignedRect());
  label->setAlignment(Qt::AlignCenter);
  label->setText(text);
  SetLabelFont(label, size, true);
  SetTextColor(label, kDarkText);
  return label;
}

}  // namespace

TFChallengeType::TFChallengeType(TScreenHost& host, QWidget* parent)
    : TScaledLayout(parent, QSizeF(kDesignWidth, kDesignHeight)), FHost(host) {
  setObjectName(QStringLiteral("FChallengeType"));
  SetBackgroundColor(this, 0xFFFFFFFF);

  // The one-second ticks drive only the seconds label; init starts them, and ButtClick or
  // DisableTimers stops them.
  TimerTimeExpired.setObjectName(QStringLiteral("TimerTimeExpired"));
  TimerTimeExpired.setParent(this);
  TimerTimeExpired.setInterval(kSecondMs);
  connect(&TimerTimeExpired, &QTimer::timeout, this, &TFChallengeType::TimerTimeExpiredTimer);

  BgLayout = new QWidget(this);
  BgLayout->setObjectName(QStringLiteral("BgLayout"));
  BgLayout->setGeometry(0, 0, kDesignWidth, kDesignHeight);
  RectContainer = new QWidget(BgLayout);
  RectContainer->setObjectName(QStringLiteral("RectContainer"));
  RectContainer->setGeometry(0, 0, kDesignWidth, kDesignHeight - kBottomHeight);
  ScrollBox = new QScrollArea(RectContainer);
  ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
  ScrollBox->setGeometry(0, 0, kDesignWidth, kDesignHeight - kBottomHeight);
  ScrollBox->setFrameShape(QFrame::NoFrame);
  ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Created without a parent: setWidget makes the scroll area its owner.
  FRowsHolder = new QWidget;
  FRowsHolder->setObjectName(QStringLiteral("ScrollBoxContent"));
  SetBackgroundColor(FRowsHolder, 0xFFFFFFFF);
  ScrollBox->setWidget(FRowsHolder);
  // The rows scroll by a finger's drag, as the roster's do; a press stays a tap.
  QScroller::grabGesture(ScrollBox->viewport(), QScroller::TouchGesture);
  CreateBottomBand();

  // FormCreate
  BgLayout->hide();
  // The scroll control starts heading down, with its down arrow shown.
  Scrolled = true;
  FirstTime = true;
  int index = 0;
  // index counts only the kept reasons, so the row names and the Rows and Buttons vectors stay
  // dense and share one index.
  for (const std::string& reason : VCReasons) {
    const QString text = QString::fromStdString(reason);
    if (text.trimmed().isEmpty()) {
      WriteLog("Empty video challenge reason skipped");
      continue;
    }
    AddReasonRow(index++, text);
  }
}

void TFChallengeType::CreateBottomBand() {
  PanBottom = new QWidget(BgLayout);
  PanBottom->setObjectName(QStringLiteral("PanBottom"));
  PanBottom->setGeometry(0, kDesignHeight - kBottomHeight, kDesignWidth, kBottomHeight);
  RectScroll = new TFillRect(PanBottom, kScrollGrey, 10);
  RectScroll->setObjectName(QStringLiteral("RectScroll"));
  RectScroll->setGeometry(239, 21, 122, 43);
  // Design text, the same in every language.
  LblScroll = MakeClickLabel(RectScroll, "LblScroll", QRectF(0, 0, 90, 43),
                             QStringLiteral("SCORRI"), 18);
  ImgScrollDown = MakeClickLabel(RectScroll, "ImgScrollDown", QRectF(88, 0, 30, 43),
                                 QString(QChar(0x25BC)), 18);
  ImgScrollDown->setAccessibleName(QStringLiteral("SCORRI"));
  ImgScrollUp = MakeClickLabel(RectScroll, "ImgScrollUp", QRectF(88, 0, 30, 43),
                               QString(QChar(0x25B2)), 18);
  ImgScrollUp->setAccessibleName(QStringLiteral("SCORRI"));
  ImgScrollUp->hide();
  LbSecTra = new QLabel(PanBottom);
  LbSecTra->setObjectName(QStringLiteral("LbSecTra"));
  // The counter sits at x = 600 − 65 − 15 = 520, which leaves 15 design units to the band's right
  // edge.
  LbSecTra->setGeometry(kDesignWidth - 65 - 15, 10, 65, 64);
  LbSecTra->setAlignment(Qt::AlignCenter);
  SetLabelFont(LbSecTra, 48, true);
  SetTextColor(LbSecTra, kSecondsBlue);

  // A finger on the control reaches the rectangle only: a label passes the release on to it,
  // and a tap would otherwise scroll twice. The labels keep their press action for a reader.
  for (QWidget* label : {static_cast<QWidget*>(LblScroll), static_cast<QWidget*>(ImgScrollDown),
                         static_cast<QWidget*>(ImgScrollUp)}) {
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  connect(RectScroll, &TFillRect::clicked, this, &TFChallengeType::RectScrollClick);
  connect(LblScroll, &TClickLabel::clicked, this, &TFChallengeType::RectScrollClick);
  connect(ImgScrollDown, &TClickLabel::clicked, this, &TFChallengeType::RectScrollClick);
  connect(ImgScrollUp, &TClickLabel::clicked, this, &TFChallengeType::RectScrollClick);
}

void TFChallengeType::AddReasonRow(int index, const QString& reason) {
  // "<code> <description>": the code on the left, the description as the caption. A text
  // without a blank is split after its first character.
  const qsizetype blank = reason.indexOf(QLatin1Char(' '));
  // Example: "12 Net touch" gives the left text "12" and the caption "Net touch", while "AB",
  // which has no blank, gives "A" and "B". Only the caption is trimmed.
  const QString left = blank >= 0 ? reason.left(blank) : reason.left(1);
  const QString text = (blank >= 0 ? reason.mid(blank + 1) : reason.mid(1)).trimmed();

  auto* row = new TFillRect(FRowsHolder, kWhite);
  row->setObjectName(QStringLiteral("Recto%1").arg(index));
  auto* button = new TFMXXiButton(row);
  button->setObjectName(QStringLiteral("Butto%1").arg(index));
  SetDesignTextSize(button, 30);
  button->SetColorDark(kPurple);
  button->SetColorLight(kPurple);
  button->SetColorBorder(kWhite);
  button->SetColorText(kWhite);
  button->SetDownColorText(kWhite);
  button->SetDownColorDark(kPurpleDown);
  button->SetDownColorLight(kPurpleDown);
  button->SetColorSelected(kYellow);
  button->SetLeftText(left);
  button->SetText(text);
  // The lambda captures the button, so ButtClick can read back its left text and caption.
  connect(button, &TFMXXiButton::clicked, this, [this, button] { ButtClick(button); });
  // Rows and Buttons grow together; FormResize relies on the same index for a row and its button.
  Rows.push_back(row);
  Buttons.push_back(button);
}

std::int64_t TFChallengeType::TickCount() {
  // A steady clock is not moved by wall-clock changes, so the elapsed count cannot jump or run
  // backwards.
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TFChallengeType::init() {
  SetSpecialLangButtons(static_cast<QWidget*>(this));
  BgLayout->show();
  // Counting starts from this tick, and the label shows 0 until the first timeout a second later.
  TimeIni = TickCount();
  LbSecTra->setText(QStringLiteral("0"));
  TimerTimeExpired.start();
}

// Ten or more reasons get shorter rows. Nine rows need 9 × 90 = 810, which fits the 816-unit
// container; eleven need 11 × 78 = 858 and overflow it.
qreal TFChallengeType::RowHeight(std::size_t reasons) { return reasons < 10 ? 90 : 78; }

void TFChallengeType::resizeEvent(QResizeEvent* event) {
  TScaledLayout::resizeEvent(event);
  ApplyDesignTextSizes(this);
  // FormResize places the rows in pixels, so they are laid out again after every rescale.
  FormResize();
}

void TFChallengeType::FormResize() {
  WriteLog("Start Resize Objects");
  const std::size_t count = Rows.size();
  // The scroll box holds its rows itself: they are placed in real pixels.
  // Computed from the design sizes: the scaled sizes of the container may not be applied yet.
  const qreal containerHeight = kDesignHeight - kBottomHeight;
  const qreal rowHeight = RowHeight(count) * ScaleY();
  const qreal containerWidth = kDesignWidth * ScaleX();
  if (count > 0) {
    WriteLog("Container Height, Rectangle Height " +
             std::to_string(containerHeight / static_cast<double>(count)) + " " +
             std::to_string(RowHeight(count)));
  }
  // At scale 1, the row is 564 wide and centred with 18 on each side. Its button is 540 wide and
  // 81 high, and sits inside the row at 12 across and 4.5 down.
  const qreal rowWidth = containerWidth * 0.94;
  const qreal buttonWidth = containerWidth * 0.90;
  const qreal buttonHeight = rowHeight * 0.90;
  for (std::size_t i = 0; i < count; ++i) {
    const QRectF row((containerWidth - rowWidth) / 2, i * rowHeight, rowWidth, rowHeight);
    Rows[i]->setGeometry(row.toRect());
    Buttons[i]->setGeometry(QRectF((rowWidth - buttonWidth) / 2, (rowHeight - buttonHeight) / 2,
                                   buttonWidth, buttonHeight)
                                .toRect());
  }
  // The holder is sized to the whole stack of rows, which gives the scroll bar its range.
  FRowsHolder->resize(qRound(containerWidth), qRound(count * rowHeight));
  // The control is offered only when the rows do not all fit.
  RectScroll->setVisible(count * RowHeight(count) > containerHeight);
}

void TFChallengeType::RectScrollClick() {
  // Half a page at a time towards the end of the list, and once there back towards its start,
  // so that every row can be reached.
  QScrollBar* bar = ScrollBox->verticalScrollBar();
  // qMax keeps the step at least one pixel while the viewport has no height yet.
  const int half = qMax(1, ScrollBox->viewport()->height() / 2);
  // setValue clamps to the bar's range. Example with an 816-pixel viewport and a maximum of 42:
  // the first tap lands on 42, which turns the direction up. The next tap returns to 0 and turns
  // it down again.
  bar->setValue(bar->value() + (Scrolled ? half : -half));
  FirstTime = false;
  if (Scrolled && bar->value() >= bar->maximum()) {
    Scrolled = false;
  } else if (!Scrolled && bar->value() <= bar->minimum()) {
    Scrolled = true;
  }
  ImgScrollUp->setVisible(!Scrolled);
  ImgScrollDown->setVisible(Scrolled);
}

void TFChallengeType::TimerTimeExpiredTimer() {
  // Integer division gives whole seconds: 2999 ms after init shows 2.
  LbSecTra->setText(QString::number((TickCount() - TimeIni) / kSecondMs));
}

void TFChallengeType::ButtClick(TFMXXiButton* button) {
  // 1, 2
  SelectedVCReason = (button->LeftText() + QLatin1Char(' ') + button->Text()).toStdString();
  WriteLog("Invoke Video Challenge " + SelectedVCReason);
  // 3
  if (TFServiceForm* service = FHost.Service()) {
    service->SendBenchCommand(bcVideoChallenge);
  } else {
    WriteLog("No match service: video challenge reason not sent");
    SelectedVCReason.clear();
  }
  // 4
  FHost.ShowConfirmationFrame("REQ_VC", kConfirmationFrameMs);
  // 5
  TimerTimeExpired.stop();
  close();
}
