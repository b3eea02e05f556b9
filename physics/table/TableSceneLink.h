#pragma once
// What the table data needs of the scene loader: resolving a requested table in a
// room for the game in progress, the catalogue's table records, and rebuilding the
// drawn pockets. The scene loader installs itself; with none installed the table
// data falls back to its own defaults.
#include <cstdint>

#include "physics/table/TableDesc.h"
#include "physics/table/TableSettings.h"

class TableSceneLink {
 public:
  virtual ~TableSceneLink() = default;
  // Copies in to out and resolves its table for the current game type; the slot of
  // the table in the catalogue, or -1.
  virtual int32_t ResolveTableForGame(int32_t room, const TableSettings& in, TableSettings* out) = 0;
  // The catalogue's record of a slot, or null.
  virtual const TableDesc* GetTableDesc(int32_t slot) const = 0;
  // Rebuilds the drawn pockets from the table data's pocket openings.
  virtual void ChangePockets() {}
};

void SetTableSceneLink(TableSceneLink* link);
TableSceneLink* GetTableSceneLink();
