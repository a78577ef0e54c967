#pragma once
// A label that acts as a text button (the message box's "No"/"Yes", the password prompt's
// "Cancel"/"Apply", the server tabs, the hint labels): a tap on it emits clicked. A screen
// reader sees it as a button named by its text.

#include <QLabel>

class TClickLabel : public QLabel {
  Q_OBJECT

public:
  explicit TClickLabel(QWidget* parent = nullptr);

  // Acts as a full tap.
  void Click() { emit clicked(); }

signals:
  void clicked();

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// Registers the screen-reader view of TClickLabel (a button named by its text, with a press
// action); the application calls it once. Calling it again does nothing.
void InstallAccessibleClickLabels();
