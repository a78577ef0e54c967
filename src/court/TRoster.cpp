/*
 * Keeps the bench tokens in FElenco as guarded pointers, places them inside a scroll box created
 * once, and lays them out in centred rows whose token size is DimensionePlayer times the
 * horizontal scale of the surrounding layout. Screens work through PlayerSelected: a tap on an
 * enabled token sets it and emits clicked, then the screen calls line-up, starting-six or
 * substitution operations that change that token's colours, outline, Selected flag or SubstOut.
 * Scans go through Tokens(), which skips tokens already destroyed. Colours come from Accent at the
 * moment of each change, so IsHome must be set before the looks it should affect.
 */
#include "court/TRoster.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QScrollArea>
#include <QScroller>

#include "base/Log.h"
#include "shell/TScaledLayout.h"

TRoster::TRoster(QWidget* parent) : QWidget(parent) {}

// ---- Properties ----------------------------------------------------------------------------------

void TRoster::SetDimensionePlayer(qreal value) {
  // Tokens are placed at once; while the size is 0 or less, ArrangePlayers returns before showing
  // anything, so tokens added meanwhile stay hidden.
  FDimensionePlayer = value;
  ArrangePlayers();
}

void TRoster::SetPlayerSelected(TCampoPlayer* value) {
  // FPlayerSelected is a QPointer, so it reads as none once this token is destroyed.
  FPlayerSelected = value;
  update();
}

void TRoster::SetShowSimboloCapitano(bool value) {
  FShowSimboloCapitano = value;
  // Reaches only existing tokens; AddPlayer copies the flag into each later token.
  for (TCampoPlayer* token : Tokens()) token->SetShowCapitanoSimbolo(value);
}

void TRoster::SetForeignInitial(const QString& value) {
  FForeignInitial = value;
  Refresh();
}

void TRoster::SetFillColor(QRgb value) {
  FFillColor = value;
  update();
}

void TRoster::SetFillVisible(bool value) {
  FFillVisible = value;
  update();
}

// ---- Filling -------------------------------------------------------------------------------------

void TRoster::Initialize() {
  // AddPlayer calls Initialize for every player, so this guard makes the first added player create
  // the scroll box and later calls do nothing.
  if (FScroll != nullptr) return;
  FScroll = new QScrollArea(this);
  FScroll->setObjectName(QStringLiteral("Scroll"));
  FScroll->setFrameShape(QFrame::NoFrame);
  FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The content keeps the size ArrangePlayers gives it, and that height sets how far the rows
  // scroll.
  FScroll->setWidgetResizable(false);
  FScroll->viewport()->setAutoFillBackground(false);
  FScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  FContent = new QWidget;
  FScroll->setWidget(FContent);
  // setWidget makes the content opaque; the roster's own background must show between tokens.
  FContent->setAutoFillBackground(false);
  // Only the current size; resizeEvent keeps the box over the whole roster afterwards.
  FScroll->setGeometry(rect());
  // Rows scroll by a finger's drag (and by the wheel); a mouse press stays a tap.
  QScroller::grabGesture(FScroll->viewport(), QScroller::TouchGesture);
  // The scroll box places itself over the whole roster: a scaled layout must leave it alone.
  TScaledLayout::ExcludeFromScaling(FScroll);
  FScroll->show();
}

void TRoster::AddPlayer(const TPlayerType& P) {
  Initialize();
  // Empty or repeated numbers are only logged: the token is still added, and lookups by number
  // then reach only the first token with it.
  if (P.Number.isEmpty())
    WriteLog("Roster: a player without a shirt number was added");
  else if (PlayerExist(P.Number))
    WriteLog("Roster: shirt number " + P.Number.toStdString() + " added twice");

  auto* token = new TCampoPlayer(FContent);
  token->hide();
  // Added hidden; it appears only when ArrangePlayers runs with a positive size.
  FElenco.emplace_back(token);

  token->SetForeignInitial(FForeignInitial);
  token->SetNumero(P.Number);
  token->SetIsSubbedByLibero(P.SubsByLibero);
  if (P.isCaptainOnCourt || P.isTeamCaptain) token->SetIsCapitano(true);
  token->SetIsPalleggiatore(P.RoleEff == rteSetter);
  token->SetCliccabile(true);
  token->SetDisegnaBordo(true);
  token->SetColorDark(FFillColor);
  token->SetColorText(Accent());
  token->SetColorBorder(Accent());
  token->SetPlayerFigure(pfCircle);
  // Captures this; DeleteAllPlayers clears the handler, so a token awaiting deletion no longer
  // calls back into the roster.
  token->SetOnClick([this](TCampoPlayer* sender) { PlayerClick(sender); });
  // The token has its final size before its first layout; a negative product is clamped to 0.
  const int size = std::max(0, qRound(TokenSize()));
  token->resize(size, size);
  token->SetShowCapitanoSimbolo(FShowSimboloCapitano);
  token->SetIsForeign(P.isForeign);
  token->SetIsUnder(P.isUnder);
}

