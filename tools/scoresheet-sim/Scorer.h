#pragma once
// The scorer's side of the match: answers to the benches' requests (time-out, video challenge,
// substitutions, line-up, starting six) and the events of the match (status, sets, rallies,
// sides, count-downs, the end and a new match), each sent to the clients as a score sheet
// sends it. The demo match and the named commands drive it. Server thread only.

#include <asio.hpp>

#include <string>

#include "ChallengeDesk.h"
#include "model/RVMessage.h"

class TSimServer;
class TClientSession;

class TScorer {
 public:
  explicit TScorer(TSimServer& server);

  // REQ_TO, REQ_VC, REQ_SUB, SET_LUP_ROSTER or SET_STARTINGSIX from a client.
  void OnRequest(TClientSession& session, const TRVMessage& message);

  // SET_MATCHSTATUS to every identified client.
  void SetStatus(const std::string& code, int info = 0);
  // The next set: line-ups on court, counters from zero, prepared substitutions dropped on the
  // benches (CLEAR_CACHE), status 2.
  void StartSet();
  // The set goes to the team ahead (team 1 when level): interval, or the end of the match.
  void EndSet();
  // A rally won by team: score, and rotations on a side-out.
  void Point(int team);
  // The teams change sides: SET_HOMEORGUEST_TEAM, SET_CURRENT_POSITION, buttons.
  void SwitchSides();
  void StartCountdown(const std::string& seconds);
  void StopCountdown();
  // A time-out of team: its status, START_COUNTDOWN; after durationMs (0: at EndTimeOut)
  // STOP_COUNTDOWN and HIDE_REQUEST_HOME/GUEST.
  void StartTimeOut(int team, int durationMs);
  bool EndTimeOut();
  // HIDE_REQUEST_HOME (team 1) or HIDE_REQUEST_GUEST (team 2) to the referees.
  void HideRequest(int team);
  // CLEAR_CACHE to the bench clients among to.
  void ClearCache(const std::string& to);
  void EnableStartingSix();
  // The challenge reasons in the match's form, to every identified client.
  void SendReasons();
  // Status 3 with the final score; the team ahead in sets (team 1 when level) wins.
  void EndMatch();
  // A new match with the given status; closeFirst announces the end of the old one (-1).
  void NewMatch(const std::string& status, bool closeFirst);
  // The server restarts, as a scorer's PC does: the match record stays, the time-out under way
  // and the open video checks (with their timers) are forgotten, the status from before a
  // check comes back. Nothing is sent: no client is connected.
  void Restart();

  TChallengeDesk& Challenges() { return FChallenges; }
  // Line-ups stored from the benches since the server started.
  int LineUpsStored() const { return FLineUpsStored; }
  // A time-out or a video check is under way: no rally is played.
  bool Busy() const { return FTimeOutTeam >= 0 || FChallenges.AnyOpen(); }

  // For the challenge desk: ACK_* to the client (unless acknowledgements are off) and the
  // request passed on to the referees with Source bench.
  void Acknowledge(TClientSession& session, const TRVMessage& message);
  void Forward(const std::string& bench, const TRVMessage& message, const std::string& content3);
  // The team's counters and buttons after a change: SET_TO_STATUS or SET_VC_STATUS,
  // SET_TO_CHALLENGE_ACTIVE, SET_ACTIVE_BUTTONS.
  void SendTimeOutStatus(int team);
  void SendChallengeStatus(int team);

 private:
  void OnTimeOut(TClientSession& session, const TRVMessage& message, int team,
                 const std::string& bench);
  void OnSubstitution(TClientSession& session, const TRVMessage& message, int team,
                      const std::string& bench);
  void OnLineUp(TClientSession& session, const TRVMessage& message, int team);
  void OnStartingSix(TClientSession& session, const TRVMessage& message, int team);
  void Note(const std::string& text);

  TSimServer& FServer;
  TChallengeDesk FChallenges;
  asio::steady_timer FTimeOutTimer;
  int FTimeOutTeam = -1;
  int FLineUpsStored = 0;
};
