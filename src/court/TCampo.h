#pragma once
// The drawn volleyball court: a whole court with both halves, or one half. Each half holds an
// ordered list of slots, one per court position (slot index i is position i + 1), each empty or
// holding a player token. The left half is SX, the right half DX; every operation on one half
// comes as a pair. Shirt numbers are texts and compare exactly (case-sensitive, no trimming).
//
// The implementation is split by concern: TCampo.cpp (properties, geometry, placement),
// TCampoLineUp.cpp (adding, deleting, rotation, line-up texts and queries),
// TCampoSubstitutions.cpp (substitution pairing, enabling, unders), TCampoPaint.cpp (drawing).

#include <vector>

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "court/TCampoPlayer.h"
#include "court/TTokenContainer.h"
#include "model/MatchModel.h"

enum TOrientation { oHorizontal, oVertical };
enum TFieldType { ftWhole, ftHalf };
enum TFieldFigure { ffRectangular, ffRoundRect };
enum TTeamType { tsHome, tsAway, tsUndefined };

// The court's geometry in the control's units, as CalcGeometry leaves it.
struct TCampoGeometry {
  double campo_width = 0;         // outer court rectangle, border band included
  double campo_height = 0;
  double inner_campo_width = 0;   // playing area
  double inner_campo_height = 0;
  double bordocampo_x = 0;        // border band
  double bordocampo_y = 0;
  double top_campo = 0;           // offset of the outer rectangle in the control
  double left_campo = 0;
  double larghezzacella = 0;      // one zone cell
  double altezzacella = 0;
};

class TCampo : public QWidget, public TTokenContainer {
  Q_OBJECT

public:
  // A court never holds more than this many positions per half.
  static constexpr int MaxSlots = 6;

  explicit TCampo(QWidget* parent = nullptr);

