#include <malloc.h>

#include "app/WinMain.h"
#include "program/ProgramLinks.h"

int main(int argc, char** argv) {
  // Blocks of 128 KiB and more (the driver's textures and buffers, a room's
  // meshes) go back to the system when freed. By default the threshold rises
  // to the largest block freed, and the blocks a room's loading frees then
  // stay in the heap for the rest of the run. The heap's top is kept up to
  // 8 MiB: the rasteriser's per-frame blocks would otherwise be handed back
  // and faulted in again every frame.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
  InstallProgramLinks();
  const int result = WinMain(argc, argv);
  RemoveProgramLinks();
  // The shell answers 1 for a run that ended normally, 0 when it handed over to
  // the running instance, negative when the start failed or was refused.
  return result >= 0 ? 0 : 1;
}
