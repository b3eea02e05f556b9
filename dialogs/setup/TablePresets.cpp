/*
 * Finds the table for a room and game type, and names the preset that a settings record equals.
 * The comparison needs the resolved table first, because its kind and cloth decide the preset
 * values.
 */
#include "dialogs/setup/TablePresets.h"

#include "dialogs/setup/SetupLink.h"
#include "physics/table/TableParameters.h"

namespace setup {

int ResolveTable(int room, int gameType, const TableSettings& requested, TableSettings* resolved, int* kind) {
  TableSettings out = requested;
  const int index = links::Setup().ResolveTable(room, gameType, requested, &out);
  if (resolved) *resolved = out;
  SetupTable table;
  // The kind falls back to 0 when no table resolves or its record cannot be read.
  if (kind) *kind = index >= 0 && links::Setup().Table(index, &table) ? table.kind : 0;
  return index;
}

bool ComputePresets(TableSettings* settings, int room, int gameType) {
  TableSettings resolved;
  int kind = 0;
  if (ResolveTable(room, gameType, *settings, &resolved, &kind) < 0) return false;
  settings->tableChoice = TABLE_CHOICE_CUSTOM;
  for (int choice = TABLE_CHOICE_NOVICE; choice <= TABLE_CHOICE_TOURNAMENT; ++choice) {
    TableSettings preset = *settings;
    SetTableChoice(&preset, choice, kind, resolved.cloth);
    // The match is exact, floats included: a speed that differs in its last digit already makes
    // the record Custom.
    if (preset.slip == settings->slip && preset.tableSpeed == settings->tableSpeed &&
        preset.cushionSpeed == settings->cushionSpeed && preset.cushionGrab == settings->cushionGrab &&
        preset.cushionCut == settings->cushionCut && preset.pocketWidth == settings->pocketWidth)
      settings->tableChoice = choice;
  }
  return true;
}

}  // namespace setup
