/*
 * Supplies the base frame steps: Render fails, FrameMove ticks the game.
 */
#include "app/FrameApp.h"

#include "app/GameLink.h"
#include "engine/display/geDisplayD3D.h"

int FrameApp::Render() { return GE_E_FAIL; }

int FrameApp::FrameMove() { return GetGameLink()->Tick(true) < 0 ? -1 : 0; }
