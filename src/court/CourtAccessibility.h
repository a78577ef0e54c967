#pragma once
// What a screen reader or a GUI test driver sees of the court layer's painted controls.
//
// A player token is named by its shirt number ("Empty position N" for a placeholder); it is a
// button with a press action when it can be tapped (Cliccabile and enabled), otherwise an image;
// its description lists its marks (captain, libero, foreign, under, substituted, selected).
// Every widget that derives from TTokenContainer (the court, the roster) exposes its tokens as
// its children, in the order the container gives, and each token's parent is that widget.

#include <QAccessibleWidget>

class TCampoPlayer;
class TTokenContainer;

class TAccessibleCampoPlayer : public QAccessibleWidget {
public:
  explicit TAccessibleCampoPlayer(TCampoPlayer* token);

  QAccessible::Role role() const override;
  QString text(QAccessible::Text t) const override;
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;
  // The control that holds the token, even when the token lies inside its scroll box.
  QAccessibleInterface* parent() const override;

private:
  TCampoPlayer* Token() const;
};

class TAccessibleTokenContainer : public QAccessibleWidget {
public:
  TAccessibleTokenContainer(QWidget* widget, TTokenContainer* container);

  QString text(QAccessible::Text t) const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

private:
  TTokenContainer* FContainer;
};

// The screen-reader name of a token: its shirt number, or "Empty position N" with the position
// its container gives (or its own PositionOnCourt when it has no container).
QString TokenAccessibleName(const TCampoPlayer& token);

// Registers the accessibility factory of the court layer's controls; the application calls it
// once, before its first window is shown. Calling it again does nothing.
void InstallAccessibleCourtControls();
