#pragma once
// The bench list: player tokens in centred rows inside a scrolling area. The line-up screen
// moves players from it to the court, the starting-six screen chooses six players in it, the
// substitution screen pairs its players with court players. It keeps no match data: each
// screen fills it from the match state when it opens. Shirt numbers compare exactly; every
// scan goes in list order.

#include <vector>

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "court/TCampoPlayer.h"
#include "court/TTokenContainer.h"

class QScrollArea;

class TRoster : public QWidget, public TTokenContainer {
  Q_OBJECT

public:
  static constexpr QRgb DodgerBlue = 0xFF1E90FF;
  static constexpr QRgb DeepPink = 0xFFFF1493;
  static constexpr QRgb Grey = 0xFF808080;
  static constexpr QRgb White = 0xFFFFFFFF;

  explicit TRoster(QWidget* parent = nullptr);

  // ---- Properties ----------------------------------------------------------------------------
  // Width and height of every token, in design units (scaled like the screen around the
  // roster). Setting it arranges the tokens; while it is 0 or less they stay hidden.
  qreal DimensionePlayer() const { return FDimensionePlayer; }
  void SetDimensionePlayer(qreal value);
  // The token last tapped or chosen by an operation; none once that token is destroyed.
  TCampoPlayer* PlayerSelected() const { return FPlayerSelected; }
  void SetPlayerSelected(TCampoPlayer* value);  // repaint
  // Copied to every token now, and given to each new token.
  bool ShowSimboloCapitano() const { return FShowSimboloCapitano; }
  void SetShowSimboloCapitano(bool value);
  // Given to each new token; setting it runs Refresh.
  QString ForeignInitial() const { return FForeignInitial; }
  void SetForeignInitial(const QString& value);
  int RosterSize() const { return getListSize(); }
  // Home colours (the default): free tokens draw their number and outline in dodger blue, and
  // a starting-six choice is filled with it. Without them the visitors' deep pink takes its
  // place. Applies to the tokens' next change of look.
  bool IsHome() const { return FIsHome; }
  void SetIsHome(bool value) { FIsHome = value; }
  // The roster colour: the fill of a free token, and of the roster itself when FillVisible.
  QRgb FillColor() const { return FFillColor; }
  void SetFillColor(QRgb value);
  bool FillVisible() const { return FFillVisible; }
  void SetFillVisible(bool value);
  // The scroll box that holds the tokens; none before Initialize.
  QScrollArea* Scroll() const { return FScroll; }

  // ---- Filling -------------------------------------------------------------------------------
  // Creates the scroll box once.
  void Initialize();
  // Appends a token for the player, hidden until the next ArrangePlayers.
  void AddPlayer(const TPlayerType& P);
  void DeleteAllPlayers();
  // ArrangePlayers, then repaint.
  void Refresh();
  // Lays the tokens out in centred rows, 10 units from the top.
  void ArrangePlayers();

  // ---- Queries -------------------------------------------------------------------------------
  // The token at that index; none outside the list.
  TCampoPlayer* getPlayer(int index) const;
  int getListSize() const;
  bool PlayerExist(const QString& ShirtNumber) const;
  // IsForeign of the first token with that number; false when none has it.
  bool isForeign(const QString& PlyNumber) const;

  // ---- Line-up and starting six ----------------------------------------------------------------
  // On PlayerSelected: placed at slot + 1, grey number, no outline.
  void AssignPositionOnCourt(int PositionOnCourt);
  // On PlayerSelected: back to free.
  void AzzeraPositionOnCourt();
  // Every token free: no position, outline, roster colour, dodger-blue number and outline.
  void EnableAllPlayers();
  void EnableSinglePlayer(const QString& NumeroMaglia);
  // Chooses or frees PlayerSelected for the starting six; the screen counts the choices.
  void toggleStartingSix();

  // ---- Substitutions -------------------------------------------------------------------------
  // Chooses or frees PlayerSelected in the pair colour; choosing frees every other chosen token
  // that is not yet paired.
  void toggleSubstitution(QRgb ColorSostituzione);
  // Frees every token with that number; partner receives its SubstOut (empty when none).
  void undoSubstitution(const QString& Numerogiocatore, QString& partner);
  void ReassignLastColorTeam(QRgb ColorSostituzione);
  void setPlayerColor(const QString& PlyNumber, QRgb Color);
  // Makes the first token with that number PlayerSelected; a colour other than 0 also chooses
  // it in that colour.
  void setPlayerByNumber(const QString& PlyNumber, QRgb Color);
  TCampoPlayer* getPlayerWithIncompleteSub();
  // True when every chosen token has a partner.
  bool CheckSubNotComplete() const;

  // ---- Enabling ------------------------------------------------------------------------------
  void DisablePlayer(const QString& PlyNumber);
  void EnablePlayer(const QString& PlyNumber);
  void EnablePlayers();
  void EnableDisableRestOfPlayer(bool flag);
  void DisablePlayerSelected();
  void EnableUnders();
  void DisableUnders();
  void DisableOtherUnders(const QString& PlyNumber);
  bool UnderAlreadySelected() const;
  bool UnderSelectedPending() const;
  // The last chosen under with that number; none otherwise.
  TCampoPlayer* getPlayerByShirtNumber(const QString& ShirtNumber) const;
  // The first under whose number differs from the argument.
  TCampoPlayer* getUnderNotSubbedByLibero(const QString& PlayerNumber) const;

  // ---- Taps ----------------------------------------------------------------------------------
  // The click handler of every token: an enabled sender becomes PlayerSelected and the roster
  // emits clicked; a disabled one clears PlayerSelected.
  void PlayerClick(TCampoPlayer* sender);
  // Acts as a tap on the roster itself: emits clicked.
  void Click();

  // ---- Screen reader -------------------------------------------------------------------------
  std::vector<TCampoPlayer*> AccessibleTokens() const override { return Tokens(); }
  int AccessiblePosition(const TCampoPlayer*) const override { return 0; }

signals:
  // The roster's OnClick: raised after a tap on an enabled token (read PlayerSelected).
  void clicked();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // The tokens in list order, skipping entries whose token is gone.
  std::vector<TCampoPlayer*> Tokens() const;
  TCampoPlayer* FirstWithNumber(const QString& number) const;
  // A free bench token: not chosen, roster colour, dodger-blue number, outline on.
  void SetFree(TCampoPlayer* token) const;
  // Chosen in a colour: that fill, the given number colour, no outline.
  static void SetChosen(TCampoPlayer* token, QRgb fill, QRgb text);
  static void SetTappable(TCampoPlayer* token, bool value);
  // Dodger blue in home colours, deep pink otherwise.
  QRgb Accent() const { return FIsHome ? DodgerBlue : DeepPink; }
  // The horizontal scale of the screen around the roster (1 outside a scaled layout).
  qreal Scale() const;
  // Token size in the roster's own units: DimensionePlayer times the screen's scale.
  qreal TokenSize() const;

  qreal FDimensionePlayer = 0;
  QPointer<TCampoPlayer> FPlayerSelected;
  bool FShowSimboloCapitano = false;
  bool FIsHome = true;
  QString FForeignInitial = QStringLiteral("F");
  QRgb FFillColor = White;
  bool FFillVisible = false;
  QScrollArea* FScroll = nullptr;
  QWidget* FContent = nullptr;
  std::vector<QPointer<TCampoPlayer>> FElenco;
};