void TRoster::DeleteAllPlayers() {
  // A screen may rebuild the roster from a token's own tap: the tokens go once that tap has
  // returned, and are out of sight and out of the list at once.
  for (TCampoPlayer* token : Tokens()) {
    token->SetOnClick(nullptr);
    token->hide();
    token->deleteLater();
  }
  FElenco.clear();
  // Collapses the scroll range; before Initialize there is no content to shrink.
  if (FContent != nullptr) FContent->resize(width(), 0);
}

void TRoster::Refresh() {
  ArrangePlayers();
  update();
}

void TRoster::ArrangePlayers() {
  const qreal W = width();
  const qreal d = TokenSize();
  const qreal gap = 0.01 * W;
  // Without a positive token size nothing is placed or shown, and the content keeps its old size.
  if (d <= 0) return;

  // Tokens per row; a token wider than the roster still gets a row of its own.
  int n = static_cast<int>(W / d);
  qreal w = n * d + (n - 1) * gap;
  if (W < w) {
    n = static_cast<int>((W - (n - 1) * gap) / d);
    w = n * d + (n - 1) * std::trunc(gap);
  }
  // When d exceeds W, n is 0; the single-token row then starts at a negative x so the token is
  // centred and overhangs both edges.
  if (n < 1) {
    n = 1;
    w = d;
  }

  // The same 10-unit margin is added again below the last row when the content height is set.
  const qreal top = 10 * Scale();
  qreal x = (W - w) / 2;
  qreal y = top;
  qreal bottom = 0;
  const int size = qRound(d);
  for (TCampoPlayer* token : Tokens()) {
    token->setGeometry(qRound(x), qRound(y), size, size);
    token->show();
    bottom = y + d;
    x = x + d + gap;
    // Rows wrap by position, not by counting n: a new row starts once the next token would pass
    // the right edge. In the example above, after seven tokens x is 480 and 480 + 60 exceeds 500.
    if (W < x + d) {
      x = (W - w) / 2;
      y = y + d + gap;
    }
  }
  // With no tokens bottom stays 0, so the content is just the top margin high.
  if (FContent != nullptr) FContent->resize(qRound(W), qRound(bottom + top));
}

qreal TRoster::Scale() const {
  const TScaledLayout* layout = TScaledLayout::LayoutOf(this);
  // Only the horizontal factor is used, so tokens stay square even when the layout scales its axes
  // differently.
  return layout != nullptr ? layout->ScaleX() : 1.0;
}

qreal TRoster::TokenSize() const { return FDimensionePlayer * Scale(); }

// ---- Queries -------------------------------------------------------------------------------------

std::vector<TCampoPlayer*> TRoster::Tokens() const {
  std::vector<TCampoPlayer*> tokens;
  tokens.reserve(FElenco.size());
  // A QPointer becomes null when its token is destroyed, for instance after deleteLater or with
  // its parent.
  for (const QPointer<TCampoPlayer>& token : FElenco)
    if (token) tokens.push_back(token);
  return tokens;
}

TCampoPlayer* TRoster::FirstWithNumber(const QString& number) const {
  for (TCampoPlayer* token : Tokens())
    if (token->Numero() == number) return token;
  return nullptr;
}

TCampoPlayer* TRoster::getPlayer(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= FElenco.size()) return nullptr;
  // Reads FElenco directly, so an index whose token was destroyed returns none; indices count
  // those entries as well.
  return FElenco[static_cast<std::size_t>(index)];
}

// Counts destroyed entries too, until DeleteAllPlayers clears the list.
int TRoster::getListSize() const { return static_cast<int>(FElenco.size()); }

bool TRoster::PlayerExist(const QString& ShirtNumber) const {
  return FirstWithNumber(ShirtNumber) != nullptr;
}

bool TRoster::isForeign(const QString& PlyNumber) const {
  const TCampoPlayer* token = FirstWithNumber(PlyNumber);
  return token != nullptr && token->IsForeign();
}

// ---- Looks ---------------------------------------------------------------------------------------

void TRoster::SetFree(TCampoPlayer* token) const {
  // Resets the look and the Selected flag only; position on court and SubstOut are left as they
  // are.
  token->SetSelected(false);
  token->SetColorDark(FFillColor);
  token->SetColorText(Accent());
  token->SetDisegnaBordo(true);
}

void TRoster::SetChosen(TCampoPlayer* token, QRgb fill, QRgb text) {
  token->SetColorDark(fill);
  token->SetColorText(text);
  token->SetDisegnaBordo(false);
}

