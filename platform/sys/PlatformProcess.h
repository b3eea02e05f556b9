#pragma once
// Starting programs. The program gets its arguments as an array (never
// through a shell), so no argument can change what is run.

namespace platform {

// mode 0: run and wait, returns the exit status (-1 when it could not start
// or did not exit normally); 1: start and return its process id; 2: start
// detached in a session of its own (reaped in the background), returns its
// id; other: replace the running program (returns -1 only on failure).
// argv is null-terminated; null or empty gives { path }.
int SpawnProcess(int mode, const char* path, const char* const* argv);

}  // namespace platform
