// The program's opponent: scored by EvalShot.
#include "opponent/ideas/Ideas.h"
#include "opponent/search/EvalShotScorer.h"
#include "opponent/search/Opponent.h"

namespace {
Opponent* s_Installed = nullptr;
}

Opponent* InstallOpponent(int32_t processorCount) {
  // A second call replaces the earlier opponent instead of leaking it.
  RemoveOpponent();
  s_Installed = new Opponent(processorCount, MakeEvalShotScorer);
  s_Installed->SetOpponentDefaultDB();
  s_Installed->AddProfilesToPlayerDatabase();
  // Published only after the database and profile steps have run.
  InstallLink<OpponentLink>(s_Installed);
  return s_Installed;
}

void RemoveOpponent() {
  if (s_Installed == nullptr) return;
  // Cleared before the delete so the link is not left dangling, but only while it still names this
  // opponent.
  if (LinkSlot<OpponentLink>::Installed() == s_Installed) InstallLink<OpponentLink>(nullptr);
  delete s_Installed;
  s_Installed = nullptr;
}
