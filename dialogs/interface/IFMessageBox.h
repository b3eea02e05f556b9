#pragma once
// The one way to open a message box, and the text helper every dialog text passes through.
#include "dialogs/interface/DialogsLink.h"

// The game's language table's text for a built-in English text (the text itself without a table).
const char* IFText(const char* text);

// Opens a small (or, with large, a large) message box with up to three buttons
// (a null or empty label hides its button). A request code of 0 or less
// becomes 0. Returns what the dialog manager's push returns.
int IFMessageBox(IFMessageCallback callback, int userValue, const char* title, const char* body,
                 const char* first, const char* second, const char* third, bool hideScene, bool atBottom,
                 int requestCode, bool escape, bool large, int align);
// An OK box: no callback, user value 0, scene-hiding byte clear, Escape on, small, centred.
int IFMessageBoxOK(const char* title, const char* body);
