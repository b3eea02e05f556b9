#include "program/ProgramNotInBuild.h"

#include "engine/log/geLinkDefault.h"

namespace {
// The link methods whose services come with the subsystems this build does
// not have: their defaults answer (no career runs, no lesson, never online)
// and log once that the service is not in this build. docs/links.md lists
// the same names; scripts/check-links holds the two together.
const char* const kNotInBuild[] = {
    // The careers and the cue shop.
    "CueCaseLink::GetCase",
    "CueCaseLink::GetPracticeCase",
    "ProfilesLink::ShotKind",
    "ProfilesLink::SnookerFlags",
};
}  // namespace

void InstallNotInBuild() { SetLinksNotInBuild(kNotInBuild, sizeof kNotInBuild / sizeof kNotInBuild[0]); }

void RemoveNotInBuild() { SetLinksNotInBuild(nullptr, 0); }
