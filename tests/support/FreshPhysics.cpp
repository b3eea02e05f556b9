// What the physics keeps process-wide, put back before each test: the table
// and the simulation's parameters, object lists and slots.
#include "physics/bde.h"
#include "physics/table/TableData.h"
#include "tests/support/FreshStart.h"

namespace {

void FreshPhysics() {
  g_TableData = TableData{};
  bde_reset();
}

const bool g_added = rhtest::AddFreshStart(&FreshPhysics);

}  // namespace
