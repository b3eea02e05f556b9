// The store stand-in's state file: whatever reads of it is kept, and the
// file written from that reads back whole and the same.
#include <cstdlib>
#include <string>

#include "platform/store/StoreFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StoreState state;
  ParseStoreState(std::string(reinterpret_cast<const char*>(data), size), &state, nullptr);
  const std::string written = SerialiseStoreState(state);
  StoreState again;
  if (!ParseStoreState(written, &again, nullptr) || SerialiseStoreState(again) != written) std::abort();
  return 0;
}
