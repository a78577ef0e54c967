/*
 * Builds one fixed showcase sheet of the court layer's controls, each filled with sample data and
 * placed at absolute pixel positions. The constructor calls one Add method per section. Each
 * method puts a title at (x, y) and its control 30 pixels below, sometimes with a caption under
 * that. It returns the section's lowest y, which the constructor uses to place the next row.
 * Tokens fill the first row, the two courts sit side by side in the second, and the third has the
 * roster and the substitution lists on the left and the scoreboard on the right.
 */
#include "CourtGallery.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <QLabel>

#include "court/TCampo.h"
#include "court/TCampoPlayer.h"
#include "court/TDisplay.h"
#include "court/TRoster.h"
#include "court/TSubstList.h"
#include "model/MatchModel.h"
#include "shell/TFillRect.h"

namespace {

// The token strip spans this width less the left margin on both sides, so with x = 10 it is 1220
// wide.
constexpr int kSheetWidth = 1240;
constexpr QRgb kSheet = 0xFFF2F2F2;
constexpr QRgb kLineUpCourt = 0xFFFF9900;
constexpr QRgb kRefereeCourt = 0xFFFE9B36;
constexpr QRgb kPairOrange = 0xFFFF8C00;
constexpr QRgb kPairGreen = 0xFF2E8B57;

// A single vertical-tab character that joins the rows of a substitution list, in both the row
// string and its matching code string.
const QString VT = QString(QChar(0x0B));

// Starts from newPlayer's defaults for the number and adds only a court position 1 to 6, which
// FillHalf turns into a zero-based index.
TMatchPlayer OnCourt(const std::string& number, int position) {
  TMatchPlayer p = newPlayer(number);
  p.position_on_court = position;
  return p;
}

// A player on court for whom the libero plays at present.
TMatchPlayer ReplacedByLibero(const std::string& number, int position, const std::string& libero) {
  TMatchPlayer p = OnCourt(number, position);
  p.SubsByLibero = true;
  p.SubsByLiberoNumber = libero;
  return p;
}

// Fills one half as the referee screen does: the six by number, then each placed player's marks.
void FillHalf(TCampo& court, bool sx, const std::vector<TMatchPlayer>& players) {
  // Two passes: every player is first added with a bare newPlayer of its number. Only then are the
  // full records, with role, foreign, under, libero and just-substituted marks, passed to the
  // update call by position, with 1 to 6 becoming index 0 to 5.
  for (const TMatchPlayer& p : players)
    sx ? court.AddPlayerInCampo_SX(newPlayer(p.number)) : court.AddPlayerInCampo_DX(newPlayer(p.number));
  for (const TMatchPlayer& p : players)
    sx ? court.upDatePlayerSX(p.position_on_court - 1, p) : court.upDatePlayerDX(p.position_on_court - 1, p);
}

// One gallery cell: the caption printed under the token and the changes that turn a plain token
// into that look. AddTokens runs setUp after setting the number and foreign initial, so a look can
// override them, as "placeholder" does by clearing the number.
struct TLook {
  const char* caption;
  std::function<void(TCampoPlayer&)> setUp;
};

// The bench look of a roster token: white fill, dodger-blue number and outline.
void BenchLook(TCampoPlayer& t) {
  t.SetColorDark(0xFFFFFFFF);
  t.SetColorText(0xFF1E90FF);
  t.SetColorBorder(0xFF1E90FF);
  t.SetCliccabile(true);
  t.SetDisegnaBordo(true);
}

const std::vector<TLook>& Looks() {
  // Built once on first call and kept afterwards. The order here is the order of the cells, row by
  // row, so 18 looks at nine per row fill two rows.
  static const std::vector<TLook> looks = {
      {"home", [](TCampoPlayer& t) { t.SetColorScheme(csCSHome); }},
      {"visitors", [](TCampoPlayer& t) { t.SetColorScheme(csCSVisitors); }},
      {"libero colours", [](TCampoPlayer& t) { t.SetColorScheme(csCSLibero); }},
      {"captain badge", [](TCampoPlayer& t) { t.SetIsCapitano(true); t.SetShowCapitanoSimbolo(true); }},
      {"captain, referee look", [](TCampoPlayer& t) {
         // As on the referee court: court-coloured, shadowed number, captain in azure.
         t.SetColorDark(kRefereeCourt);
         t.SetDrawShadow(true);
         t.SetIsCapitano(true);
       }},
      {"foreign", [](TCampoPlayer& t) { t.SetIsForeign(true); }},
      {"under", [](TCampoPlayer& t) { t.SetIsUnder(true); }},
      {"right team", [](TCampoPlayer& t) {
         t.SetColorScheme(csCSVisitors);
         t.SetSquadraDX(true);
         t.SetIsCapitano(true);
         t.SetShowCapitanoSimbolo(true);
         t.SetIsForeign(true);
       }},
      {"just substituted", [](TCampoPlayer& t) { t.SetJustSubbed(true); }},
      {"tappable", BenchLook},
      {"disabled", [](TCampoPlayer& t) { BenchLook(t); t.setEnabled(false); }},
      {"chosen", [](TCampoPlayer& t) { t.SetColorDark(kPairOrange); t.SetSelected(true); }},
      {"libero in", [](TCampoPlayer& t) {
         t.SetIsSubbedByLibero(true);
         t.SetShowLiberoInsubs(true);
         t.SetLiberoOnPitchNumber("1");
       }},
      {"foreign libero in", [](TCampoPlayer& t) {
         t.SetIsSubbedByLibero(true);
         t.SetShowLiberoInsubs(true);
         t.SetIsLiberoForeign(true);
         t.SetIsUnder(true);
         t.SetLiberoOnPitchNumber("10");
       }},
      {"libero tile", [](TCampoPlayer& t) {
         t.SetIsLibero(true);
         t.SetSubstOut("1");
         t.SetIsSubbedByLibero(true);
       }},
      {"round rect", [](TCampoPlayer& t) { t.SetPlayerFigure(pfRoundRect); }},
      {"rect", [](TCampoPlayer& t) { t.SetPlayerFigure(pfRect); t.SetColorScheme(csCSVisitors); }},
      {"placeholder", [](TCampoPlayer& t) { BenchLook(t); t.SetNumero(QString()); }},
  };
  return looks;
}

}  // namespace

