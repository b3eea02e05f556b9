/*
 * Builds the one table state on first use; the two initialisers must not call GetTableState, which
 * would re-enter its construction.
 */
#include "physics/table/TableState.h"

TableState::TableState() : parameters(InitialTableParameters()) {
  model.records = InitialTableModelMaterials();
}

TableState& GetTableState() {
  static TableState state;
  return state;
}
