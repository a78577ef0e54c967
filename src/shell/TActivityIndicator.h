#pragma once
// The spinning activity indicator of the wait panel; it turns only while it is visible.

#include <QTimer>
#include <QWidget>

class TActivityIndicator : public QWidget {
  Q_OBJECT

public:
  explicit TActivityIndicator(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  QTimer FTimer;
  int FStep = 0;
};
