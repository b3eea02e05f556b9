// What the program keeps process-wide, put back before each test: statistics
// kept (a replay's playback suppresses them until it ends).
#include "program/ProgramMatchState.h"
#include "tests/support/FreshStart.h"

namespace {

void FreshProgram() { SetProgramStatisticsSuppressed(false); }

const bool g_added = rhtest::AddFreshStart(&FreshProgram);

}  // namespace
