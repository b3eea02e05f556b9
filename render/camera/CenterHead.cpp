/*
 * Gives the sideways shift of the drawn eye: the stroke's englishX while the preference is on and
 * the player is aiming or shooting, otherwise 0.
 */
#include "render/camera/CenterHead.h"

#include "match/control/Control.h"
#include "match/control/GameStates.h"
#include "match/game/Game.h"
#include "match/game/GameStack.h"
#include "match/links/ShellLink.h"

namespace {

bool Applies() {
  if (g_Game == nullptr || g_Control == nullptr) return false;
  if (links::Shell().GetPref(UP_CENTER_HEAD, false) != 1) return false;
  const int state = g_Control->currentState;
  if (state == GS_AIM || state == GS_AIM_1 || state == GS_AIM_2 || state == GS_SHOOT || state == GS_SHOOT_1)
    return true;
  // The adjustment states count only with GS_AIM_2 on top of the stack; IsEmpty is tested before
  // Top is read.
  return g_GameStack != nullptr && !g_GameStack->IsEmpty() && g_GameStack->Top() == GS_AIM_2 &&
         (state == GS_ENGLISH || state == GS_BUTT_ANGLE || state == GS_CENTER_VIEW);
}

}  // namespace

double CenterHeadEyeShift() { return Applies() ? g_Game->h_Stroke.englishX : 0.0; }
