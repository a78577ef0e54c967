#pragma once
// The player token: one player shown by shirt number on the court, in the bench roster or as a
// stand-alone badge. It paints everything itself from its own size, in a look chosen by a few
// flags. Colours are 32-bit ARGB values; shirt numbers are texts and compare exactly.

#include <functional>

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QString>
#include <QWidget>

#include "model/MatchModel.h"
#include "shell/TextFit.h"

class QPainter;

enum TPlayerFigure { pfCircle, pfRoundRect, pfRect };
enum TColorScheme { csCSHome, csCSVisitors, csCSLibero, csCustom, csUndefined };

// One bench player, as the screens fill the roster with it.
struct TPlayerType {
  QString Number;
  TRoleEffType RoleEff = rteNone;
  TRoleType RoleType = rtNone;
  bool isLibero1 = false;
  bool isLibero2 = false;
  bool isCaptainOnCourt = false;
  bool isTeamCaptain = false;
  QString Substitute;
  int Position_OnCourt = 0;  // 1..6, 0 on the bench
  bool SubsByLibero = false;
  QString SubsByLiberoNumber;
  bool ShowSostituito = false;
  bool isForeign = false;
  bool isUnder = false;
};

class TCampoPlayer : public QWidget {
  Q_OBJECT

public:
  using TNotifyEvent = std::function<void(TCampoPlayer* sender)>;

  explicit TCampoPlayer(QWidget* parent = nullptr);

  // Every setter repaints the token unless its comment says otherwise.
  QString Numero() const { return FNumero; }
  void SetNumero(const QString& value);
  QRgb ColorDark() const { return FColorDark; }
  void SetColorDark(QRgb value);
  QRgb ColorBorder() const { return FColorBorder; }
  void SetColorBorder(QRgb value);
  QRgb ColorText() const { return FColorText; }
  void SetColorText(QRgb value);
  // Writes the three colours of the preset; csCustom leaves them as they are.
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme value);
  TPlayerFigure PlayerFigure() const { return FPlayerFigure; }
  void SetPlayerFigure(TPlayerFigure value);
  bool Selected() const { return FSelected; }
  void SetSelected(bool value);
  // The partner's shirt number once paired, or the libero's number on the referee court.
  QString SubstOut() const { return FSubstOut; }
  void SetSubstOut(const QString& value);
  // Tappable look: hand cursor, and the outline may be drawn.
  bool Cliccabile() const { return FCliccabile; }
  void SetCliccabile(bool value);
  bool DisegnaBordo() const { return FDisegnaBordo; }
  void SetDisegnaBordo(bool value);
  bool DrawShadow() const { return FDrawShadow; }
  void SetDrawShadow(bool value);
  bool IsCapitano() const { return FIsCapitano; }
  void SetIsCapitano(bool value);
  // Captain shown by a "C" badge (true) or by an azure number (false).
  bool ShowCapitanoSimbolo() const { return FShowCapitanoSimbolo; }
  void SetShowCapitanoSimbolo(bool value);
  // Not drawn; read by the court's setter queries.
  bool IsPalleggiatore() const { return FIsPalleggiatore; }
  void SetIsPalleggiatore(bool value);
  bool IsForeign() const { return FIsForeign; }
  void SetIsForeign(bool value);
  // No repaint.
  bool IsForeignFromBeginning() const { return FIsForeignFromBeginning; }
  void SetIsForeignFromBeginning(bool value) { FIsForeignFromBeginning = value; }
  QString ForeignInitial() const { return FForeignInitial; }
  void SetForeignInitial(const QString& value);
  bool IsUnder() const { return FIsUnder; }
  void SetIsUnder(bool value);
  // A libero on court: with SubstOut set it is drawn as the referee court's libero tile.
  bool IsLibero() const { return FIsLibero; }
  void SetIsLibero(bool value);
  // No repaint.
  bool IsSubbedByLibero() const { return FIsSubbedByLibero; }
  void SetIsSubbedByLibero(bool value) { FIsSubbedByLibero = value; }
  bool ShowLiberoInsubs() const { return FShowLiberoInsubs; }
  void SetShowLiberoInsubs(bool value);
  bool IsLiberoForeign() const { return FIsLiberoForeign; }
  void SetIsLiberoForeign(bool value);
  // No repaint.
  QString LiberoOnPitchNumber() const { return FLiberoOnPitchNumber; }
  void SetLiberoOnPitchNumber(const QString& value) { FLiberoOnPitchNumber = value; }
  bool JustSubbed() const { return FJustSubbed; }
  void SetJustSubbed(bool value);
  // A token of the right-hand team: captain and nationality badges change sides.
  bool SquadraDX() const { return FSquadraDX; }
  void SetSquadraDX(bool value);
  // Court position given on the line-up screen, 0 when none.
  int PositionOnCourt() const { return FPositionOnCourt; }
  void SetPositionOnCourt(int value);

  // The click handler (set by the court or the roster); Click runs it.
  TNotifyEvent OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent handler) { FOnClick = std::move(handler); }

  // Acts as a full tap: runs the click handler, then repaints when enabled.
  void Click();
  // Repaint.
  void Refresh() { update(); }

  // Drawn as a player replaced by the libero (outlined circle, libero badge) rather than in the
  // ordinary look.
  bool InLiberoSubsLook() const { return FShowLiberoInsubs && FIsSubbedByLibero; }
  // Drawn as the referee court's libero tile.
  bool IsLiberoTile() const { return FIsLibero && !FSubstOut.isEmpty(); }
  // Whether the ordinary look draws the foreign or under badge.
  bool HasNationalityBadge() const;

  // The shirt number as painted: inside the token's body, clear of its badges.
  QList<TPaintedText> PaintedTexts() const;

  // The marks a screen reader lists: captain, libero, foreign, under, substituted, selected.
  QString AccessibleDescription() const;
  // A tap does something: tappable look and enabled.
  bool IsTappable() const { return FCliccabile && isEnabled(); }

signals:
  // After every tap or Click, for observers other than the click handler (accessibility).
  void clicked();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  // The large number of the look drawn: its text, the box it is centred in at Pixels, the body
  // it must stay inside and the badges it must stay clear of.
  struct TNumberLayout {
    QString Text;
    QRectF Box;
    qreal Pixels = 0;
    QPainterPath Room;
    QPainterPath Badges;
  };
  TNumberLayout NumberLayout() const;
  void PaintLiberoSubsLook(QPainter& painter) const;
  void PaintOrdinaryLook(QPainter& painter) const;

  QString FNumero;
  QRgb FColorDark = 0xFF1E90FF;
  QRgb FColorBorder = 0xFFFFFFFF;
  QRgb FColorText = 0xFFFFFFFF;
  TColorScheme FColorScheme = csCSHome;
  TPlayerFigure FPlayerFigure = pfCircle;
  bool FSelected = false;
  QString FSubstOut;
  bool FCliccabile = false;
  bool FDisegnaBordo = false;
  bool FDrawShadow = false;
  bool FIsCapitano = false;
  bool FShowCapitanoSimbolo = false;
  bool FIsPalleggiatore = false;
  bool FIsForeign = false;
  bool FIsForeignFromBeginning = false;
  QString FForeignInitial;
  bool FIsUnder = false;
  bool FIsLibero = false;
  bool FIsSubbedByLibero = false;
  bool FShowLiberoInsubs = false;
  bool FIsLiberoForeign = false;
  QString FLiberoOnPitchNumber;
  bool FJustSubbed = false;
  bool FSquadraDX = false;
  int FPositionOnCourt = 0;
  TNotifyEvent FOnClick;
};
