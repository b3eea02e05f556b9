/*
 * Turns a game type into the kind of table it needs; the first test that accepts the type decides,
 * otherwise any table will do.
 */
#include "app/game/TableNeed.h"

#include "match/game/Game.h"

LoadScene::GameTableNeed TableNeedOfGame(int32_t gameType) {
  if (Game::IsPubGame(gameType)) return LoadScene::NEED_PUB;
  if (Game::IsCaromGame(gameType)) return LoadScene::NEED_CAROM;
  if (Game::IsSnookerTableGame(gameType)) return LoadScene::NEED_SNOOKER_TABLE;
  if (Game::IsAmericanPoolGame(gameType)) return LoadScene::NEED_POOL;
  return LoadScene::NEED_ANY;
}
