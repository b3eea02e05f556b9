#pragma once
// Physical table parameters: the built-in presets of the engine's core values and
// cushion material by preset, cloth and table type, the two forms of a
// TableSettings record (slider positions and engine values), and the engine's
// current core, cushion and ball records. All records live in static storage for
// the whole run: the engine keeps pointers to them.
#include <cstdint>

#include "physics/bdeRecords.h"
#include "physics/table/TableSettings.h"

enum TableType : int32_t {
  TABLE_POOL_CHAMP = 0,
  TABLE_SNOOKER = 1,
  TABLE_BILLIARDS = 2,
  TABLE_POOL_BAR = 3,
  TABLE_POOL_PUB = 4,
  TABLE_POOL_TENFOOT = 5,
};

enum FeltType : int32_t { FELT_TYPE_SMOOTH = 0, FELT_TYPE_FUZZY = 1, FELT_TYPE_SMOOTH_FINE = 2 };

// The slider form with every position 25 (pocket width 0) and the physical defaults
// (the Club values of a smooth pool table).
const TableSettings& GetSliderDefaults();
const TableSettings& GetPhysicalDefaults();

BDECorePhysics* GetBDECorePhysics();
BDEMaterial* GetBDERailPhysics();
// The engine's ball material (whose friction follows the ball condition).
BDEMaterial* GetBDEBallMaterial();

// A stored core or material record whose every value lies where the presets
// and the table sliders can put it (with room to spare): finite, with motion
// that dies out, restitution that gives back no more than a little energy,
// and point counts the engine's tables hold. Saved games and recordings are
// checked against these before anything of them is used.
bool CorePhysicsInRange(const BDECorePhysics& core);
bool MaterialInRange(const BDEMaterial& material);

// Copies a stored core record in and re-points its materials at the engine's own.
void SetBDECorePhysics(const BDECorePhysics& core);
void SetBDERailPhysics(const BDEMaterial& cushion);

// Core preset of (cloth, choice) and cushion preset of (type group, choice). A choice
// outside 0..2 copies nothing and answers non-zero; an unknown cloth is logged and
// copies the cushion only. Either output may be null.
int GetBDECoreAndRailValues(int32_t choice, int32_t cloth, int32_t tableType, BDECorePhysics* coreOut,
                            BDEMaterial* cushionOut);

// Ball friction by ball condition 0 (dirty) .. 3 (pristine); others change nothing.
void SetBallFriction(int32_t condition);

void SlidersToTableParameters(int32_t tableType, const TableSettings& sliders, TableSettings* physicalOut);
void TableParametersToSliders(int32_t tableType, const TableSettings& physical, TableSettings* slidersOut);

void GetCurrentTableSettings(TableSettings* out);
int32_t SetCurrentTableSettings(const TableSettings& settings);

// Pocket variant for (table type, table choice, current pocket width); the width is
// clamped to 0..3 because it arrives from preferences and saved games.
int32_t TablePocketVariant(int32_t tableType, int32_t tableChoice, int32_t pocketWidth);

int32_t SetTableChoice(TableSettings* settings, int32_t choice, int32_t tableType, int32_t cloth);
// Writes the current core and cushion records. The engine reads the cushion record in place, the core values
// only when the table model hands the record over (bde_set_parameters in ComputeNewTableModel).
bool SetBDETableParameters(const TableSettings& settings, int32_t cloth, int32_t tableType);
