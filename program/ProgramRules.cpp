#include "program/ProgramRules.h"

#include "match/aids/ShotClock.h"

bool ProgramRules::ShotClockExpired() { return ShotClock_IsExpired(); }
