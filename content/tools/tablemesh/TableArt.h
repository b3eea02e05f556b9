#pragma once
// Draws one table's meshes and pictures from its pocket variants' table data
// (the numbers the physics plays with): cushions whose noses lie on the
// cushion lines and whose pocket mouths end where the data says, wooden
// rails, leather pockets, the cloth bed, the body with its legs, the sight
// marks and the icon.
#include <string>

#include "content/tools/tablemesh/SceneStore.h"
#include "physics/table/TableDesign.h"
#include "physics/table/TablePhysicsData.h"

namespace tableart {

// Writes every mesh and picture of the table into dir (its archive folder);
// false with a message on stderr when a file cannot be written.
bool WriteTable(const std::string& dir, const TableMeasurements& m, const TablePhysicsData (&variants)[4]);
// The same files into a store: meshes "<Table>_TableTop_<variant>.dae",
// "<Table>_TableBed_<variant>.dae", "<Table>_TableBottom.dae", "TableDot.dae"
// (pool and carom tables) and the pictures they name.
void BuildTable(const TableMeasurements& m, const TablePhysicsData (&variants)[4],
                sceneart::SceneStore* store);

}  // namespace tableart
