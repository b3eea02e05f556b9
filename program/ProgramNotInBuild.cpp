#include "program/ProgramNotInBuild.h"

#include "engine/log/geLinkDefault.h"

namespace {
// The link methods whose services come with the subsystems this build does
// not have: their defaults answer (no career runs, no lesson, never online)
// and log once that the service is not in this build. docs/links.md lists
// the same names; scripts/check-links holds the two together.
const char* const kNotInBuild[] = {
    // The careers, tournaments and the cue shop.
    "CareerLink::IsTourneyRunning",
    "CareerLink::TourneyMatchFinished",
    "CareerLink::TourneyStoreScore",
    "CueCaseLink::GetCase",
    "CueCaseLink::GetPracticeCase",
    "GameSetLink::ClearTourney",
    "MatchStateLink::BracketSize",
    "MatchStateLink::GetTourney",
    "MatchStateLink::ResolveTourneyPlayer",
    "MatchStateLink::RosterSize",
    "MatchStateLink::SetTourney",
    "ProfilesLink::HandicappedTourney",
    "ProfilesLink::ShotKind",
    "ProfilesLink::SnookerFlags",
};
}  // namespace

void InstallNotInBuild() { SetLinksNotInBuild(kNotInBuild, sizeof kNotInBuild / sizeof kNotInBuild[0]); }

void RemoveNotInBuild() { SetLinksNotInBuild(nullptr, 0); }
