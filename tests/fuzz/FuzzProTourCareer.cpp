// The Pro Tour career blob of a profile: read into a fresh season; a blob
// that reads is written again and the copy must read back the same.
#include <vector>

#include "careers/protour/RHSeason.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RHSeason season;
  if (!season.LoadCareer(reinterpret_cast<const char*>(data), static_cast<int>(size))) return 0;
  std::vector<uint8_t> out;
  if (season.WriteCareer(&out) < 0) return 0;
  RHSeason again;
  if (!again.LoadCareer(reinterpret_cast<const char*>(out.data()), static_cast<int>(out.size())))
    __builtin_trap();
  std::vector<uint8_t> copy;
  again.WriteCareer(&copy);
  if (copy != out) __builtin_trap();
  return 0;
}
