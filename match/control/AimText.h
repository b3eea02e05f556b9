#pragma once
// The shot readout's conversions and the chat lines of the shot control.
#include <cstddef>

// Radii per second to miles per hour on the loaded table.
double SpeedToMph(double speed);
// Both values of pair multiplied in place; the total multiplied alike is
// returned. Millimetres count tip widths of 13 mm.
double TipOffsetToMm(double pair[2], double total);
double TipOffsetToInches(double pair[2], double total);
// Opens the chat when closed and adds text under "RH4"; LogToChat under "DEBUG".
void ShowChatLine(const char* text);
void LogToChat(const char* text);
// value right-aligned in width characters; never writes more than size bytes
// (terminator included). Returns buffer.
char* FormatPaddedInt(char* buffer, size_t size, int width, int value);
