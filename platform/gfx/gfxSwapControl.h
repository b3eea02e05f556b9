#pragma once
// The vertical-sync modes of the settings as swap intervals of the current GL
// context: 0 off, 1 the driver's default (every frame), 2 every frame, 3 every
// other frame.

// Sets the interval for the mode; one the driver refuses falls back to every
// frame (logged on stderr), and when even that is refused the interval stays as
// it was. Returns the interval in effect afterwards.
int gfxApplyVSyncMode(int mode);
// The swap interval a mode asks for.
int gfxSwapIntervalOf(int mode);
