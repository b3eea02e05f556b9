// The shot-result banner, the game-over text and the match-end box.
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "dialogs/interface/DialogsLink.h"
#include "dialogs/interface/IFPictures.h"
#include "dialogs/status/StatusInputs.h"
#include "dialogs/status/StatusTexts.h"
#include "dialogs/status/gwStatus.h"
#include "engine/log/geMessageLogger.h"
#include "match/aids/CommandContextLink.h"
#include "match/control/Control.h"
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
  std::string text;
  int stake = 0, wallet = 0;
  if (links::StatusIn().DemoRunning()) {
    // No text for a demo game.
  } else if (links::Dialogs().MoneyCareerRunning()) {
    links::Dialogs().MoneyCareerMoney(&stake, &wallet);
    char line[160];
    std::snprintf(line, sizeof line, "%s %s $%d", DisplayName(0).c_str(), "Loses", stake);
    text = line;
  } else {
    text = std::string(DisplayName(g_Game ? g_Game->h_ResultPlayer : -1)) + " Quits";
  }
  if (text.size() > 131) text.resize(131);
  if (!m_reshowing) links::Dialogs().PushMessageBox(MatchBox(text, 0));
}

void gwStatus::ShowGameOver() {
  const Game& g = *g_Game;
  DialogsLink& d = links::Dialogs();
  const bool career = d.MoneyCareerRunning();
  // A mode change showing the result again leaves the career's text as the match end wrote it.
  if (career && !m_reshowing) d.SetMoneyCareerMatchText("");
  const bool matchOver = MatchIsOver();
  const bool demo = links::StatusIn().DemoRunning();
  if (matchOver && demo) return;
  int stake = 0, wallet = 0;
  const bool money = matchOver && career && d.MoneyCareerMoney(&stake, &wallet);
  const int foul = (int8_t)g.h_ResultDetail;
  std::string text;
  if (money && g.h_GameType != 30 && !demo) {
    text = status::MoneyGameOverText(foul, NamedPlayer(g), DisplayName(0).c_str(), stake, wallet);
    if (foul == 0) text = "DRAW DECLARED";
  } else {
    const std::string name = FormatPanelName(NamedPlayer(g), false, false);
    text = status::GameOverText(g.h_GameType, foul, name.c_str(), demo);
  }
  ShowBanner("GameOver_IconHi.tga", 0xFFFF00, true, text.c_str());
  if (!matchOver || m_reshowing) return;
  // A money career shows the text itself after the match (its event box).
  if (career) {
    d.SetMoneyCareerMatchText(text.c_str());
    return;
  }
  // The Pro Tour shows it in its own "MATCH OVER" box.
  if (d.ProTourRunning()) {
    d.SetProTourMatchText(text.c_str());
    return;
  }
  // No online session runs here: the plain box. Its post buttons need a
  // social-network login: the picture with two players or more, the recording
  // while the match is recorded. A box with "OK" alone has no answer routine.
  MessageBoxSpec box = MatchBox(text, 4097);
  if (links::CommandContext().IsSocialLoggedIn()) {
    if (links::StatusIn().RecorderState() == RECORDER_RECORDING) {
      box.second = "FBPost Image";
      box.third = "FBPost Record";
    } else if (g.h_PlayerCount >= 2) {
      box.second = "FBPost Image";
    }
    if (!box.second.empty()) box.callback = &gwStatus::OnMatchOverAnswer;
  }
  d.PushMessageBox(box);
}

void gwStatus::OnMatchOverAnswer(int answer, int userValue) {
  (void)userValue;
  if (answer == 1 || !g_Status) return;
  // "FBPost Image" (and Escape) posts a picture of the table with every panel
  // shown; "FBPost Record" posts the recording with that picture's thumbnail.
  DialogsLink& d = links::Dialogs();
  const int mode = g_Status->GetDisplayMode();
  g_Status->SetDisplayMode(1, false);
  d.RenderSceneOnly();
  const std::string shot = d.ScreenShot();
  g_Status->SetDisplayMode(mode, false);
  if (shot.empty()) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "gwStatus::OnMatchOverAnswer - no screenshot was written, nothing is posted");
    return;
  }
  DialogRequest post;
  post.kind = IFDialog::PostPicture;
  if (answer == 11) {
    const std::string record = d.RecordFileName();
    // "<screenshot without its extension>_thumb.jpg"
    const char* thumb = IFMakeThumbnailFile(shot.c_str(), nullptr);
    if (record.empty() || !thumb) {
      geLogPrintf(
          g_MessageLogger, 0, 0,
          "gwStatus::OnMatchOverAnswer - the recording or its thumbnail is missing, nothing is posted");
      return;
    }
    post.texts[0] = record;
    post.ints[0] = 1;
    post.texts[1] = thumb;
  } else {
    post.texts[0] = shot;
    post.ints[0] = 0;
  }
  d.OpenDialog(post);
}

void gwStatus::HideStatusBanner() {
  for (int32_t id : std::initializer_list<int32_t>{ID_BANNER, ID_DIVIDER, ID_BANNER_TEXT}) Show(id, false);
  UpdatePlayerPicture();
  SetDirty(2);
}
