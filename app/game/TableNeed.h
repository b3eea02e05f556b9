#pragma once
// What a game type needs of its table, by the match record's game tests: the
// scene loader's table choice moves a game to a table of the right kind.
#include <cstdint>

#include "render/LoadScene.h"

LoadScene::GameTableNeed TableNeedOfGame(int32_t gameType);
