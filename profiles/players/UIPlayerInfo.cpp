/*
 * Maps one-based game codes onto the statistics array: code 31 gives stats[30], codes 0 and 32
 * give null.
 */
#include "profiles/players/UIPlayerInfo.h"

UIStatBlock* UIPlayerInfo::Block(int gameCode) {
  return gameCode >= 1 && gameCode <= kUIStatBlocks ? &stats[gameCode - 1] : nullptr;
}

const UIStatBlock* UIPlayerInfo::Block(int gameCode) const {
  return gameCode >= 1 && gameCode <= kUIStatBlocks ? &stats[gameCode - 1] : nullptr;
}
