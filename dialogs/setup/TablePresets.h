#pragma once
// The table presets as the set-up dialogs see them: the table a room and game
// type resolve to, and which preset (if any) a record's values equal.
#include "physics/table/TableSettings.h"

namespace setup {

// Resolves the table for the record (through the set-up link); the table's
// index or -1, with its kind and the resolved record (cloth and name).
int ResolveTable(int room, int gameType, const TableSettings& requested, TableSettings* resolved, int* kind);
// Sets the record's choice to the preset (0 Novice, 1 Club, 2 Tournament; the
// last equal one winning) whose values it equals exactly, else 3 (Custom).
// False (the choice left alone) when the table does not resolve.
bool ComputePresets(TableSettings* settings, int room, int gameType);

}  // namespace setup
