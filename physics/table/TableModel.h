#pragma once
// The table geometry model: turns one table-data record and the table's type into
// the engine's three object lists, sets the type's gravity and cue-ball mass ratio
// in the current core record, and hands lists, parameters and default stick and
// event spec records to all sixteen slots.
#include <cstdint>

#include "physics/bdeRecords.h"
#include "physics/table/TablePhysicsData.h"

void ComputeNewTableModel(const TablePhysicsData& data, int32_t tableType);

// Re-applies the current table settings' cushion cut to the model's working copy.
void ApplyCushionCut(int32_t tableType, const TablePhysicsData& data);

// The working copy's cornerPocketThroat, cornerPocketMouth, sidePocketThroat,
// sidePocketMouth (after the cushion cut).
void GetPocketOpenings(double* cornerThroat, double* cornerMouth, double* sideThroat, double* sideMouth);

// Read access for the table data, the tools and the tests.
struct TableModelLists {
  int32_t fullCount, reducedCount, minimalCount;
  BDEObject* const* full;
  BDEObject* const* reduced;
  BDEObject* const* minimal;
  float gravity;
  float massRatio;
  int32_t tableType;
};
TableModelLists GetTableModelLists();

// The last non-zero engine answer reported during the latest build (0 when none).
int32_t GetLastTableDefinitionError();

// Logs "BDE Table Definition Error = %d".
void ReportBDETableError(int32_t code);