CourtGallery::CourtGallery(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette sheet = palette();
  sheet.setColor(QPalette::Window, QColor::fromRgba(kSheet));
  setPalette(sheet);

  // Worked layout: the token strip ends at y 317, so both courts start at 333. The line-up court
  // is the taller one (333 + 362 = 695), which puts row three at 711. The roster ends at 993, so
  // the lists run from 1009 to 1259, below the scoreboard's 1154, and the sheet becomes 1240 by
  // 1269.
  const int row2 = AddTokens(10, 10) + 16;
  const int courtsBottom = std::max(AddRefereeCourt(10, row2), AddLineUpCourt(720, row2));
  const int row3 = courtsBottom + 16;
  const int listsBottom = AddSubstitutionLists(10, AddRoster(10, row3) + 16);
  const int y = std::max(listsBottom, AddScoreboard(630, row3));
  resize(kSheetWidth, y + 10);
}

void CourtGallery::AddTitle(int x, int y, const QString& text) {
  auto* title = new QLabel(text, this);
  QFont font = title->font();
  font.setPixelSize(18);
  font.setBold(true);
  title->setFont(font);
  title->setStyleSheet(QStringLiteral("color: #333333;"));
  // Every section puts its content 30 pixels below the title's y, which leaves a 4-pixel gap under
  // this 26-pixel box.
  title->setGeometry(x, y, 600, 26);
}

void CourtGallery::AddCaption(int x, int y, int width, const QString& text) {
  auto* caption = new QLabel(text, this);
  QFont font = caption->font();
  font.setPixelSize(12);
  caption->setFont(font);
  caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  caption->setWordWrap(true);
  caption->setStyleSheet(QStringLiteral("color: #222222;"));
  // The fixed 30-pixel height fits about two wrapped lines. Most sections reserve 32 pixels under
  // their control for it: a 2-pixel gap plus 30.
  caption->setGeometry(x, y, width, 30);
}

int CourtGallery::AddTokens(int x, int y) {
  AddTitle(x, y, QStringLiteral("Player tokens"));
  constexpr int kSize = 90, kCell = 135, kPerRow = 9;
  const std::vector<TLook>& looks = Looks();
  // Rounds up: 18 looks at 9 per row give (18 + 8) / 9 = 2 rows.
  const int rows = (static_cast<int>(looks.size()) + kPerRow - 1) / kPerRow;
  auto* strip = new TFillRect(this, kLineUpCourt, 12);
  // Each row is the 90-pixel token plus 44 pixels for its caption and gap, plus 10 of padding: 2 *
  // 134 + 10 = 278 high.
  strip->setGeometry(x, y + 30, kSheetWidth - 2 * x, rows * (kSize + 44) + 10);
  for (int i = 0; i < static_cast<int>(looks.size()); ++i) {
    // Cell i sits in column i % 9 and row i / 9, and the token is centred in the 135-pixel cell by
    // (135 - 90) / 2 = 22. With x = y = 10, cell 10 is column 1, row 1, at x 155, y 184.
    const int cellX = x + 10 + (i % kPerRow) * kCell;
    const int cellY = y + 40 + (i / kPerRow) * (kSize + 44);
    auto* token = new TCampoPlayer(this);
    token->setGeometry(cellX + (kCell - kSize) / 2, cellY, kSize, kSize);
    token->SetNumero(QString::number(i + 4));
    token->SetForeignInitial(QStringLiteral("F"));
    looks[static_cast<std::size_t>(i)].setUp(*token);
    AddCaption(cellX, cellY + kSize + 2, kCell, QString::fromLatin1(looks[static_cast<std::size_t>(i)].caption));
  }
  // QRect::bottom is the last pixel row (top + height - 1), so with y = 10 this is 40 + 278 - 1 =
  // 317.
  return strip->geometry().bottom();
}