  // ---- Design-time properties -------------------------------------------------------------
  // Setters that the comment marks with "refresh" run refresh (geometry, repaint, placement).
  TOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TOrientation value);  // refresh
  TFieldType FieldType() const { return FFieldType; }
  void SetFieldType(TFieldType value);  // refresh
  // ffRoundRect rounds the two corners of a half court away from the net.
  TFieldFigure FieldFigure() const { return FFieldFigure; }
  void SetFieldFigure(TFieldFigure value);  // repaint
  QRgb CampoColor() const { return FCampoColor; }
  void SetCampoColor(QRgb value);  // refresh
  QRgb BordoCampoColor() const { return FBordoCampoColor; }
  void SetBordoCampoColor(QRgb value);  // refresh
  bool DisegnaBordi() const { return FDisegnaBordi; }
  void SetDisegnaBordi(bool value);  // refresh
  bool KeepAspectRatio() const { return FKeepAspectRatio; }
  void SetKeepAspectRatio(bool value);  // refresh
  // For a half court: false draws the left half, true the right half; also the half that
  // createDummyPlayer fills.
  bool IsCampoDX() const { return FIsCampoDX; }
  void SetIsCampoDX(bool value);  // refresh
  bool IsNineZone() const { return FIsNineZone; }
  void SetIsNineZone(bool value);  // refresh
  // Colour scheme of the half's tokens; applied to the tokens that exist now.
  TTeamType TeamTypeSX() const { return FTeamTypeSX; }
  void SetTeamTypeSX(TTeamType value);  // refresh
  TTeamType TeamTypeDX() const { return FTeamTypeDX; }
  void SetTeamTypeDX(TTeamType value);
  TPlayerFigure ShapePlayer_SX() const { return FShapePlayer_SX; }
  void SetShapePlayer_SX(TPlayerFigure value);  // refresh
  TPlayerFigure ShapePlayer_DX() const { return FShapePlayer_DX; }
  void SetShapePlayer_DX(TPlayerFigure value);  // refresh
  // Token width and height; overwritten by every CalcGeometry. Setting it re-places every
  // token without recomputing the geometry.
  double DiametroPlayer() const;
  void SetDiametroPlayer(double value);
  // Letter of a foreign player's badge, given to each token when it is created.
  QString ForeignInitial() const { return FForeignInitial; }
  void SetForeignInitial(const QString& value);  // refresh
  // Copied to ShowCapitanoSimbolo of every token of both halves.
  bool ShowSimboloCapitano() const { return FShowSimboloCapitano; }
  void SetShowSimboloCapitano(bool value);
  // Whether upDatePlayerSX/DX show the just-substituted mark.
  bool ShowJustSubbed() const { return FShowJustSubbed; }
  void SetShowJustSubbed(bool value) { FShowJustSubbed = value; }

  // ---- Libero display (plain stored values, used by the next upDatePlayerSX/DX) ------------
  // Referee court: a position held by a libero shows the libero.
  bool ShowLiberoIn() const { return FShowLiberoIn; }
  void SetShowLiberoIn(bool value) { FShowLiberoIn = value; }
  bool LiberoStraniero_SX() const { return FLiberoStraniero_SX; }
  void SetLiberoStraniero_SX(bool value) { FLiberoStraniero_SX = value; }
  bool LiberoStraniero_DX() const { return FLiberoStraniero_DX; }
  void SetLiberoStraniero_DX(bool value) { FLiberoStraniero_DX = value; }
  bool LiberoCapitano_SX() const { return FLiberoCapitano_SX; }
  void SetLiberoCapitano_SX(bool value) { FLiberoCapitano_SX = value; }
  bool LiberoCapitano_DX() const { return FLiberoCapitano_DX; }
  void SetLiberoCapitano_DX(bool value) { FLiberoCapitano_DX = value; }
  // Substitution court: a player replaced by the libero is drawn with the libero's badge.
  bool ShowLiberoInSubsSX() const { return FShowLiberoInSubsSX; }
  void SetShowLiberoInSubsSX(bool value) { FShowLiberoInSubsSX = value; }
  bool ShowLiberoInSubsDX() const { return FShowLiberoInSubsDX; }
  void SetShowLiberoInSubsDX(bool value) { FShowLiberoInSubsDX = value; }
  bool LiberoSXIsForeign() const { return FLiberoSXIsForeign; }
  void SetLiberoSXIsForeign(bool value) { FLiberoSXIsForeign = value; }
  bool LiberoDXIsForeign() const { return FLiberoDXIsForeign; }
  void SetLiberoDXIsForeign(bool value) { FLiberoDXIsForeign = value; }
  QString LiberoSXShirtNumberOnPitch() const { return FLiberoSXShirtNumberOnPitch; }
  void SetLiberoSXShirtNumberOnPitch(const QString& value) { FLiberoSXShirtNumberOnPitch = value; }
  QString LiberoDXShirtNumberOnPitch() const { return FLiberoDXShirtNumberOnPitch; }
  void SetLiberoDXShirtNumberOnPitch(const QString& value) { FLiberoDXShirtNumberOnPitch = value; }

  // ---- Taps ----------------------------------------------------------------------------------
  // The token last tapped or chosen by an operation; none once that token is destroyed.
  TCampoPlayer* PlayerSelected() const { return FPlayerSelected; }
  void SetPlayerSelected(TCampoPlayer* value);  // repaint
  // Set by a tap on an enabled token; the screens reset it after handling the tap.
  bool isPlayerSelected() const { return FisPlayerSelected; }
  void SetisPlayerSelected(bool value) { FisPlayerSelected = value; }
  // The click handler of every token the court creates: an enabled sender becomes
  // PlayerSelected and the court emits clicked; a disabled one clears PlayerSelected.
  void PlayerClick(TCampoPlayer* sender);
  // Acts as a tap on the court itself: emits clicked.
  void Click();

  // ---- Geometry and placement ------------------------------------------------------------------
  // The geometry for the control's present size (recomputed first when the size changed while
  // the control was hidden, when no resize event arrives).
  const TCampoGeometry& Geometry() const;
  void CalcGeometry();
  // Token size, shape and position for one slot of one half.
  void PlacePlayerSX(int slotIndex);
  void PlacePlayerDX(int slotIndex);
  void PlaceAllPlayers();
  // CalcGeometry, repaint, PlaceAllPlayers.
  void refresh();
  // Every token of both halves: fill CampoColor with an outline; later updates do the same.
  void setFieldBenchStyle();
  // Every token of both halves: fill CampoColor, no outline, not tappable, shadowed number.
  void setFieldRefereeStyle();
  bool BenchStyle() const { return FBenchStyle; }

  // ---- Placement, rotation and line-ups (per half) -------------------------------------------
  // Adds P at slot index PositionOnCourt (the next free slot after it when a player holds it),
  // or at the next free position with -1. Returns the 1-based position used, or -1 when no
  // position is free. The half keeps its six slots.
  int AddPlayerInCampo_SX(const TMatchPlayer& P, int PositionOnCourt = -1);
  int AddPlayerInCampo_DX(const TMatchPlayer& P, int PositionOnCourt = -1);
  // Brings the token of a slot (0..5) up to date from a player record.
  void upDatePlayerSX(int PositionOnCourt, const TMatchPlayer& P);
  void upDatePlayerDX(int PositionOnCourt, const TMatchPlayer& P);
  // Removes a player, leaving a placeholder in the compacted half. Returns the slot index where
  // the player was, or -1.
  int DeletePlayerSX(const QString& NumeroMaglia);
  int DeletePlayerDX(const QString& NumeroMaglia);
  // Destroys every token of the half; the slots stay, empty.
  void emptyRotazioniSX();
  void emptyRotazioniDX();
  // Slot i to i+1, the last slot to 0 (position p to p+1, 6 to 1).
  void RotateSXTeamOrario();
  void RotateDXTeamOrario();
  // Slot i+1 to i, slot 0 to the last (position p to p-1, 1 to 6): the game's rotation.
  void RotateSXTeamAntiOrario();
  void RotateDXTeamAntiOrario();
  // "7;12;3;9;1;15": every slot's number in slot order (check CheckFilledSestetti first).
  QString getLineUp_SX() const;
  QString getLineUp_DX() const;
  // "7,12,3,9,1,22": per occupied slot its SubstOut when set, else its number.
  QString getNewSestetti_SX() const;
  QString getNewSestetti_DX() const;
  QString getCaptain_SX() const;
  QString getCaptain_DX() const;
  QString getSetter_SX() const;
  QString getSetter_DX() const;
  // Position (1..6) of the setter as decimal text, or empty.
  QString getSetterZone_SX() const;
  QString getSetterZOne_DX() const;
  // Numbered tokens.
  int getSize_SX() const;
  int getSize_DX() const;
  // Numbered tokens that are not foreign.
  int getNational_Player_SX() const;
  int getNational_Player_DX() const;
  bool isForeign_SX(const QString& PlyNumber) const;
  bool isForeign_DX(const QString& PlyNumber) const;
  // At least six slots, each holding a numbered token.
  bool CheckFilledSestetti_SX() const;
  bool CheckFilledSestetti_DX() const;
  bool CheckInCampoSX(const QString& number) const;
  bool CheckInCampoDX(const QString& number) const;
  bool PlayerExistSX(const QString& number) const { return CheckInCampoSX(number); }
  bool PlayerExistDX(const QString& number) const { return CheckInCampoDX(number); }
  // The token in a slot; none when the slot is empty or the index is out of range.
  TCampoPlayer* getPlayerSX(int slotIndex) const;
  TCampoPlayer* getPlayerDX(int slotIndex) const;
  int SlotCount_SX() const { return int(FRotazione_SX.size()); }
  int SlotCount_DX() const { return int(FRotazione_DX.size()); }
  // Adds an empty token at the next free position of the half IsCampoDX names, unless the half
  // already holds one or is full.
  void createDummyPlayer();

  // ---- Screen readers --------------------------------------------------------------------------
  // The tokens of the left half, then of the right half, in slot order.
  std::vector<TCampoPlayer*> AccessibleTokens() const override;
  // Slot index + 1 of a token of either half; 0 for a token the court does not hold.
  int AccessiblePosition(const TCampoPlayer* token) const override;

  // ---- Substitutions and libero (per half) ----------------------------------------------------
  // Inverts the selection of PlayerSelected; a newly chosen token frees the other chosen,
  // unpaired token of the half.
  void toggleSubstitutionSX(QRgb ColorSostituzione);
  void toggleSubstitutionDX(QRgb ColorSostituzione);
  // The chosen, unpaired tokens get the given fill.
  void ReassignLastColorTeamSx(QRgb ColorSostituzione);
  void ReassignLastColorTeamDx(QRgb ColorSostituzione);
  void setPlayerColorSX(const QString& PlyNumber, QRgb Color);
  void setPlayerColorDX(const QString& PlyNumber, QRgb Color);
  // The left half also marks the token selected, enabled, tappable, without outline.
  void setPlayerByNumberSX(const QString& PlyNumber);
  void setPlayerByNumberDX(const QString& PlyNumber);
  // Frees every token with that number (selection, fill, outline, partner).
  void undoSubstitution_SX(const QString& Numerogiocatore);
  void undoSubstitution_DX(const QString& Numerogiocatore);
  // The first chosen, unpaired token, made PlayerSelected; none when there is none.
  TCampoPlayer* getPlayerSXWithIncompleteSub();
  TCampoPlayer* getPlayerDXWithIncompleteSub();
  // True unless a chosen token waits for its partner.
  bool CheckSubNotComplete_SX() const;
  bool CheckSubNotComplete_DX() const;
  // Disables the first unpaired (or libero-replaced) token with that number unless selected.
  void DisablePlayerSX(const QString& PlyNumber);
  void DisablePlayerDX(const QString& PlyNumber);
  void EnablePlayersSX();
  void EnablePlayersDX();
  // Every token that is not selected gets Enabled = flag.
  void EnableDisableRestOfPlayerSX(bool flag);
  void EnableDisableRestOfPlayerDX(bool flag);
  void EnableUndersSX();
  void EnableUndersDX();
  // Unpaired unders other than PlayerSelected are disabled.
  void DisableUndersSX();
  void DisableUndersDX();
  bool UnderAlreadySelectedSX() const;
  bool UnderAlreadySelectedDX() const;
  bool UnderSelectedPending_SX() const;
  bool UnderSelectedPending_DX() const;
  bool UnderSubbedByLiberoSX() const;
  bool UnderSubbedByLiberoDX() const;
  bool UnderSubbedByLiberoAlreadySubbedSX() const;
  bool UnderSubbedByLiberoAlreadySubbedDX() const;
  // Number of the last under in slot order, or empty.
  QString getShirtNumberUnderOnPitch_SX() const;
  QString getShirtNumberUnderOnPitch_DX() const;
  // Number of the last selected under, or empty.
  QString getShirtNumberUnderSubbedByLiberoSX() const;
  QString getShirtNumberUnderSubbedByLiberoDX() const;

