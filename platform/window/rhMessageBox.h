#pragma once
// The system's own message box (SDL), for the few messages that come before
// or without the game's dialogs.

#include <cstddef>
#include <string>

class rhWindow;

enum rhBoxIcon { kBoxInformation = 0, kBoxWarning = 1, kBoxError = 2 };

// Shows the box and waits. With yesNo the buttons are Yes and No, else OK.
// Returns 1 for OK or Yes, 0 for No, -1 when no box could be shown (the
// reason in *error when given).
int rhShowMessageBox(rhWindow* owner, const char* text, const char* caption, rhBoxIcon icon, bool yesNo,
                     const char** error);

// The text broken into lines of at most `columns` characters at spaces (a
// word longer than that stands on its own line); its own line breaks stay.
// The system's box does not wrap, so a long sentence made it wider than the
// screen.
std::string rhWrapBoxText(const char* text, size_t columns);