void TRoster::SetTappable(TCampoPlayer* token, bool value) {
  token->setEnabled(value);
  token->SetCliccabile(value);
}

// ---- Line-up and starting six --------------------------------------------------------------------

void TRoster::AssignPositionOnCourt(int PositionOnCourt) {
  if (!FPlayerSelected) {
    WriteLog("Roster: no player chosen to place at position " + std::to_string(PositionOnCourt + 1));
    return;
  }
  // Stored one-based, so 0 can mean off the court, as AzzeraPositionOnCourt sets it; the fill
  // colour is left unchanged.
  FPlayerSelected->SetPositionOnCourt(PositionOnCourt + 1);
  FPlayerSelected->SetDisegnaBordo(false);
  FPlayerSelected->SetColorText(Grey);
}

void TRoster::AzzeraPositionOnCourt() {
  if (!FPlayerSelected) {
    WriteLog("Roster: no player chosen to take off the court");
    return;
  }
  FPlayerSelected->SetPositionOnCourt(0);
  FPlayerSelected->SetDisegnaBordo(true);
  // The Selected flag and the border colour are not touched here.
  FPlayerSelected->SetColorDark(FFillColor);
  FPlayerSelected->SetColorText(Accent());
}

void TRoster::EnableAllPlayers() {
  for (TCampoPlayer* token : Tokens()) {
    token->SetPositionOnCourt(0);
    token->SetDisegnaBordo(true);
    token->SetColorDark(FFillColor);
    token->SetColorText(Accent());
    token->SetColorBorder(Accent());
  }
}

void TRoster::EnableSinglePlayer(const QString& NumeroMaglia) {
  if (NumeroMaglia.isEmpty()) return;
  if (TCampoPlayer* token = FirstWithNumber(NumeroMaglia)) {
    token->SetPositionOnCourt(0);
    token->SetDisegnaBordo(true);
    token->SetColorDark(FFillColor);
    token->SetColorText(Accent());
    token->SetColorBorder(Accent());
  }
  // Repaints even when no token has the number.
  update();
}

void TRoster::toggleStartingSix() {
  if (!FPlayerSelected) {
    WriteLog("Roster: no player chosen for the starting six");
    return;
  }
  TCampoPlayer* token = FPlayerSelected;
  // The flag is flipped first, and the look then follows its new value.
  token->SetSelected(!token->Selected());
  if (token->Selected())
    SetChosen(token, Accent(), FFillColor);
  else
    SetFree(token);
}

// ---- Substitutions -------------------------------------------------------------------------------

void TRoster::toggleSubstitution(QRgb ColorSostituzione) {
  if (!FPlayerSelected) {
    WriteLog("Roster: no player chosen for a substitution");
    return;
  }
  TCampoPlayer* token = FPlayerSelected;
  token->SetSelected(!token->Selected());
  if (!token->Selected()) {
    SetFree(token);
    return;
  }
  SetChosen(token, ColorSostituzione, White);
  // At most one bench token is chosen and not yet paired.
  for (TCampoPlayer* other : Tokens()) {
    if (other->Numero() != token->Numero() && other->Selected() && other->SubstOut().isEmpty())
      SetFree(other);
  }
}

void TRoster::undoSubstitution(const QString& Numerogiocatore, QString& partner) {
  // Cleared first so an unknown number leaves partner empty; with repeated numbers the last
  // match's SubstOut wins.
  partner.clear();
  for (TCampoPlayer* token : Tokens()) {
    if (token->Numero() != Numerogiocatore) continue;
    SetFree(token);
    partner = token->SubstOut();
    // SetFree keeps SubstOut, so the pairing is removed explicitly here.
    token->SetSubstOut(QString());
  }
}

void TRoster::ReassignLastColorTeam(QRgb ColorSostituzione) {
  for (TCampoPlayer* token : Tokens())
    if (token->Selected() && token->SubstOut().isEmpty()) token->SetColorDark(ColorSostituzione);
}

void TRoster::setPlayerColor(const QString& PlyNumber, QRgb Color) {
  for (TCampoPlayer* token : Tokens())
    if (token->Numero() == PlyNumber) token->SetColorDark(Color);
}

void TRoster::setPlayerByNumber(const QString& PlyNumber, QRgb Color) {
  TCampoPlayer* token = FirstWithNumber(PlyNumber);
  if (token == nullptr) return;
  SetPlayerSelected(token);
  // A colour of 0 only moves the selection: look and Selected flag stay as they were.
  if (Color == 0) return;
  SetChosen(token, Color, White);
  // SetChosen changes only colours and outline, so the flag is set separately.
  token->SetSelected(true);
}

TCampoPlayer* TRoster::getPlayerWithIncompleteSub() {
  for (TCampoPlayer* token : Tokens()) {
    // Finding the unpaired chosen token also makes it PlayerSelected, which repaints the roster.
    if (token->Selected() && token->SubstOut().isEmpty()) {
      SetPlayerSelected(token);
      return token;
    }
  }
  return nullptr;
}

