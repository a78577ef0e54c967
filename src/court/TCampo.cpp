// The court's properties, taps, geometry and the placing of tokens in their zones.
#include "court/TCampo.h"

#include <algorithm>

#include <QAccessible>
#include <QResizeEvent>

TCampo::TCampo(QWidget* parent) : QWidget(parent) {
  FRotazione_SX.assign(MaxSlots, nullptr);
  FRotazione_DX.assign(MaxSlots, nullptr);
  resize(200, 200);
  CalcGeometry();
}

// ---- Properties ---------------------------------------------------------------------------------

void TCampo::SetOrientation(TOrientation value) {
  FOrientation = value;
  refresh();
}

void TCampo::SetFieldType(TFieldType value) {
  FFieldType = value;
  CalcGeometry();
  refresh();
}

void TCampo::SetFieldFigure(TFieldFigure value) {
  FFieldFigure = value;
  update();
}

void TCampo::SetCampoColor(QRgb value) {
  FCampoColor = value;
  refresh();
}

void TCampo::SetBordoCampoColor(QRgb value) {
  FBordoCampoColor = value;
  refresh();
}

void TCampo::SetDisegnaBordi(bool value) {
  FDisegnaBordi = value;
  refresh();
}

void TCampo::SetKeepAspectRatio(bool value) {
  FKeepAspectRatio = value;
  refresh();
}

void TCampo::SetIsCampoDX(bool value) {
  FIsCampoDX = value;
  refresh();
}

void TCampo::SetIsNineZone(bool value) {
  FIsNineZone = value;
  refresh();
}

void TCampo::ApplyTeamType(THalf half, TTeamType type) {
  const TColorScheme scheme = type == tsHome ? csCSHome : type == tsAway ? csCSVisitors : csUndefined;
  for (TCampoPlayer* token : Tokens(half))
    token->SetColorScheme(scheme);
}

void TCampo::SetTeamTypeSX(TTeamType value) {
  FTeamTypeSX = value;
  ApplyTeamType(THalf::SX, value);
  refresh();
}

void TCampo::SetTeamTypeDX(TTeamType value) {
  FTeamTypeDX = value;
  ApplyTeamType(THalf::DX, value);
}

void TCampo::SetShapePlayer_SX(TPlayerFigure value) {
  FShapePlayer_SX = value;
  refresh();
}

void TCampo::SetShapePlayer_DX(TPlayerFigure value) {
  FShapePlayer_DX = value;
  refresh();
}

void TCampo::SetDiametroPlayer(double value) {
  // A size changed while the court was hidden is taken in first: computed later, it would
  // overwrite the value set here.
  SyncGeometry();
  FDiametroPlayer = value;
  PlaceAllPlayers();
}

void TCampo::SetForeignInitial(const QString& value) {
  FForeignInitial = value;
  for (THalf half : {THalf::SX, THalf::DX})
    for (TCampoPlayer* token : Tokens(half))
      token->SetForeignInitial(value);
  refresh();
}

void TCampo::SetShowSimboloCapitano(bool value) {
  FShowSimboloCapitano = value;
  for (THalf half : {THalf::SX, THalf::DX})
    for (TCampoPlayer* token : Tokens(half))
      token->SetShowCapitanoSimbolo(value);
}

void TCampo::SetPlayerSelected(TCampoPlayer* value) {
  FPlayerSelected = value;
  update();
}

// ---- Taps ----------------------------------------------------------------------------------------

void TCampo::PlayerClick(TCampoPlayer* sender) {
  if (sender == nullptr || !sender->isEnabled()) {
    FPlayerSelected = nullptr;
    return;
  }
  SetPlayerSelected(sender);
  FisPlayerSelected = true;
  Click();
}

void TCampo::Click() { emit clicked(); }

// ---- Slots ---------------------------------------------------------------------------------------

