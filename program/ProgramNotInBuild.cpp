#include "program/ProgramNotInBuild.h"

#include <vector>

#include "engine/log/geLinkDefault.h"

namespace {
// The link methods whose services come with the subsystems this build does
// not have: their defaults answer (no career runs, no lesson, never online)
// and log once that the service is not in this build. docs/links.md lists
// the same names; scripts/check-links holds the two together. Empty now.
const std::vector<const char*> kNotInBuild = {};
}  // namespace

void InstallNotInBuild() { SetLinksNotInBuild(kNotInBuild.data(), static_cast<int>(kNotInBuild.size())); }

void RemoveNotInBuild() { SetLinksNotInBuild(nullptr, 0); }
