#pragma once
// The scoreboard: the set in play, both scores in two large circles, the substitutions,
// time-outs and video challenges used by each team beside their captions, and the serve
// caption on the serving side. It holds only texts and draws them from its own size.

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "shell/TextFit.h"

enum TTeamServing { tsLeft, tsRight };

class TDisplay : public QWidget {
  Q_OBJECT

public:
  explicit TDisplay(QWidget* parent = nullptr);

  // Every setter stores the value and repaints.
  QString SetInCorso() const { return FSetInCorso; }
  void SetSetInCorso(const QString& value);
  QString ScoreSX() const { return FScoreSX; }
  void SetScoreSX(const QString& value);
  QString ScoreDX() const { return FScoreDX; }
  void SetScoreDX(const QString& value);
  QString SubSX() const { return FSubSX; }
  void SetSubSX(const QString& value);
  QString SubDX() const { return FSubDX; }
  void SetSubDX(const QString& value);
  QString SubMaxSX() const { return FSubMaxSX; }
  void SetSubMaxSX(const QString& value);
  QString SubMaxDX() const { return FSubMaxDX; }
  void SetSubMaxDX(const QString& value);
  QString TimeOutSX() const { return FTimeOutSX; }
  void SetTimeOutSX(const QString& value);
  QString TimeOutDX() const { return FTimeOutDX; }
  void SetTimeOutDX(const QString& value);
  QString TimeOutMaxSX() const { return FTimeOutMaxSX; }
  void SetTimeOutMaxSX(const QString& value);
  QString TimeOutMaxDX() const { return FTimeOutMaxDX; }
  void SetTimeOutMaxDX(const QString& value);
  QString ChallengeSX() const { return FChallengeSX; }
  void SetChallengeSX(const QString& value);
  QString ChallengeDX() const { return FChallengeDX; }
  void SetChallengeDX(const QString& value);
  QString ChallengeMaxSX() const { return FChallengeMaxSX; }
  void SetChallengeMaxSX(const QString& value);
  QString ChallengeMaxDX() const { return FChallengeMaxDX; }
  void SetChallengeMaxDX(const QString& value);
  TTeamServing TeamServing() const { return FTeamServing; }
  void SetTeamServing(TTeamServing value);
  // Shows the video-challenge row.
  bool ChallengeEnabled() const { return FChallengeEnabled; }
  void SetChallengeEnabled(bool value);
  QString DesServe() const { return FDesServe; }
  void SetDesServe(const QString& value);
  QString DesSubst() const { return FDesSubst; }
  void SetDesSubst(const QString& value);
  QString DesTO() const { return FDesTO; }
  void SetDesTO(const QString& value);
  QString DesVC() const { return FDesVC; }
  void SetDesVC(const QString& value);
  QString DesSet() const { return FDesSet; }
  void SetDesSet(const QString& value);

  // The control's own rectangle, painted under everything else; colour 0 paints nothing.
  QRgb FillColor() const { return FFillColor; }
  void SetFillColor(QRgb value);
  QRgb StrokeColor() const { return FStrokeColor; }
  void SetStrokeColor(QRgb value);
  // Radius of the rectangle's two top corners.
  qreal TopCornerRadius() const { return FTopCornerRadius; }
  void SetTopCornerRadius(qreal value);

  // What a screen reader reads: "Set 2, 15 – 12, serve left", then the counters of both teams.
  QString AccessibleText() const;
  // Whether a counter is drawn in red: its value, read as an integer (0 when not a number), is
  // at least its maximum read the same way.
  static bool CounterAtMaximum(const QString& value, const QString& maximum);

  // Every text as painted, with the box, or the score's circle, it must stay inside.
  QList<TPaintedText> PaintedTexts() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  // Band height p, lower area height q starting at r, row height s.
  struct TGeometry {
    qreal p = 0, q = 0, r = 0, s = 0;
  };
  // One text: drawn with Font and Flags in Box, in Colour (with a drop shadow), inside Room
  // (round: the score's circle).
  struct TText {
    QString Text;
    QFont Font;
    QRectF Box;
    int Flags = 0;
    QColor Colour;
    bool Shadow = false;
    QRectF Room;
    bool RoundRoom = false;
  };

  void Store(QString& field, const QString& value);
  // Repaints and tells a screen reader that the content changed.
  void Changed();
  TGeometry Geometry() const;
  QRectF SetBox() const;
  QRectF ScoreCircle(bool left) const;
  QList<TText> Texts() const;
  void PaintOwnRectangle(QPainter& painter) const;

  QString FSetInCorso = QStringLiteral("1");
  QString FScoreSX = QStringLiteral("0");
  QString FScoreDX = QStringLiteral("0");
  QString FSubSX = QStringLiteral("0");
  QString FSubDX = QStringLiteral("0");
  QString FSubMaxSX = QStringLiteral("6");
  QString FSubMaxDX = QStringLiteral("6");
  QString FTimeOutSX = QStringLiteral("0");
  QString FTimeOutDX = QStringLiteral("0");
  QString FTimeOutMaxSX = QStringLiteral("2");
  QString FTimeOutMaxDX = QStringLiteral("2");
  QString FChallengeSX = QStringLiteral("0");
  QString FChallengeDX = QStringLiteral("0");
  QString FChallengeMaxSX = QStringLiteral("2");
  QString FChallengeMaxDX = QStringLiteral("2");
  TTeamServing FTeamServing = tsLeft;
  bool FChallengeEnabled = true;
  QString FDesServe = QStringLiteral("SERVE");
  QString FDesSubst = QStringLiteral("SUB");
  QString FDesTO = QStringLiteral("T.O.");
  QString FDesVC = QStringLiteral("V.C.");
  QString FDesSet = QStringLiteral("Set");
  QRgb FFillColor = 0;
  QRgb FStrokeColor = 0;
  qreal FTopCornerRadius = 0;
};
