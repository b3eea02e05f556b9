#pragma once
// Every test starts as in a fresh process: before each test, each layer the
// binary links puts back what it keeps process-wide (FreshEngine.cpp,
// FreshMatch.cpp).
//
// And every test or bench process has HOME and the XDG folders in a scratch
// folder of the build tree of its own, made at start and removed at exit
// (ScratchHome.cpp): nothing it runs reads or writes the real user's folders.
#include <string>

namespace rhtest {

// Called once per layer, from that layer's static initialisation.
bool AddFreshStart(void (*reset)());

// The scratch folder HOME points at (empty when it could not be made).
const std::string& ScratchHome();

}  // namespace rhtest
