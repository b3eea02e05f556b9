// The store stand-in's state file: whatever reads of it is kept, and the
// file written from that reads back whole and the same, every record read
// still there.
#include <cstdlib>
#include <string>

#include "platform/store/StoreFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

size_t Scores(const StoreState& s) {
  size_t n = 0;
  for (const auto& board : s.boards) n += board.second.size();
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StoreState state;
  ParseStoreState(std::string(reinterpret_cast<const char*>(data), size), &state, nullptr);
  const std::string written = SerialiseStoreState(state);
  StoreState again;
  if (!ParseStoreState(written, &again, nullptr) || SerialiseStoreState(again) != written) std::abort();
  if (again.user != state.user || again.userName != state.userName ||
      again.players.size() != state.players.size() ||
      again.achievements.size() != state.achievements.size() || Scores(again) != Scores(state))
    std::abort();
  return 0;
}
