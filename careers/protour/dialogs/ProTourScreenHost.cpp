/*
 * Supplies the host's default clock and sound by forwarding to the game clock and the shell link.
 */
#include "careers/protour/dialogs/ProTourScreenHost.h"

#include "engine/time/geGameClock.h"
#include "match/links/ShellLink.h"

double ProTourScreenHost::Now() { return GameClockGetSeconds(); }

void ProTourScreenHost::PlayEffectSound(int slot, int volume) {
  links::Shell().PlayEffectSound(slot, volume);
}
