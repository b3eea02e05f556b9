/*
 * Forwards the rules' shot clock and remote turn questions to the running services.
 */
#include "program/ProgramRules.h"

#include "match/aids/ShotClock.h"
#include "online/net/OnlineSession.h"

bool ProgramRules::ShotClockExpired() { return ShotClock_IsExpired(); }

bool ProgramRules::IsRemoteTurn() { return OnlineSession::IsRemoteTurn(); }
