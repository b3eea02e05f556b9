#pragma once
// The system pointer beyond showing it (rhSystemCursor.h): its shape, where
// it is on the screen, and the window that takes the keyboard.
class rhWindow;

// cursor: the window system's cursor object (an SDL cursor); none leaves the shape.
void rhSetPointerShape(void* cursor);
// The pointer in screen pixels.
void rhPointerOnScreen(int* x, int* y);
// Gives the window the keyboard focus (a window that is not shown is left alone).
void rhGiveKeyboardFocus(rhWindow* window);