std::vector<TCampoPlayer*> TCampo::Tokens(THalf half) const {
  std::vector<TCampoPlayer*> tokens;
  for (TCampoPlayer* token : Rotazione(half))
    if (token != nullptr)
      tokens.push_back(token);
  return tokens;
}

TCampoPlayer* TCampo::FirstWithNumber(THalf half, const QString& number) const {
  // An empty number names no player: it would find a placeholder.
  if (number.isEmpty())
    return nullptr;
  for (TCampoPlayer* token : Rotazione(half))
    if (token != nullptr && token->Numero() == number)
      return token;
  return nullptr;
}

std::vector<TCampoPlayer*> TCampo::AccessibleTokens() const {
  std::vector<TCampoPlayer*> tokens = Tokens(THalf::SX);
  for (TCampoPlayer* token : Tokens(THalf::DX))
    tokens.push_back(token);
  return tokens;
}

void TCampo::TokensChanged() {
  if (!QAccessible::isActive())
    return;
  QAccessibleEvent event(this, QAccessible::ObjectReorder);
  QAccessible::updateAccessibility(&event);
}

int TCampo::AccessiblePosition(const TCampoPlayer* token) const {
  for (THalf half : {THalf::SX, THalf::DX}) {
    const TSlots& list = Rotazione(half);
    const auto found = std::find(list.begin(), list.end(), token);
    if (found != list.end())
      return int(found - list.begin()) + 1;
  }
  return 0;
}

// ---- Geometry ------------------------------------------------------------------------------------

void TCampo::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The resize of a court resized while hidden arrives when it is shown, after the geometry
  // (and maybe a token size set since) was computed for that size already.
  SyncGeometry();
  // The court places its own tokens (they are kept out of the scaled layout), so a scaled
  // screen keeps every token in its zone.
  PlaceAllPlayers();
}

const TCampoGeometry& TCampo::Geometry() const {
  SyncGeometry();
  return FGeometry;
}

double TCampo::DiametroPlayer() const {
  SyncGeometry();
  return FDiametroPlayer;
}

void TCampo::SyncGeometry() const {
  if (size() != FGeometrySize)
    ComputeGeometry();
}

void TCampo::CalcGeometry() { ComputeGeometry(); }

void TCampo::ComputeGeometry() const {
  FGeometrySize = size();
  const double W = width();
  const double H = height();
  const bool sixZones = !FIsNineZone;
  TCampoGeometry& g = FGeometry;
  double size = 0;

  if (FFieldType == ftHalf) {
    g.campo_width = W;
    g.campo_height = H;
    if (FKeepAspectRatio && H < W) {
      g.campo_width = H;
      g.campo_height = H;
    }
    const double inner = FDisegnaBordi ? 0.90 : 0.97;
    g.inner_campo_width = inner * g.campo_width;
    g.inner_campo_height = inner * g.campo_height;
    if (FOrientation == oHorizontal) {
      g.bordocampo_x = g.campo_width - g.inner_campo_width;
      g.bordocampo_y = (g.campo_height - g.inner_campo_height) / 2;
      g.altezzacella = g.inner_campo_height / 3;
      g.larghezzacella = g.inner_campo_width / (sixZones ? 2 : 3);
      size = 0.70 * g.larghezzacella;
      if (g.inner_campo_height < 3 * size)
        size = g.altezzacella;
    } else {
      g.bordocampo_x = (g.campo_width - g.inner_campo_width) / 2;
      g.bordocampo_y = g.campo_height - g.inner_campo_height;
      g.larghezzacella = g.inner_campo_width / 3;
      g.altezzacella = g.inner_campo_height / (sixZones ? 2 : 3);
      size = 0.70 * g.altezzacella;
      if (g.inner_campo_height < 2 * size)
        size = g.larghezzacella;
      // On a court taller than square the row height would make the tokens' circles (90 % of a
      // token) wider than their column, overlapping their neighbours and the side lines.
      size = std::min(size, g.larghezzacella / 0.9);
    }
  } else {
    if (FOrientation == oHorizontal) {
      g.campo_width = W;
      g.campo_height = FKeepAspectRatio ? W / 2 : H;
      if (FKeepAspectRatio && H < W / 2) {
        g.campo_width = 2 * H;
        g.campo_height = H;
      }
    } else {
      g.campo_width = FKeepAspectRatio ? H / 2 : W;
      g.campo_height = H;
      if (FKeepAspectRatio && W < H / 2) {
        g.campo_width = W;
        g.campo_height = 2 * W;
      }
    }
    const double inner = FDisegnaBordi ? 0.90 : 1.0;
    g.inner_campo_width = inner * g.campo_width;
    g.inner_campo_height = inner * g.campo_height;
    g.bordocampo_x = (g.campo_width - g.inner_campo_width) / 2;
    g.bordocampo_y = (g.campo_height - g.inner_campo_height) / 2;
    if (FOrientation == oHorizontal) {
      g.altezzacella = g.inner_campo_height / 3;
      g.larghezzacella = g.inner_campo_width / 6;
      size = g.larghezzacella;
      if (g.inner_campo_height < 3 * g.larghezzacella)
        size = g.altezzacella;
    } else {
      // A whole court standing up, laid out as the horizontal court turned a quarter: three
      // columns across, rows a sixth of the length, the net across the middle.
      g.larghezzacella = g.inner_campo_width / 3;
      g.altezzacella = g.inner_campo_height / 6;
      size = g.altezzacella;
      if (g.inner_campo_width < 3 * g.altezzacella)
        size = g.larghezzacella;
    }
  }

  g.top_campo = (H - g.campo_height) / 2;
  g.left_campo = (W - g.campo_width) / 2;
  FDiametroPlayer = size;
}

