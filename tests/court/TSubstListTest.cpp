/*
 * Tests TSubstList, a panel that shows one substitution request per row. SetSubstitutionList takes
 * rows separated by VT, each a semicolon list whose second and third fields are the incoming and
 * outgoing numbers. SetNationalitiesList takes, row by row, a mark for each of the two players.
 * Rows parses both texts into TRow values and RowText turns one row into spoken text. The paint
 * tests and the accessible list expect the same rows, with empty rows skipped. Painting is checked
 * on a green fill by counting pixels near blended mark colours.
 */
#include "court/TSubstList.h"

#include <gtest/gtest.h>

#include <QAccessible>

#include "court/BoardAccessibility.h"
#include "court/CourtTestSupport.h"

namespace {

// The vertical-tab character that separates rows in both lists.
const QString VT = QString(QChar(0x0B));
constexpr QRgb kGreen = 0xFF008000;

// Compares all four fields, so rows can be compared in EXPECT_TRUE.
bool operator==(const TSubstList::TRow& a, const TSubstList::TRow& b) {
  return a.numberIn == b.numberIn && a.numberOut == b.numberOut && a.codeIn == b.codeIn &&
         a.codeOut == b.codeOut;
}

struct TRowsCase {
  const char* name;
  QString list;
  QString nationalities;
  std::vector<TSubstList::TRow> rows;
};
void PrintTo(const TRowsCase& c, std::ostream* out) { *out << c.name; }

class SubstListRowsTest : public ::testing::TestWithParam<TRowsCase>, public TWithQtApp {};

// Both texts are set before Rows is read, and the rows must match the case in order.
TEST_P(SubstListRowsTest, ReadsRowsAndCodes) {
  TSubstList view;
  view.SetSubstitutionList(GetParam().list);
  view.SetNationalitiesList(GetParam().nationalities);
  const std::vector<TSubstList::TRow> rows = view.Rows();
  ASSERT_EQ(rows.size(), GetParam().rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(rows[i] == GetParam().rows[i])
        << "row " << i << ": " << TSubstList::RowText(rows[i]).toStdString();
  }
}

// Marks are paired with requests by raw row index before empty rows are dropped, so "U;N" stays
// with "S;3;4;". Missing or one-field mark pairs read N,N, only the first two marks count, and
// missing number fields read empty.
const TRowsCase kRowsCases[] = {
    {"Empty", "", "", {}},
    {"OneRow", "S;12;5;", "F;N", {{"12", "5", "F", "N"}}},
    {"TrailingSeparatorAddsNoRow", "S;12;5;" + VT, "U;F" + VT, {{"12", "5", "U", "F"}}},
    {"EmptyMiddleRowSkippedCodesStayAligned",
     "S;1;2;" + VT + VT + "S;3;4;",
     "N;F" + VT + "F;F" + VT + "U;N",
     {{"1", "2", "N", "F"}, {"3", "4", "U", "N"}}},
    {"NationalitiesShorterThanRows", "S;1;2;" + VT + "S;3;4;", "F;F", {{"1", "2", "F", "F"}, {"3", "4", "N", "N"}}},
    {"OneCodeCountsAsNational", "S;1;2;", "F", {{"1", "2", "N", "N"}}},
    {"CaptainChangeHasNoOutgoing", "C;7;", "N;N", {{"7", "", "N", "N"}}},
    {"MissingFieldsAreEmpty", "S", "", {{"", "", "N", "N"}}},
    {"ExtraFieldsIgnored", "S;9;8;x;y", "F;U;Z", {{"9", "8", "F", "U"}}},
    {"LongAndNonNumericNumbers", "S;123456789012345678901234567890;abc;", "", {{"123456789012345678901234567890", "abc", "N", "N"}}},
};
INSTANTIATE_TEST_SUITE_P(Texts, SubstListRowsTest, ::testing::ValuesIn(kRowsCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// F adds "foreign", U adds "under", and N or lowercase f add nothing. A row without an outgoing
// number has no ", out" part.
TEST(SubstListText, RowTextNamesTheMarks) {
  EXPECT_EQ(TSubstList::RowText({"12", "5", "F", "N"}), QStringLiteral("In 12 foreign, out 5"));
  EXPECT_EQ(TSubstList::RowText({"3", "4", "N", "U"}), QStringLiteral("In 3, out 4 under"));
  EXPECT_EQ(TSubstList::RowText({"7", "", "f", "N"}), QStringLiteral("In 7"));
}

// The view on a green fill, so that white numbers and the translucent marks can be told apart.
class SubstListPaintTest : public ::testing::Test, public TWithQtApp {
protected:
  // White numbers and translucent marks both stand out against green.
  SubstListPaintTest() { view.SetFillColor(kGreen); }

  // A mark at opacity 0.7 over the green fill.
  static QRgb Blend(QRgb mark) {
    // The mark is weighted 0.7 and the green 0.3, each channel rounded.
    const QColor m = QColor::fromRgba(mark), g = QColor::fromRgba(kGreen);
    return qRgb(qRound(0.7 * m.red() + 0.3 * g.red()), qRound(0.7 * m.green() + 0.3 * g.green()),
                qRound(0.7 * m.blue() + 0.3 * g.blue()));
  }
  // Each channel must lie within 2 of the target, to absorb rounding; alpha is ignored. The area
  // is clipped to the image first.
  static int CountNear(const QImage& image, const QRect& area, QRgb colour) {
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
      for (int x = clipped.left(); x <= clipped.right(); ++x) {
        const QRgb p = image.pixel(x, y);
        if (std::abs(qRed(p) - qRed(colour)) <= 2 && std::abs(qGreen(p) - qGreen(colour)) <= 2 &&
            std::abs(qBlue(p) - qBlue(colour)) <= 2)
          ++count;
      }
    return count;
  }

  TSubstList view;
};

TEST_F(SubstListPaintTest, OneRequestFillsTheUpperHalfWithTheIncomingMarkOnTheLeft) {
  // 400 x 200: a row of 97 from y = 2; left column text box x 4..182, right column from 210.
  view.resize(400, 200);
  // A single request: the incoming player is foreign, the outgoing one national.
  view.SetSubstitutionList("S;12;5;");
  view.SetNationalitiesList("F;N");
  const QImage image = GrabWidget(view, "substlist-one");
  const QRgb purple = Blend(0xFF800080);
  const QRect leftColumn(0, 2, 190, 97), rightColumn(200, 2, 200, 97);
  const QRect lowerHalf(0, 102, 400, 98);

  // Foreign marks blend to purple; at least 1000 such pixels must fall in the strip at the left
  // column's right edge.
  EXPECT_GT(CountNear(image, QRect(150, 2, 32, 97), purple), 1000) << "mark at the column's right";
  EXPECT_EQ(CountNear(image, QRect(0, 2, 60, 97), purple), 0) << "mark only as wide as the number";
  EXPECT_GT(CountColour(image, leftColumn, 0xFFFFFFFF), 100) << "incoming number in white";
  EXPECT_EQ(CountNear(image, rightColumn, purple), 0) << "national outgoing player: no mark";
  EXPECT_GT(CountColour(image, rightColumn, 0xFFFFFFFF), 20) << "outgoing number in white";
  // Every pixel below y = 102 must stay exactly green.
  EXPECT_EQ(CountColour(image, lowerHalf, kGreen), lowerHalf.width() * lowerHalf.height())
      << "the lower half stays empty";
}

TEST_F(SubstListPaintTest, EmptyRowLeavesNoGapAndEachRowTakesItsShare) {
  // 400 x 300, three rows of 97 at y = 3, 103, 203.
  view.resize(400, 300);
  // Three entries with an empty middle one: under in and foreign out, then an empty row, then
  // foreign in and under out.
  view.SetSubstitutionList("S;1;2;" + VT + VT + "S;3;4;");
  view.SetNationalitiesList("U;F" + VT + "N;N" + VT + "F;U");
  const QImage image = GrabWidget(view, "substlist-three");
  const QRgb purple = Blend(0xFF800080), black = Blend(0xFF000000);
  const auto leftMark = [](int slot) { return QRect(150, 3 + slot * 100, 32, 97); };
  const auto rightColumn = [](int slot) { return QRect(205, 3 + slot * 100, 195, 97); };

  // Under marks blend to black, foreign marks to purple; slots are 100 apart from y = 3.
  EXPECT_GT(CountNear(image, leftMark(0), black), 500) << "under coming in, first row";
  EXPECT_GT(CountNear(image, rightColumn(0), purple), 50) << "foreign going out, first row";
  // The third entry's marks appear in slot 1, so the empty entry leaves no gap.
  EXPECT_GT(CountNear(image, leftMark(1), purple), 500) << "third row moved up to the second";
  EXPECT_GT(CountNear(image, rightColumn(1), black), 50);
  const QRect lastSlot(0, 206, 400, 94);
  EXPECT_EQ(CountColour(image, lastSlot, kGreen), lastSlot.width() * lastSlot.height());
  // The second drawn row starts at y = 3 + 100 = 103 and is 97 high.
  EXPECT_EQ(view.RowRect(1), QRectF(0, 103, 400, 97));
}

TEST_F(SubstListPaintTest, TrailingSeparatorLeavesTheProperty) {
  // The trailing separator is stripped from the stored list.
  view.SetSubstitutionList("S;12;5;" + VT);
  EXPECT_EQ(view.SubstitutionList(), QStringLiteral("S;12;5;"));
}

TEST_F(SubstListPaintTest, HostileTextsPaintWithoutHarm) {
  view.resize(200, 100);
  QString many;
  // Each pass adds a row with an empty outgoing field, followed by a row of empty fields.
  for (int i = 0; i < 3000; ++i) many += "S;" + QString::number(i) + ";;" + VT + ";;;" + VT;
  for (const QString& list : {many, QString(5000, QLatin1Char('9')), VT + VT + VT, QStringLiteral(";;;;")}) {
    view.SetSubstitutionList(list);
    view.SetNationalitiesList(QString(3000, QLatin1Char(';')));
    // Each hostile text must still paint to a non-null image.
    EXPECT_FALSE(GrabWidget(view, "substlist-hostile").isNull());
  }
}

TEST_F(SubstListPaintTest, ScreenReaderSeesOneListItemPerRow) {
  InstallAccessibleBoardControls();
  view.setObjectName("SubstListSX");
  view.resize(400, 300);
  view.SetSubstitutionList("S;12;5;" + VT + VT + "S;3;4;");
  view.SetNationalitiesList("F;N" + VT + VT + "N;U");
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::List);
  EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("SubstListSX"));
  // Three entries give two list items, because the empty one is skipped.
  ASSERT_EQ(list->childCount(), 2);
  QAccessibleInterface* second = list->child(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->role(), QAccessible::ListItem);
  EXPECT_EQ(second->text(QAccessible::Name), QStringLiteral("In 3, out 4 under"));
  EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("In 12 foreign, out 5"));
  EXPECT_EQ(list->indexOfChild(second), 1);
  EXPECT_EQ(second->parent(), list);
  EXPECT_EQ(list->child(2), nullptr);

  // The rows follow the texts: a shorter request leaves the second item invalid.
  view.SetSubstitutionList("C;7;");
  // A shorter request leaves one item; the interface held for the second row reports itself
  // invalid, so held child interfaces must be checked with isValid.
  view.SetNationalitiesList("N;N");
  EXPECT_EQ(list->childCount(), 1);
  EXPECT_FALSE(second->isValid());
  EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("In 7"));
}

}  // namespace
