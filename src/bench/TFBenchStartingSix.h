#pragma once
// The starting-six screen: before the first set the coach picks the six players who start the
// match (no zones) on the team's roster and sends them to the score sheet (SET_STARTINGSIX).

#include <optional>
#include <string>

#include "shell/ScreenPort.h"
#include "shell/TScaledLayout.h"

class QLabel;
class TFMXXiButton;
class TRoster;

// True when one of the items of list, split at ",", equals number exactly (no trimming);
// false for an empty list.
bool CommaListContains(const std::string& list, const std::string& number);

class TFBenchStartingSix : public TScaledLayout, public TScreen {
  Q_OBJECT

public:
  static constexpr qreal kDesignWidth = 600;
  static constexpr qreal kDesignHeight = 900;

  // FormCreate.
  TFBenchStartingSix(TScreenHost& host, QWidget* parent);

  // --- TScreen
  QWidget* Widget() override { return this; }
  // Init: the texts, then the roster.
  void init() override;
  void UpdateUI() override;
  void LoadStrings() override;

  // --- event handlers
  void RosterClick();
  void BtnSendClick();
  void BtnAbortClick();

  // The shirt numbers of the chosen tokens in roster order, joined by "," (empty when none).
  std::string SelectedNumbers() const;
  void BuildStartingSixRoster();
  void UpdateSendButton();

  QLabel* LblTitolo = nullptr;
  TRoster* Roster = nullptr;
  TFMXXiButton* BtnSend = nullptr;
  TFMXXiButton* BtnAbort = nullptr;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  int SelectedCount() const;
  // Token size: 15 % of the roster's width.
  void SizeRosterTokens();

  // The own team and its stored six that the choice was last seeded from.
  struct TSeed {
    bool TeamSX = true;
    std::string Six;
  };

  TScreenHost& FHost;
  std::optional<TSeed> FSeed;
};
