/*
 * Gives each TScreenKind the class name of its screen as a constant string. A value outside the
 * enumerators gives "unknown screen".
 */
#include "shell/ScreenPort.h"

const char* ScreenKindName(TScreenKind kind) {
  switch (kind) {
    case TScreenKind::BenchScouting: return "TFBenchScouting";
    case TScreenKind::LineUp: return "TFLineUp";
    case TScreenKind::Substitutions: return "TFSubStitution";
    case TScreenKind::RefereeScouting: return "TFRefereeScouting";
    case TScreenKind::EndMatch: return "TFEndMatch";
    case TScreenKind::StartingSix: return "TFBenchStartingSix";
    case TScreenKind::ChallengeType: return "TFChallengeType";
  }
  return "unknown screen";
}
