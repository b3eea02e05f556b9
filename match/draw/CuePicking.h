#pragma once
// Call-shot picking: the ball or pocket under the mouse on the display the cue
// drawing was installed with.
class geDisplay;

// 1 to the game's last ball for an object ball on the table, 23 + pocket index
// (0 to 5) for a pocket, -1 for nothing; balls are tested before pockets.
int PickBallOrPocket(int x, int y);
// The same on a given display.
int PickBallOrPocket(geDisplay* display, int x, int y);