signals:
  // The court's OnClick: raised after a tap on an enabled token (read PlayerSelected).
  void clicked();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  enum class THalf { SX, DX };
  using TSlots = std::vector<TCampoPlayer*>;

  TSlots& Rotazione(THalf half) { return half == THalf::SX ? FRotazione_SX : FRotazione_DX; }
  const TSlots& Rotazione(THalf half) const {
    return half == THalf::SX ? FRotazione_SX : FRotazione_DX;
  }
  // Every token of the half, in slot order, skipping empty slots.
  std::vector<TCampoPlayer*> Tokens(THalf half) const;
  TCampoPlayer* FirstWithNumber(THalf half, const QString& number) const;

  // Tells a screen reader that the court's tokens changed (added, removed or reordered).
  void TokensChanged();
  // Runs CalcGeometry when the size changed since the last one.
  void SyncGeometry() const;
  void ComputeGeometry() const;
  void PlacePlayer(THalf half, int slotIndex);
  QPointF ZoneCentre(THalf half, int slotIndex, double d) const;
  void ApplyTeamType(THalf half, TTeamType type);

  int AddPlayerInCampo(THalf half, const TMatchPlayer& P, int PositionOnCourt);
  void upDatePlayer(THalf half, int PositionOnCourt, const TMatchPlayer& P);
  int DeletePlayer(THalf half, const QString& NumeroMaglia);
  void emptyRotazioni(THalf half);
  void CompactSlots(THalf half);
  void Rotate(THalf half, bool orario);
  QString getLineUp(THalf half) const;
  QString getNewSestetti(THalf half) const;
  QString getCaptain(THalf half) const;
  QString getSetter(THalf half) const;
  QString getSetterZone(THalf half) const;
  int getSize(THalf half) const;
  int getNational_Player(THalf half) const;
  bool isForeign(THalf half, const QString& PlyNumber) const;
  bool CheckFilledSestetti(THalf half) const;

  void toggleSubstitution(THalf half, QRgb ColorSostituzione);
  void ReassignLastColorTeam(THalf half, QRgb ColorSostituzione);
  void setPlayerColor(THalf half, const QString& PlyNumber, QRgb Color);
  void undoSubstitution(THalf half, const QString& Numerogiocatore);
  TCampoPlayer* getPlayerWithIncompleteSub(THalf half);
  bool CheckSubNotComplete(THalf half) const;
  void DisablePlayer(THalf half, const QString& PlyNumber);
  void EnablePlayers(THalf half);
  void EnableDisableRestOfPlayer(THalf half, bool flag);
  void EnableUnders(THalf half);
  void DisableUnders(THalf half);
  bool AnyUnder(THalf half, bool (*test)(const TCampoPlayer&)) const;
  QString LastUnder(THalf half, bool (*test)(const TCampoPlayer&)) const;

  void PaintHalfCourt(QPainter& painter) const;
  void PaintWholeCourt(QPainter& painter) const;

  TOrientation FOrientation = oHorizontal;
  TFieldType FFieldType = ftWhole;
  TFieldFigure FFieldFigure = ffRectangular;
  QRgb FCampoColor = 0xFFFF7F50;
  QRgb FBordoCampoColor = 0xFF1E90FF;
  bool FDisegnaBordi = true;
  bool FKeepAspectRatio = true;
  bool FIsCampoDX = false;
  bool FIsNineZone = true;
  TTeamType FTeamTypeSX = tsUndefined;
  TTeamType FTeamTypeDX = tsUndefined;
  TPlayerFigure FShapePlayer_SX = pfCircle;
  TPlayerFigure FShapePlayer_DX = pfCircle;
  mutable double FDiametroPlayer = 0;
  QString FForeignInitial = QStringLiteral("F");
  bool FShowSimboloCapitano = false;
  bool FShowJustSubbed = false;

  bool FShowLiberoIn = false;
  bool FLiberoStraniero_SX = false;
  bool FLiberoStraniero_DX = false;
  bool FLiberoCapitano_SX = false;
  bool FLiberoCapitano_DX = false;
  bool FShowLiberoInSubsSX = false;
  bool FShowLiberoInSubsDX = false;
  bool FLiberoSXIsForeign = false;
  bool FLiberoDXIsForeign = false;
  QString FLiberoSXShirtNumberOnPitch;
  QString FLiberoDXShirtNumberOnPitch;

  QPointer<TCampoPlayer> FPlayerSelected;
  bool FisPlayerSelected = false;
  bool FBenchStyle = false;

  TSlots FRotazione_SX;
  TSlots FRotazione_DX;
  mutable TCampoGeometry FGeometry;
  mutable QSize FGeometrySize{-1, -1};
};
