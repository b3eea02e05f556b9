#include "physics/table/TableSceneLink.h"

namespace {
TableSceneLink* g_link = nullptr;
}

void SetTableSceneLink(TableSceneLink* link) { g_link = link; }
TableSceneLink* GetTableSceneLink() { return g_link; }
