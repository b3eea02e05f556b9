#pragma once
// Call-shot picking: the ball or pocket under the mouse on the display the cue
// drawing was installed with.
class geDisplay;
struct Matrix44;

// 1 to the game's last ball for an object ball on the table, 23 + pocket index
// (0 to 5) for a pocket, -1 for nothing; balls are tested before pockets.
int PickBallOrPocket(int x, int y);
// The same on a given display.
int PickBallOrPocket(geDisplay* display, int x, int y);
// The same with the view matrix the scene was drawn with: the frame's 2-D
// passes leave the display's own view matrix at identity, so a pick made
// between frames needs the scene's.
int PickBallOrPocket(geDisplay* display, const Matrix44& view, int x, int y);
