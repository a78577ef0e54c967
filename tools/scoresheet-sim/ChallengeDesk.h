#pragma once
// The video challenges of the two teams as a scorer handles them. One request is one challenge,
// known by its request time, however many REQ_VC lines carry it: the first line (no reason yet)
// stops play for the video check (status 7) and waits for the reason; the reason is passed to
// the referees (UPDATE_CHALLENGE_TYPE) and the challenge counts; when the check is over the
// new SET_VC_STATUS and the status from before the check follow. A reason that does not come
// in time ends the request with SET_CHALLENGE_EXPIRED; the scorer can cancel one
// (SET_VC_CANCELED). Server thread only.

#include <asio.hpp>

#include <array>
#include <string>

#include "model/RVMessage.h"

class TSimServer;
class TScorer;
class TClientSession;

class TChallengeDesk {
 public:
  TChallengeDesk(TSimServer& server, TScorer& scorer);

  // A REQ_VC of bench "7"/"8" playing for team.
  void OnRequest(TClientSession& session, const TRVMessage& message, int team,
                 const std::string& bench);
  // Opens a challenge of team asked by bench at the request time timeKey (milliseconds since
  // 1899-12-30, as the bench writes it): status 7, then the reason wait or, with a reason (or
  // no reasons in use), the check. The check lasts reviewMs (0: until End).
  void Open(int team, const std::string& bench, const std::string& timeKey,
            const std::string& reason, int reviewMs);

  // The check of the bench's challenge (any bench: "") is over. False when there is none.
  bool End(const std::string& bench);
  // The bench's challenge waiting for its reason expires now. False when there is none.
  bool Expire(const std::string& bench);
  // The bench's challenge is cancelled; it does not count. False when there is none.
  bool Cancel(const std::string& bench);
  // Drops every open challenge without a message (the match ends or starts over).
  void Clear();
  // Drops every open challenge without a message and gives the match its status from before
  // the check (the server restarts). What counted stays counted.
  void Forget();

  bool AnyOpen() const { return FOpen[0].Active || FOpen[1].Active; }

 private:
  struct TChallenge {
    bool Active = false;
    std::string Bench;
    std::string TimeKey;
    bool Reviewing = false;  // the reason is known and the challenge counted
    int ReviewMs = 0;
  };

  int TeamOfOpenBench(const std::string& bench) const;
  void BeginReview(int team, const std::string& reason);
  // Closes the challenge: the team's challenge status and, when no other is open, the status
  // from before the check.
  void Close(int team);
  void Schedule(int team, int ms, void (TChallengeDesk::*action)(int));
  void ExpireTeam(int team);
  void EndTeam(int team);

  TSimServer& FServer;
  TScorer& FScorer;
  std::array<TChallenge, 2> FOpen;
  std::array<asio::steady_timer, 2> FTimers;
  std::string FStatusBefore;
  int FStatusInfoBefore = 0;
};
