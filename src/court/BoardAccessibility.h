#pragma once
// What a screen reader or a GUI test driver sees of the scoreboard and the substitution list.
//
// The scoreboard is a text whose name reads its content ("Set 2, 15 – 12, serve left", then the
// counters). The substitution list is a list whose items are its drawn rows, each named by its
// text ("In 12 foreign, out 5").

#include <vector>

#include <QAccessibleWidget>
#include <QPointer>

class TDisplay;
class TSubstList;

class TAccessibleDisplay : public QAccessibleWidget {
public:
  explicit TAccessibleDisplay(TDisplay* display);

  QString text(QAccessible::Text t) const override;
};

class TAccessibleSubstList : public QAccessibleWidget {
public:
  explicit TAccessibleSubstList(TSubstList* list);
  ~TAccessibleSubstList() override;

  QString text(QAccessible::Text t) const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

private:
  TSubstList* List() const;

  // One interface per row index, made on first request and kept while the list lives; a row
  // index beyond the rows drawn now reads as invalid.
  mutable std::vector<QAccessible::Id> FRowIds;
};

// One drawn row of a substitution list.
class TAccessibleSubstRow : public QAccessibleInterface {
public:
  TAccessibleSubstRow(TSubstList* list, int index);

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match = QAccessible::AllRelations) const override;
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override;

private:
  QPointer<TSubstList> FList;
  int FIndex;
};

// Registers the accessibility factory of the scoreboard and the substitution list. Calling it
// again does nothing.
void InstallAccessibleBoardControls();
