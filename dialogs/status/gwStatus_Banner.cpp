// The shot-result banner, the game-over text and the match-end box.
#include <algorithm>
#include <initializer_list>
#include <string>

#include "dialogs/interface/DialogsLink.h"
#include "dialogs/status/StatusInputs.h"
#include "dialogs/status/StatusTexts.h"
#include "dialogs/status/gwStatus.h"
#include "match/game/Game.h"
#include "match/links/PlayersLink.h"

namespace {
constexpr const char* kFolder = "art/ui";
constexpr const char* kArchive = "res.ark";

// The match is over when a side in play has won the match length.
bool MatchIsOver() {
  if (!g_Game) return false;
  const Game& g = *g_Game;
  for (int p = 0; p < g.h_PlayerCount && p < kMaxPlayers; ++p) {
    const int side = g.h_TeamPlay ? p >> 1 : p;
    if (g.h_MatchGoal > 0 && g.h_GamesWon[side] >= g.h_MatchGoal) return true;
  }
  return false;
}

// The player a game-over text names. The rules keep the winner as the result's
// player; a game lost for a reason (three fouls, a foul or miscall on the 8
// ball, ...) reads "Loses", so it names the side that lost: the shooter of the
// judged shot, else the first player of the other side in play.
int NamedPlayer(const Game& g) {
  const int winner = g.h_ResultPlayer;
  const int detail = (int8_t)g.h_ResultDetail;
  if (detail < 52 || detail > 58 || winner < 0 || winner >= kMaxPlayers) return winner;
  const int players = std::min<int>(g.h_PlayerCount, kMaxPlayers);
  const int shooter = g.h_ShooterAtShot;
  if (shooter >= 0 && shooter < players && g.SideOf(shooter) != g.SideOf(winner)) return shooter;
  for (int p = 0; p < players; ++p)
    if (g.SideOf(p) != g.SideOf(winner) && links::Players().PlayStatus(p) == PLAY_IN) return p;
  return winner;
}

MessageBoxSpec MatchBox(const std::string& text, int userValue) {
  MessageBoxSpec box;
  box.userValue = userValue;
  box.title = "MATCH OVER";
  box.body = text;
  box.first = "OK";
  box.hideScene = true;
  box.atBottom = false;
  box.requestCode = 0;
  box.escape = true;
  box.large = false;
  box.align = 1;
  return box;
}
}  // namespace

const char* gwStatus::GetFoulText(int n) { return status::FoulText(n + 1); }

void gwStatus::ShowShotResult() {
  if (!g_Game) return;
  const Game& g = *g_Game;
  switch (g.h_ResultCode) {
    case 1:
      ShowGameOver();
      return;
    case 6:
      ShowMatchQuit();
      return;
    default:
      ShowShotResult(g.h_ResultCode, (int8_t)g.h_ResultDetail, DisplayName(g.h_ResultPlayer).c_str());
  }
}

void gwStatus::ShowShotResult(int resultCode, int foulCode, const char* concernedName) {
  const status::Banner b = status::BannerFor(resultCode, foulCode, concernedName);
  if (!b.changes || b.messageBox) return;
  ShowBanner(b.picture, b.colour, b.textShown, b.text.c_str());
}

void gwStatus::ShowBanner(const char* picture, uint32_t colour, bool textShown, const char* text) {
  uiWnd* banner = GetDlgItem(ID_BANNER);
  uiWnd* line = GetDlgItem(ID_BANNER_TEXT);
  if (!banner || !line) return;
  banner->SetBitmap(picture, kFolder, kArchive, 0);
  banner->SetTextColor(colour);
  banner->ShowWindow(5);
  Show(ID_DIVIDER, true);
  Show(ID_PICTURE, false);
  line->ShowWindow(0);
  if (textShown) {
    line->SetWindowText(text);
    line->ShowWindow(5);
  }
  SetDirty(2);
}

void gwStatus::ShowMatchQuit() {
  // The Zararor career is not built yet (MoneyCareerRunning answers false).
  std::string text;
  if (!links::StatusIn().DemoRunning())
    text = std::string(DisplayName(g_Game ? g_Game->h_ResultPlayer : -1)) + " Quits";
  if (text.size() > 131) text.resize(131);
  links::Dialogs().PushMessageBox(MatchBox(text, 0));
}

void gwStatus::ShowGameOver() {
  const Game& g = *g_Game;
  const bool matchOver = MatchIsOver();
  const bool demo = links::StatusIn().DemoRunning();
  if (matchOver && demo) return;
  const std::string name = FormatPanelName(NamedPlayer(g), false, false);
  const std::string text = status::GameOverText(g.h_GameType, (int8_t)g.h_ResultDetail, name.c_str(), demo);
  if (!matchOver) {
    ShowBanner("GameOver_IconHi.tga", 0xFFFF00, true, text.c_str());
    return;
  }
  // No online session, career or Pro Tour runs here: the plain box. Without a
  // social-network login it carries "OK" only and no answer routine.
  ShowBanner("GameOver_IconHi.tga", 0xFFFF00, true, text.c_str());
  links::Dialogs().PushMessageBox(MatchBox(text, 4097));
}

void gwStatus::OnMatchOverAnswer(int answer, int userValue) {
  (void)userValue;
  if (answer == 1 || !g_Status) return;
  // The post buttons need the social network, which is not built: the box never
  // carries them, so an answer other than "OK" only restores the display.
  const int mode = g_Status->GetDisplayMode();
  g_Status->SetDisplayMode(1, false);
  g_Status->SetDisplayMode(mode, false);
}

void gwStatus::HideStatusBanner() {
  for (int32_t id : std::initializer_list<int32_t>{ID_BANNER, ID_DIVIDER, ID_BANNER_TEXT}) Show(id, false);
  UpdatePlayerPicture();
  SetDirty(2);
}
