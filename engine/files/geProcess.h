#pragma once
// Starts another program.

class geProcess {
 public:
  // Mode 0 waits for the program (its exit status), 1 does not wait (its
  // process id), 2 detaches it, any other value replaces the running program.
  // args is a null-terminated argument array passed as it is, never through a
  // shell; null gives just the program path. Negative on failure.
  static int Spawn(int mode, const char* path, const char* const* args);
};