bool TRoster::CheckSubNotComplete() const {
  const std::vector<TCampoPlayer*> tokens = Tokens();
  // True for an empty roster as well.
  return std::none_of(tokens.begin(), tokens.end(), [](const TCampoPlayer* token) {
    return token->Selected() && token->SubstOut().isEmpty();
  });
}

// ---- Enabling ------------------------------------------------------------------------------------

void TRoster::DisablePlayer(const QString& PlyNumber) {
  for (TCampoPlayer* token : Tokens()) {
    // Chosen tokens are skipped and the search goes on; only the first unchosen token with the
    // number is handled, and that one stays tappable while it is PlayerSelected.
    if (token->Numero() != PlyNumber || token->Selected()) continue;
    const bool isPlayerSelected = FPlayerSelected && FPlayerSelected->Numero() == PlyNumber;
    if (!isPlayerSelected) SetTappable(token, false);
    return;
  }
}

void TRoster::EnablePlayer(const QString& PlyNumber) {
  if (TCampoPlayer* token = FirstWithNumber(PlyNumber)) SetTappable(token, true);
}

void TRoster::EnablePlayers() {
  for (TCampoPlayer* token : Tokens()) SetTappable(token, true);
}

void TRoster::EnableDisableRestOfPlayer(bool flag) {
  for (TCampoPlayer* token : Tokens())
    if (!token->Selected()) token->setEnabled(flag);
}

void TRoster::DisablePlayerSelected() {
  if (!FPlayerSelected) {
    WriteLog("Roster: no player chosen to disable");
    return;
  }
  // Disabled tokens clear PlayerSelected when tapped (see PlayerClick) instead of emitting
  // clicked.
  FPlayerSelected->setEnabled(false);
}

void TRoster::EnableUnders() {
  for (TCampoPlayer* token : Tokens())
    if (token->IsUnder()) SetTappable(token, true);
}

void TRoster::DisableUnders() {
  for (TCampoPlayer* token : Tokens())
    if (token->IsUnder() && token->SubstOut().isEmpty() && !token->Selected())
      DisablePlayer(token->Numero());
}

void TRoster::DisableOtherUnders(const QString&) {
  // Only the first unpaired under takes part; the number given does not.
  for (TCampoPlayer* token : Tokens()) {
    if (!token->IsUnder() || !token->SubstOut().isEmpty()) continue;
    if (!token->Selected()) SetTappable(token, false);
    // Stops at the first unpaired under even when it is chosen, in which case no token is
    // disabled.
    return;
  }
}

bool TRoster::UnderAlreadySelected() const {
  const std::vector<TCampoPlayer*> tokens = Tokens();
  return std::any_of(tokens.begin(), tokens.end(),
                     [](const TCampoPlayer* token) { return token->IsUnder() && token->Selected(); });
}

bool TRoster::UnderSelectedPending() const {
  const std::vector<TCampoPlayer*> tokens = Tokens();
  return std::any_of(tokens.begin(), tokens.end(), [](const TCampoPlayer* token) {
    return token->IsUnder() && token->Selected() && token->SubstOut().isEmpty();
  });
}

TCampoPlayer* TRoster::getPlayerByShirtNumber(const QString& ShirtNumber) const {
  TCampoPlayer* found = nullptr;
  for (TCampoPlayer* token : Tokens())
    if (token->IsUnder() && token->Selected() && token->Numero() == ShirtNumber) found = token;
  return found;
}

TCampoPlayer* TRoster::getUnderNotSubbedByLibero(const QString& PlayerNumber) const {
  for (TCampoPlayer* token : Tokens())
    if (token->IsUnder() && token->Numero() != PlayerNumber) return token;
  return nullptr;
}

// ---- Taps ----------------------------------------------------------------------------------------

void TRoster::PlayerClick(TCampoPlayer* sender) {
  if (sender == nullptr || !sender->isEnabled()) {
    // No clicked signal here, so screens see taps on enabled tokens only.
    SetPlayerSelected(nullptr);
    return;
  }
  SetPlayerSelected(sender);
  Click();
}

void TRoster::Click() { emit clicked(); }

// ---- Drawing -------------------------------------------------------------------------------------

void TRoster::paintEvent(QPaintEvent*) {
  if (!FFillVisible) return;
  QPainter painter(this);
  // Only the roster background; each token paints itself above it.
  painter.fillRect(rect(), QColor::fromRgba(FFillColor));
}

void TRoster::resizeEvent(QResizeEvent*) {
  // The scroll box follows the new size first, so the layout below reads the new width.
  if (FScroll != nullptr) FScroll->setGeometry(rect());
  ArrangePlayers();
}
