#pragma once
// The desktop's clipboard as UTF-8 text, for pasting into typed fields (the
// chat). Needs the window's video subsystem; without it nothing is copied and
// nothing is read.
#include <string>

// False when the text could not be put on the clipboard (logged).
bool rhSetClipboardText(const std::string& utf8);
// The clipboard's text, "" when it holds none or cannot be read.
std::string rhGetClipboardText();
bool rhHasClipboardText();
