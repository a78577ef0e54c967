#pragma once
// How the main window reaches the screens it hosts without including their headers, and what
// the screens may ask of the main window. The application registers a factory for every
// screen it has (src/app/Screens.cpp); the main window creates screens only through the
// registry. A screen is created as a child of the client area, sized to it, shown, and then
// initialised; it is closed (and freed) with close(), so a screen may ask for the next screen
// from inside its own UpdateUI.

#include <functional>
#include <map>
#include <string>

class QWidget;
class TFServiceForm;

enum class TScreenKind {
  BenchScouting,    // TFBenchScouting, window code 4
  LineUp,           // TFLineUp, 5
  Substitutions,    // TFSubStitution, 6
  RefereeScouting,  // TFRefereeScouting, 7 (referee and press)
  EndMatch,         // TFEndMatch, 8
  StartingSix,      // TFBenchStartingSix, 9
  ChallengeType,    // TFChallengeType, over the bench screen
};

const char* ScreenKindName(TScreenKind kind);

// A screen hosted in the main window's client area. The object is the screen's widget (or
// lives exactly as long as it): closing the widget frees both, and the main window forgets a
// screen whose widget is gone.
class TScreen {
public:
  virtual ~TScreen() = default;

  virtual QWidget* Widget() = 0;
  // init / Init: called once, right after the screen was hosted.
  virtual void init() = 0;
  // After every processed server command.
  virtual void UpdateUI() = 0;
  // Reloads the screen's texts in the active language.
  virtual void LoadStrings() {}
  // Rebuilds the screen from the shared state (line-up and substitution screens).
  virtual void Initialize() {}
  // Stops the screen's own timers before the main window closes it (the challenge reason
  // screen's TimerTimeExpired).
  virtual void DisableTimers() {}
};

// The main window as the screens see it. User-interface thread only.
class TScreenHost {
public:
  virtual ~TScreenHost() = default;

  virtual void StartScouting() = 0;
  virtual void StartReferee() = 0;
  virtual void StartEndMatch() = 0;
  virtual void StartLineUp() = 0;
  virtual void StartStartingSix() = 0;
  virtual void StartSubstitutions() = 0;
  virtual void StartChallengeType() = 0;
  // Closes the screen shown; true when the application may close.
  virtual bool CloseCurrentWindow() = 0;
  virtual void setTitolo() = 0;
  // The frame that follows a request: "REQ_TO", "REQ_SUB", "REQ_VC", "SET_LUP_ROSTER",
  // "SET_STARTINGSIX", "SET_CHALLENGE_EXPIRED", "SET_VC_CANCELED".
  virtual void ShowConfirmationFrame(const std::string& request, int Timepermanenza) = 0;
  virtual void ShowWarningInSubstitutions() = 0;
  virtual void DisplayToast(const std::string& infoMessage) = 0;
  // The match service, for the screens' requests (SendBenchCommand); null before it exists.
  virtual TFServiceForm* Service() = 0;
};

// Creates a screen as a child of parent; may return null when the screen cannot be built.
using TScreenFactory = std::function<TScreen*(TScreenHost& host, QWidget* parent)>;

class TScreenRegistry {
public:
  void Register(TScreenKind kind, TScreenFactory factory) { FFactories[kind] = std::move(factory); }
  bool Has(TScreenKind kind) const { return FFactories.count(kind) != 0; }
  // Null when no screen of that kind is registered, or its factory gave none.
  TScreen* Create(TScreenKind kind, TScreenHost& host, QWidget* parent) const {
    const auto it = FFactories.find(kind);
    return it == FFactories.end() || !it->second ? nullptr : it->second(host, parent);
  }

private:
  std::map<TScreenKind, TScreenFactory> FFactories;
};
