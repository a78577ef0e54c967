#pragma once

#include <QAccessibleWidget>

class TFMXXiButton;

// What a screen reader or a GUI test driver sees of a TFMXXiButton: a push button named by its
// side label and caption, with a press action that clicks it.
class TAccessibleButton : public QAccessibleWidget {
public:
  explicit TAccessibleButton(TFMXXiButton* button);

  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

private:
  TFMXXiButton* Button() const;
};

// Registers the accessibility factory of the shell's custom controls; the application calls it
// once, before its first window is shown. Calling it again does nothing.
void InstallAccessibleControls();