int CourtGallery::AddRefereeCourt(int x, int y) {
  AddTitle(x, y, QStringLiteral("Referee court: both sixes, libero in for 4"));
  auto* court = new TCampo(this);
  court->setGeometry(x, y + 30, 600, 288);
  court->SetFieldType(ftWhole);
  court->SetOrientation(oHorizontal);
  court->SetIsNineZone(false);
  court->SetCampoColor(kRefereeCourt);
  court->SetFieldFigure(ffRoundRect);
  court->SetTeamTypeSX(tsUndefined);
  court->SetTeamTypeDX(tsUndefined);
  court->SetShowJustSubbed(true);
  court->SetShowLiberoIn(true);
  court->SetShowSimboloCapitano(true);
  court->SetForeignInitial(QStringLiteral("F"));

  // Left six, listed in position order: the captain in 4, a foreign player in 3, 4 replaced by
  // libero 1 in 5, and a just-substituted 15 in 6.
  TMatchPlayer captain = OnCourt("9", 4);
  captain.RoleType = rtCaptain;
  TMatchPlayer foreign = OnCourt("3", 3);
  foreign.foreign = true;
  const TMatchPlayer replaced = ReplacedByLibero("4", 5, "1");
  TMatchPlayer fresh = OnCourt("15", 6);
  fresh.justSubbed = true;
  FillHalf(*court, true, {OnCourt("7", 1), OnCourt("12", 2), foreign, captain, replaced, fresh});

  // The right six add the on-court captain role, an under player in 5 and a foreign player in 6,
  // so each kind of mark appears on the court.
  TMatchPlayer captainDX = OnCourt("11", 3);
  captainDX.RoleType = rtCaptainOnCourt;
  TMatchPlayer under = OnCourt("6", 5);
  under.under = true;
  TMatchPlayer foreignDX = OnCourt("14", 6);
  foreignDX.foreign = true;
  FillHalf(*court, false, {OnCourt("2", 1), OnCourt("8", 2), captainDX, OnCourt("5", 4), under, foreignDX});
  court->setFieldRefereeStyle();
  court->refresh();
  // The returned bottom repeats the court's 288-pixel height, so the two must change together. At
  // 318 below y it is shorter than the line-up court's 362.
  return y + 30 + 288;
}

int CourtGallery::AddLineUpCourt(int x, int y) {
  AddTitle(x, y, QStringLiteral("Line-up half court"));
  auto* court = new TCampo(this);
  court->setGeometry(x, y + 30, 420, 300);
  court->SetFieldType(ftHalf);
  court->SetOrientation(oVertical);
  court->SetIsNineZone(false);
  court->SetIsCampoDX(false);
  court->SetCampoColor(kLineUpCourt);
  court->SetFieldFigure(ffRoundRect);
  court->SetShowSimboloCapitano(true);
  court->setFieldBenchStyle();
  TMatchPlayer captain = newPlayer("9");
  captain.RoleType = rtCaptain;
  TMatchPlayer foreign = newPlayer("3");
  foreign.foreign = true;
  // Only five tokens are added, all on the left half. createDummyPlayer follows them, and the
  // caption describes position 6 as empty.
  for (const TMatchPlayer& p : {newPlayer("7"), newPlayer("12"), foreign, captain, newPlayer("1")})
    court->AddPlayerInCampo_SX(p);
  court->createDummyPlayer();
  court->refresh();
  AddCaption(x, y + 30 + 300 + 2, 420, QStringLiteral("five players placed, position 6 still empty"));
  return y + 30 + 300 + 32;
}

