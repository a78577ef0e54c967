/*
 * Registers one factory for each of the coach's six screens. Each factory builds a new screen
 * widget under the given parent and hands it the screen host, except the end-of-match screen,
 * which takes only the parent.
 */
#include "bench/BenchScreens.h"

#include "bench/TFBenchScouting.h"
#include "bench/TFBenchStartingSix.h"
#include "bench/TFChallengeType.h"
#include "bench/TFEndMatch.h"
#include "bench/TFLineUp.h"
#include "bench/TFSubStitution.h"

void RegisterBenchScreens(TScreenRegistry& screens) {
  // Bench screen, video-challenge reason and end of match.
  screens.Register(TScreenKind::BenchScouting, [](TScreenHost& host, QWidget* parent) {
    return new TFBenchScouting(host, parent);
  });
  screens.Register(TScreenKind::ChallengeType, [](TScreenHost& host, QWidget* parent) {
    return new TFChallengeType(host, parent);
  });
  // The host parameter has no name because this screen is built without it.
  screens.Register(TScreenKind::EndMatch, [](TScreenHost&, QWidget* parent) {
    return new TFEndMatch(parent);
  });

  // Line-up and starting six.
  screens.Register(TScreenKind::LineUp, [](TScreenHost& host, QWidget* parent) {
    return new TFLineUp(host, parent);
  });
  screens.Register(TScreenKind::StartingSix, [](TScreenHost& host, QWidget* parent) {
    return new TFBenchStartingSix(host, parent);
  });

  // Substitutions.
  screens.Register(TScreenKind::Substitutions, [](TScreenHost& host, QWidget* parent) {
    return new TFSubStitution(host, parent);
  });
}
