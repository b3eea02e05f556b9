#include "app/WinMain.h"
#include "program/ProgramLinks.h"

int main(int argc, char** argv) {
  InstallProgramLinks();
  const int result = WinMain(argc, argv);
  RemoveProgramLinks();
  // The shell answers 1 for a run that ended normally, 0 when it handed over to
  // the running instance, negative when the start failed or was refused.
  return result >= 0 ? 0 : 1;
}