int CourtGallery::AddSubstitutionLists(int x, int y) {
  AddTitle(x, y, QStringLiteral("Substitution lists of a request"));
  // As on the referee's request panel: both views on the panel's blue, split by a white line.
  auto* panel = new TFillRect(this, 0xFF1D94CA);
  // Made 601 wide so that the two 300-pixel views fit at x 0 and x 301, with the one-pixel white
  // split at x 300 between them.
  panel->setGeometry(x, y + 30, 601, 188);
  auto* split = new TFillRect(panel, 0xFFFFFFFF);
  split->setGeometry(300, 8, 1, 172);
  struct TList {
    QString rows;
    QString codes;
  };
  // The code string has one code per number, in the same order as the row. As the caption reads
  // them, "S;12;5;" with "F;N" is 12 (foreign) coming in for 5, and "U;N" marks 3 as under.
  const TList lists[] = {
      {"S;12;5;" + VT + "S;3;4;", "F;N" + VT + "U;N"},
      {"S;8;11;", "N;F"},
  };
  for (int i = 0; i < 2; ++i) {
    auto* view = new TSubstList(panel);
    view->setGeometry(i * 301, 0, 300, 188);
    view->SetSubstitutionList(lists[i].rows);
    view->SetNationalitiesList(lists[i].codes);
  }
  AddCaption(x, y + 30 + 190, 601,
             QStringLiteral("left: 12 (foreign) for 5, 3 (under) for 4; right: 8 for 11 (foreign)"));
  return y + 30 + 190 + 30;
}

int CourtGallery::AddRoster(int x, int y) {
  AddTitle(x, y, QStringLiteral("Roster"));
  auto* roster = new TRoster(this);
  roster->setGeometry(x, y + 30, 600, 220);
  roster->SetIsHome(true);
  roster->SetFillVisible(true);
  roster->SetShowSimboloCapitano(true);
  // The default arguments leave every flag false, so bench("13", false, true) is an under player
  // and bench("8", false, false, true) is the captain.
  const auto bench = [](const char* number, bool foreign = false, bool under = false,
                        bool captain = false) {
    TPlayerType p;
    p.Number = QString::fromLatin1(number);
    p.isForeign = foreign;
    p.isUnder = under;
    p.isTeamCaptain = captain;
    return p;
  };
  for (const TPlayerType& p : {bench("2"), bench("5", true), bench("6"), bench("8", false, false, true),
                               bench("10"), bench("13", false, true), bench("16"), bench("17", false, true),
                               bench("18"), bench("20", true), bench("21")})
    roster->AddPlayer(p);
  roster->SetDimensionePlayer(90);

  // Each state is made by first picking a token with setPlayerByNumber and then acting on the
  // roster's selection, so the calls must keep this order. SetPlayerSelected(nullptr) then drops
  // the last pick before Refresh.
  roster->setPlayerByNumber("5", kPairGreen);  // paired with 12 on the court
  roster->PlayerSelected()->SetSubstOut(QStringLiteral("12"));
  roster->setPlayerByNumber("16", 0);
  roster->toggleSubstitution(kPairOrange);  // chosen, waiting for a court player
  roster->setPlayerByNumber("10", 0);
  roster->AssignPositionOnCourt(2);  // placed on the court: grey number
  roster->SetPlayerSelected(nullptr);
  roster->DisablePlayer("17");
  roster->Refresh();
  AddCaption(x, y + 30 + 220 + 2, 600,
             QStringLiteral("5 paired (green), 16 chosen (orange), 10 placed on the court, "
                            "17 disabled, 8 captain, 5 and 20 foreign, 13 and 17 under"));
  return y + 30 + 220 + 32;
}

int CourtGallery::AddScoreboard(int x, int y) {
  AddTitle(x, y, QStringLiteral("Scoreboard"));
  auto* display = new TDisplay(this);
  display->setGeometry(x, y + 30, 600, 381);
  display->SetFillColor(0xFFFFFFFF);
  display->SetTopCornerRadius(16);
  display->SetDesSet(QStringLiteral("SET"));
  display->SetSetInCorso(QStringLiteral("II"));
  // The sample values match the caption: the 6 left substitutions and the 2 right time-outs are
  // the counts it describes as shown in red.
  display->SetScoreSX(QStringLiteral("15"));
  display->SetScoreDX(QStringLiteral("12"));
  display->SetSubSX(QStringLiteral("6"));
  display->SetSubDX(QStringLiteral("2"));
  display->SetTimeOutSX(QStringLiteral("1"));
  display->SetTimeOutDX(QStringLiteral("2"));
  display->SetChallengeDX(QStringLiteral("1"));
  display->SetTeamServing(tsRight);
  AddCaption(x, y + 30 + 381 + 2, 600,
             QStringLiteral("right team serving; substitutions 6 of 6 and time-outs 2 of 2 in red"));
  return y + 30 + 381 + 32;
}
