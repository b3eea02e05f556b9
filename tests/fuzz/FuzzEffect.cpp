// Effect texts: the parser that turns an effect file into techniques,
// passes, states and parameters before anything is compiled.
#include <string>

#include "platform/gfx/gfxEffectData.h"
#include "platform/gfx/gfxEffectParser.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  gfxEffectDesc desc;
  std::string err;
  gfxEffectParser::Parse(text.c_str(), static_cast<uint32_t>(text.size()), &desc, err);
  return 0;
}