// ---- Placement -----------------------------------------------------------------------------------

namespace {

// Row or column of a position within its half, counted from the side that the zone table names
// first: 0 for positions 5 and 4, 1 for 6 and 3, 2 for 1 and 2.
int Lane(int position) {
  switch (position) {
  case 5:
  case 4: return 0;
  case 6:
  case 3: return 1;
  default: return 2;
  }
}

bool FrontRow(int position) { return position >= 2 && position <= 4; }

} // namespace

QPointF TCampo::ZoneCentre(THalf half, int slotIndex, double d) const {
  const TCampoGeometry& g = Geometry();
  const double L = g.left_campo + g.bordocampo_x;
  const double T = g.top_campo + g.bordocampo_y;
  const double IW = g.inner_campo_width;
  const double IH = g.inner_campo_height;
  const double cw = g.larghezzacella;
  const double ch = g.altezzacella;
  const double W = width();
  const bool nine = FIsNineZone;
  const int position = slotIndex % MaxSlots + 1;
  const int lane = Lane(position);
  const bool front = FrontRow(position);
  double cx = 0;
  double cy = 0;

  if (FOrientation == oHorizontal && FFieldType == ftHalf && !nine) {
    // A half court lying down with six zones: two columns of half the inner width each, the
    // back row in the column away from the net.
    cy = half == THalf::SX ? T + IH - (2.5 - lane) * ch : T + (2.5 - lane) * ch;
    if (half == THalf::SX)
      cx = front ? L + 1.5 * cw : L + 0.5 * cw;
    else
      cx = (front ? L + 0.5 * cw : L + 1.5 * cw) - g.bordocampo_x;
  } else if (FOrientation == oHorizontal) {
    if (half == THalf::SX) {
      // Net to the right; 5/4 top, 6/3 middle, 1/2 bottom.
      cy = T + IH - (2.5 - lane) * ch;
      if (!front)
        cx = nine ? L + cw : L + cw + 0.01 * W;
      else
        cx = nine ? L + 2.5 * cw : L + 2 * cw - 0.02 * W + d / 2;
    } else {
      // Net to the left; 1/2 top, 6/3 middle, 5/4 bottom.
      cy = T + (2.5 - lane) * ch;
      if (!front)
        cx = L + IW - cw;
      else
        cx = nine ? L + IW - 2.5 * cw : L + IW - 2 * cw + 0.02 * W - d / 2;
    }
    if (FFieldType == ftHalf && half == THalf::DX)
      cx -= g.bordocampo_x;
  } else {
    if (half == THalf::SX) {
      // Net at the top; 5/4 left, 6/3 centre, 1/2 right.
      cx = lane == 0 ? L + 0.5 * cw : lane == 1 ? L + 1.5 * cw : L + IW - 0.5 * cw;
      if (FFieldType == ftHalf) {
        if (!front)
          cy = nine ? T + IH - ch : T + IH - 0.5 * ch;
        else
          cy = nine ? T + IH - 2.5 * ch : T + 0.5 * ch;
        cy -= g.bordocampo_y;
      } else {
        // Whole court standing up: the left half is the lower one, its net at the top; the
        // six-zone front row lies between the moved attack line and the net.
        const double H = height();
        if (!front)
          cy = nine ? T + IH - ch : T + IH - ch - 0.01 * H;
        else
          cy = nine ? T + IH - 2.5 * ch : T + 4 * ch + 0.02 * H - d / 2;
      }
    } else {
      // Net at the bottom; 1/2 left, 6/3 centre, 5/4 right.
      cx = lane == 2 ? L + 0.5 * cw : lane == 1 ? L + 1.5 * cw : L + IW - 0.5 * cw;
      if (FFieldType == ftHalf) {
        if (!front)
          cy = nine ? T + ch : T + 0.5 * ch;
        else
          cy = nine ? T + 2.5 * ch : T + 1.5 * ch;
      } else {
        if (!front)
          cy = T + ch;
        else
          cy = nine ? T + 2.5 * ch : T + 2 * ch - 0.02 * height() + d / 2;
      }
    }
  }
  return {cx, cy};
}

