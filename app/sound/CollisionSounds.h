#pragma once
// The collision sounds of a simulated shot: each entry point turns an event's
// speed into a volume (and for some a loudness level choosing a softer or
// harder recording) and queues the game effect for the event's time on the
// game clock, so it sounds when the displayed balls get there.

// While the shot animation skips to its end every entry point stays silent.
// The animation installs the query; without one nothing is skipped.
void SetCollisionSkipQuery(bool (*skippingToEnd)());

// Volume 0 to 100 and level 0 to 2 of a ball-ball hit.
int BallHitVolume(double speed, int& level);
// Volume 0 to 100 and level 0 to 5 of a pocket event.
int PocketVolume(double speed, int& level);

void PlayBallHitSound(double speed, double time);
void PlayCueHitSound(double speed, double time);
void PlayMiscueSound(double speed, double time);
void PlayBedBounceSound(double speed, double time);
void PlayRailSound(double speed, double time);
void PlayTopRailSound(double speed, double time);
void PlayPocketBackSound(double speed, double time);
void PlayPocketBounceSound(double speed, double time);
void PlayPocketBounceBigSound(double speed, double time);
void PlayFloorSound(double speed, double time);
void PlayPocketMeshSound1(double speed, double time);
void PlayPocketMeshSound2(double speed, double time);
void PlayJumpSound(double speed, double time);

// The physics engine's event codes 0 to 11 to the entry points above; other
// codes play nothing.
void PlayCollisionSound(int code, double speed, double time);
