/*
 * Fallback answers for a program that has not installed its own link. Each request is logged by
 * NotAvailable and then fails with -1 or false, so callers can treat it like an ordinary refusal.
 * Cloth names need no database and are answered from a fixed table.
 */
#include "dialogs/setup/SetupLink.h"

#include "engine/log/geMessageLogger.h"

namespace {
void NotAvailable(const char* what) {
  geLogPrintf(g_MessageLogger, 0, 3, "SetupLink - %s - not wired: the link's default answered", what);
}
}  // namespace

int SetupLink::AddPlayer(const char* name, int kind) {
  (void)name;
  (void)kind;
  NotAvailable("the players database");
  return -1;
}

bool SetupLink::DeletePlayer(int id) {
  (void)id;
  NotAvailable("the players database");
  return false;
}

std::string SetupLink::ClothName(int cloth) {
  static const char* const names[3] = {"Smooth Cloth", "Fuzzy Cloth", "Smooth Fine Cloth"};
  // An index outside 0 to 2 gives an empty name instead of reading past the table.
  return cloth >= 0 && cloth < 3 ? names[cloth] : "";
}

bool SetupLink::ChangeTable(const TableSettings& settings) {
  (void)settings;
  NotAvailable("the table rebuild");
  return false;
}

bool SetupLink::ChoosePlayerPicture(const char* outPath) {
  (void)outPath;
  NotAvailable("the picture chooser");
  return false;
}

bool SetupLink::RequestGameStart(const GameSetup& setup) {
  (void)setup;
  NotAvailable("the game start");
  return false;
}
