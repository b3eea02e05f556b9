/*
 * Hands the colour set on unchanged and returns the renderer's answer.
 */
#include "render/scene/SceneGameSetLink.h"

#include "render/SceneServices.h"

bool SceneGameSetLink::SetBallColours(const BallColourSet& set) { return SetSceneBallColours(set); }