void TCampo::PlacePlayer(THalf half, int slotIndex) {
  const TSlots& list = Rotazione(half);
  if (slotIndex < 0 || slotIndex >= int(list.size()) || list[slotIndex] == nullptr)
    return;
  TCampoPlayer* token = list[slotIndex];
  SyncGeometry();
  const double d = FDiametroPlayer;
  token->SetPlayerFigure(half == THalf::SX ? FShapePlayer_SX : FShapePlayer_DX);
  const QPointF centre = ZoneCentre(half, slotIndex, d);
  token->setGeometry(qRound(centre.x() - d / 2), qRound(centre.y() - d / 2), qRound(d), qRound(d));
}

void TCampo::PlacePlayerSX(int slotIndex) { PlacePlayer(THalf::SX, slotIndex); }
void TCampo::PlacePlayerDX(int slotIndex) { PlacePlayer(THalf::DX, slotIndex); }

void TCampo::PlaceAllPlayers() {
  for (THalf half : {THalf::SX, THalf::DX})
    for (int i = 0; i < int(Rotazione(half).size()); ++i)
      PlacePlayer(half, i);
}

void TCampo::refresh() {
  CalcGeometry();
  update();
  PlaceAllPlayers();
}

// ---- Styles --------------------------------------------------------------------------------------

void TCampo::setFieldBenchStyle() {
  FBenchStyle = true;
  for (THalf half : {THalf::SX, THalf::DX})
    for (TCampoPlayer* token : Tokens(half)) {
      token->SetColorDark(FCampoColor);
      token->SetDisegnaBordo(true);
    }
}

void TCampo::setFieldRefereeStyle() {
  FBenchStyle = false;
  for (THalf half : {THalf::SX, THalf::DX})
    for (TCampoPlayer* token : Tokens(half)) {
      token->SetColorDark(FCampoColor);
      token->SetDisegnaBordo(false);
      token->SetCliccabile(false);
      token->SetDrawShadow(true);
    }
}
