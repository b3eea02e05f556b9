#pragma once
// The system's mouse pointer over the game's window: shown or hidden.
void rhShowSystemCursor(bool show);
// The mouse buttons held now: 0x1 left, 0x2 middle, 0x4 right, 0x8 first extra, 0x10 second extra.
unsigned rhMouseButtonsDown();
