#pragma once
// Where the debugger output and the console go on Linux.

namespace platform {

// Debugger output: standard error, written as given (no line feed added).
void DebugOutput(const char* text);

// The console: the controlling terminal when there is one; nothing otherwise.
void ConsoleOutput(const char* text);

}  // namespace platform
