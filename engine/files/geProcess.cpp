#include "engine/files/geProcess.h"

#include "platform/sys/PlatformProcess.h"

// Passes the call unchanged to the platform layer, which starts the program.
int geProcess::Spawn(int mode, const char* path, const char* const* args) {
  return platform::SpawnProcess(mode, path, args);
}
