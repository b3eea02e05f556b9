/*
 * Keeps the installed scene loader's pointer in the shared table state, without owning it.
 */
#include "physics/table/TableSceneLink.h"

#include "physics/table/TableState.h"

void SetTableSceneLink(TableSceneLink* link) { GetTableState().sceneLink = link; }
TableSceneLink* GetTableSceneLink() { return GetTableState().sceneLink; }
