/*
 * Fills the screen with a white background and a centred, word-wrapped message in the current
 * language saying the match is over.
 */
#include "bench/TFEndMatch.h"

#include <QLabel>

#include "base/Translate.h"
#include "shell/LabelStyle.h"
#include "shell/TFillRect.h"

namespace {
constexpr int kResizeMs = 200;
constexpr QRgb kDodgerBlue = 0xFF1E90FF;
}  // namespace

TFEndMatch::TFEndMatch(QWidget* parent)
    : TScaledLayout(parent, QSizeF(kDesignWidth, kDesignHeight)) {
  setObjectName(QStringLiteral("FEndMatch"));
  TimerResize.setObjectName(QStringLiteral("TimerResize"));
  TimerResize.setParent(this);
  TimerResize.setInterval(kResizeMs);
  connect(&TimerResize, &QTimer::timeout, this, &TFEndMatch::TimerResizeTimer);

  auto* background = new TFillRect(this, 0xFFFFFFFF);
  background->setObjectName(QStringLiteral("RectBackground"));
  background->setGeometry(0, 0, kDesignWidth, kDesignHeight);
  Label1 = new QLabel(background);
  Label1->setObjectName(QStringLiteral("Label1"));
  // A 20-unit margin on both sides leaves the text 560 wide, wrapped and centred over the full
  // height.
  Label1->setGeometry(20, 0, kDesignWidth - 40, kDesignHeight);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  SetLabelFont(Label1, 60, true);
  SetTextColor(Label1, kDodgerBlue);
}

void TFEndMatch::init() {
  LoadStrings();
  TimerResize.start();
}

void TFEndMatch::LoadStrings() {
  Label1->setText(Tr("THE MATCH IS OVER"));
  SetSpecialLangButtons(static_cast<QWidget*>(this));
}

// The timer runs once: its first timeout, 200 ms after init, stops it and does nothing else.
void TFEndMatch::TimerResizeTimer() { TimerResize.stop(); }
