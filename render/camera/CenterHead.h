#pragma once
// "Center Head": while the player aims or shoots (and while english, butt
// angle or view centre are adjusted from the aim), the drawn eye moves
// sideways along the view's right axis by the english, as a head over the cue.
// The sideways shift of the eye for the current game state; 0 when it does not apply.
double CenterHeadEyeShift();
