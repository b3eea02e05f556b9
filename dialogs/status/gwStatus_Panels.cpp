// The player rows, the scores, the match (race and handicap) box, the player
// picture and the extra play notice.
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "dialogs/interface/DialogsLink.h"
#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/status/StatusInputs.h"
#include "dialogs/status/StatusRules.h"
#include "dialogs/status/StatusTexts.h"
#include "dialogs/status/gwStatus.h"
#include "engine/display/geFont.h"
#include "engine/log/geMessageLogger.h"
#include "match/game/Game.h"
#include "match/links/PlayersLink.h"

namespace {

// Turns the state of the running game into the two player rows, the score columns, the match box,
// the player picture and the play notice. GetShownPlayers decides who stands in which row;
// UpdatePlayerPanels and UpdateScores both ask it, so names and scores stay on matching rows.
// Names pass from DisplayName through FormatPanelName, which cuts them to the name field's width.
// PanelsShown(1) decides whether most of this is visible, and online play without a session is
// left out of the rows, scores and match box.
constexpr const char* kGrey =
    "\x02"
    "FFA0A0A0";
// Ends the coloured stretch that kGrey opens. The kGrey literal is split after \x02 because the
// hex digits that follow would otherwise be read as part of the escape.
constexpr const char* kReset = "\x03";

// Cuts text until it fits the width, the last character replaced by a dot.
std::string FitName(const geFont* font, std::string text, int width) {
  // Without a font or a usable width nothing can be measured, so the text is returned uncut.
  if (!font || width <= 0) return text;
  if (font->GetTextWidth(text.c_str()) <= width) return text;
  while (!text.empty()) {
    // The dot takes the place of the last character and is dropped again if the text is still too
    // wide: "Smith" is tried as "Smit.", then "Smi.". A single dot is accepted even if it does not
    // fit.
    text.back() = '.';
    if (font->GetTextWidth(text.c_str()) <= width || text.size() == 1) break;
    text.pop_back();
  }
  return text.empty() ? "." : text;
}

// Pads to three places so that figures line up on the right: 7 becomes two spaces and "7", while
// 1000 keeps all four digits.
std::string Padded(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%*d", 3, value);
  return buf;
}

}  // namespace

// Fills players with the player for each row and count with the rows in use, and returns the row
// of the shooter, which UpdatePlayerPanels highlights.
int gwStatus::GetShownPlayers(int players[2], int* count) {
  if (!g_Game) {
    players[0] = players[1] = 0;
    *count = 0;
    return 0;
  }
  Game& g = *g_Game;
  const int shooter = g.h_Shooter;
  const int inPlay = g.CountPlayersInPlay();
  if (inPlay < 2) {
    // Both entries are filled even for one row, so callers that index players[1] do not read an
    // unset value.
    players[0] = players[1] = shooter;
    *count = inPlay > 0 || g.h_PlayerCount > 0 ? 1 : 0;
    return 0;
  }
  *count = 2;
  // With more than two single players the rows cannot hold everyone: the shooter takes the first
  // row and the next in turn the second.
  if (inPlay > 2 && !g.h_TeamPlay) {
    players[0] = shooter;
    // The partner rotation is saved and put back around NextPlayer, so that drawing the panel
    // cannot alter whose turn comes next.
    const uint8_t saved[2] = {g.h_NextPartner[0], g.h_NextPartner[1]};
    players[1] = g.NextPlayer(shooter, false);
    g.h_NextPartner[0] = saved[0], g.h_NextPartner[1] = saved[1];
    return 0;
  }
  const int p = g.PrevPlayer(shooter);
  // The lower number takes the first row, so the rows stay put and only the highlight moves. With
  // players 0 and 1, shooter 0 gives rows 0, 1 and returns 0; shooter 1 gives the same rows and
  // returns 1.
  if (shooter < p) {
    players[0] = shooter;
    const uint8_t saved[2] = {g.h_NextPartner[0], g.h_NextPartner[1]};
    players[1] = g.NextPlayer(shooter, false);
    g.h_NextPartner[0] = saved[0], g.h_NextPartner[1] = saved[1];
    return 0;
  }
  players[0] = p;
  players[1] = shooter;
  return 1;
}

std::string gwStatus::DisplayName(int player) {
  if (!g_Game || player < 0 || player >= kMaxPlayers) return "";
  const char* slot = links::Players().Name(player);
  // An empty slot name falls back to the name in the quick-play settings.
  std::string name = slot && *slot ? slot : g_Game->h_QuickPlaySettings.names[player].name;
  const int kind = links::Players().Kind(player);
  // For these two kinds the name ends before the first '!', so "Ann!7" reads "Ann"; a name without
  // one is kept whole.
  if (kind == 0 || kind == 4) name = name.substr(0, name.find('!'));
  return name.substr(0, 31);
}

std::string gwStatus::FormatPanelName(int player, bool greyMarks, bool markAfterFirst) {
  if (!g_Game || player < 0 || player >= kMaxPlayers) return "";
  const Game& g = *g_Game;
  uiWnd* field = GetDlgItem(ID_NAME_1);
  const geFont* font = field ? field->GetFont() : nullptr;
  const int width = GetNameFieldWidth();
  const std::string name = DisplayName(player);
  if (!g.h_TeamPlay || g.h_PlayerCount < 4) return FitName(font, name, width);
  // Partners are neighbouring numbers, 0 with 1 and 2 with 3, so flipping the lowest bit finds the
  // other one. This agrees with the sides, which are the number shifted right by one.
  const int partner = player ^ 1;
  std::string second = DisplayName(partner);
  std::string first = name;
  const std::string joined = first + "/" + second;
  if (!font || font->GetTextWidth(joined.c_str()) > width) {
    // The first name may take three quarters of the field and the second gets what is left. In a
    // field of 200 the first is cut to 150 at most; if it and the slash then measure 120, the
    // partner has 80.
    first = FitName(font, first, (int)std::lround(0.75 * width));
    const int left = width - (font ? font->GetTextWidth((first + "/").c_str()) : 0);
    second = FitName(font, second, left);
  }
  if (!greyMarks) return first + "/" + second;
  // In the shooter's row only the partner is grey; in the other row the last return greys both
  // names.
  if (markAfterFirst) return first + "/" + kGrey + second + kReset;
  return std::string(kGrey) + first + "/" + second + kReset;
}

void gwStatus::UpdatePlayerPanels() {
  if (!g_Game || OnlineWithoutSession()) return;
  const Game& g = *g_Game;
  int players[2], count = 0;
  const int shooterRow = GetShownPlayers(players, &count);
  const bool bowl = g.h_GameType == GT_BOWLLIARDS;
  // Bowlliards uses its own pair of short frames, so the frame ids and both pictures must be
  // chosen together.
  const int32_t frames[2] = {bowl ? ID_SHORT_FRAME_1 : ID_LONG_FRAME_1,
                             bowl ? ID_SHORT_FRAME_2 : ID_LONG_FRAME_2};
  const char* hi = bowl ? "PlayerInfoShortHighlight_WindowHi.tga" : "PlayerInfoLongHighlight_WindowHi.tga";
  const char* lo = bowl ? "PlayerInfoShort_WindowHi.tga" : "PlayerInfoLong_WindowHi.tga";
  for (int r = 0; r < 2; ++r) SetPicture(frames[r], r == shooterRow ? hi : lo);
  UpdatePlayerPicture();
  const bool shown = PanelsShown(1);
  const int32_t names[2] = {ID_NAME_1, ID_NAME_2}, ratings[2] = {ID_RATING_1, ID_RATING_2};
  for (int r = 0; r < 2; ++r) {
    const bool rowShown = shown && r < count;
    Show(frames[r], rowShown);
    Show(names[r], rowShown);
    Show(ratings[r], rowShown);
    // An unused row is hidden above and its old texts are left as they are.
    if (r >= count) continue;
    const std::string name = FormatPanelName(players[r], true, r == shooterRow);
    if (uiWnd* w = GetDlgItem(names[r])) {
      char was[160] = {};
      w->GetWindowText(was, sizeof was);
      // Logged only when the field's text is about to change, so repeated refreshes do not fill
      // the log.
      if (name != was)
        geLogPrintf(g_MessageLogger, 0, 4, "gwStatus - player %d is shown as \"%s\"", players[r] + 1,
                    DisplayName(players[r]).c_str());
    }
    SetText(names[r], name.c_str());
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", links::StatusIn().SlotRating(players[r], g.h_GameType));
    SetText(ratings[r], buf);
  }
  SetDirty(2);
}

void gwStatus::UpdatePlayerPicture() {
  // A shown banner keeps the picture away. HideStatusBanner therefore hides the banner before it
  // calls this method.
  if (IsShown(ID_BANNER)) return;
  uiWnd* p = GetDlgItem(ID_PICTURE);
  if (!p) return;
  if (g_Game && !OnlineWithoutSession() && PanelsShown(1)) {
    bool transparent = false;
    // A slot without a picture falls through to the end, where the control is hidden.
    if (geTexture* t = links::StatusIn().SlotPicture(g_Game->h_Shooter, &transparent)) {
      p->SetBitmapTexture(t, false, 0);
      // A transparent picture loses the border, and an opaque one gets it back, because the
      // control is reused for each shooter.
      p->SetStyle(transparent ? (p->GetStyle() & ~UI_WS_BORDER) : (p->GetStyle() | UI_WS_BORDER));
      p->ShowWindow(5);
      SetDirty(2);
      return;
    }
  }
  p->ShowWindow(0);
  SetDirty(2);
}

void gwStatus::ClearPlayerPicture() {
  // Only the texture is dropped; the control's visibility stays as it was until
  // UpdatePlayerPicture runs again.
  if (uiWnd* p = GetDlgItem(ID_PICTURE)) p->SetBitmapTexture(nullptr, false, 0);
}

void gwStatus::ShowRatings(int row1, int rating1, int row2, int rating2) {
  const int rows[2] = {row1, row2}, values[2] = {rating1, rating2};
  for (int i = 0; i < 2; ++i) {
    // A rating of -1 leaves the text of that row unchanged. The second row is written only while
    // more than one player is in play.
    if (values[i] == -1) continue;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", values[i]);
    if (rows[i] == 0)
      SetText(ID_RATING_1, buf);
    else if (rows[i] == 1 && g_Game && g_Game->CountPlayersInPlay() > 1)
      SetText(ID_RATING_2, buf);
  }
  SetDirty(2);
}

void gwStatus::UpdateScores() {
  // Every cell is emptied first, so the early return and the cases that skip a row leave blanks
  // instead of old scores.
  for (const auto& row : kScoreIds)
    for (int32_t id : row) SetText(id, "");
  if (!g_Game || !PanelsShown(1) || OnlineWithoutSession()) return;
  const Game& g = *g_Game;
  int players[2], count = 0;
  GetShownPlayers(players, &count);
  // Scores are kept by side: in team play players 2 and 3 both read side 1, otherwise the player's
  // number is the side.
  auto side = [&](int p) { return g.h_TeamPlay ? (p >> 1) & 1 : p; };
  const int type = g.h_GameType;
  const bool handicap4 = g.h_Handicap.kind == 4;
  for (int r = 0; r < 2; ++r) {
    const int s = side(players[r]);
    if (s < 0 || s >= kMaxPlayers) continue;
    const bool rowShown = r < count;
    switch (type) {
      case 1:
      case 11:
      case 15:
      case 16:
      case 17:
      case 22:
      case 23:
      case 24:
      case 25:
        if (!rowShown) break;
        SetText(kScoreIds[r][0], Padded(g.h_Score[s]).c_str());
        SetText(kScoreIds[r][1], Padded(g.h_GamesWon[s]).c_str());
        // Each side's run or break: the one at the table counts up, the
        // other's last one stands until that side comes back to the table.
        SetText(kScoreIds[r][2], Padded(static_cast<int16_t>(g.h_PendingSpots[s])).c_str());
        break;
      case 3:
      case 9:
      case 14:
      case 7:
      case 8:
      case 10:
      case 12:
        // Under handicap kind 4 these four types fill the second row even when only one row is in
        // use.
        if (!rowShown && !(handicap4 && (type == 7 || type == 8 || type == 10 || type == 12))) break;
        SetText(kScoreIds[r][0], Padded(g.h_Score[s]).c_str());
        SetText(kScoreIds[r][1], Padded(g.h_GamesWon[s]).c_str());
        break;
      case 13:
        break;
      case 30:
        // Rows of sides 1 and 2 in three columns: points of each side and games won.
        if (r == 0) {
          SetText(kScoreIds[0][0], Padded(g.h_Score[0]).c_str());
          SetText(kScoreIds[0][1], Padded(g.h_Score[1]).c_str());
          SetText(kScoreIds[0][2], (Padded(g.h_GamesWon[0]) + Padded(g.h_GamesWon[1])).c_str());
        }
        break;
      default:
        // These games show only games won, and handicap kind 1 also fills a second row that is not
        // in use.
        if (!rowShown && !(r == 1 && g.h_Handicap.kind == 1)) break;
        SetText(kScoreIds[r][0], Padded(g.h_GamesWon[s]).c_str());
        break;
    }
  }
  SetDirty(2);
}

void gwStatus::UpdateMatchPanel() {
  if (!g_Game || OnlineWithoutSession()) return;
  const Game& g = *g_Game;
  for (int32_t id : std::initializer_list<int32_t>{ID_HEAD_COL1, ID_HEAD_COL2, ID_HEAD_COL3, ID_HEAD_TYPE})
    SetText(id, "");
  const bool shown = PanelsShown(1);
  for (int32_t id : std::initializer_list<int32_t>{
           ID_GAME_TITLE, ID_HEAD_RATING, ID_HEAD_PLAYER, ID_HEAD_TYPE, ID_RACE_TEXT, ID_HEAD_MATCH,
           ID_MATCH_FRAME_1, ID_VERTICAL_DIVIDER, ID_HEAD_COL1, ID_HEAD_COL2, ID_HEAD_COL3})
    Show(id, shown);
  const status::Headers h = status::HeadersFor(g.h_GameType, g.h_RuleOptions.variant);
  SetText(ID_HEAD_TYPE, h.type);
  SetText(ID_HEAD_COL1, h.col[0]);
  SetText(ID_HEAD_COL2, h.col[1]);
  SetText(ID_HEAD_COL3, h.col[2]);
  // A money game says what it is played for.
  int stake = 0, wallet = 0;
  // The title goes to the first source that applies: money career, tournament round, Pro Tour,
  // then the bare game name. A career that reports no money falls through to the next.
  if (links::Dialogs().MoneyCareerRunning() && links::Dialogs().MoneyCareerMoney(&stake, &wallet)) {
    const std::string name = status::ShortGameName(g.h_GameType);
    const std::string title = g.h_GameType == GT_BOWLLIARDS
                                  ? name + " " + status::MoneyText(stake)
                                  : name + " " + IFText("for") + " " + status::MoneyText(stake);
    SetText(ID_GAME_TITLE, title.c_str());
  } else if (const std::string round = links::Dialogs().TourneyRoundName(); !round.empty()) {
    // A career tournament's match says which round it is.
    char title[128];
    // A long round name is cut to fit the buffer, at most 127 characters in all.
    std::snprintf(title, sizeof title, "%s - %s", status::ShortGameName(g.h_GameType), round.c_str());
    SetText(ID_GAME_TITLE, title);
  } else if (links::Dialogs().ProTourRunning()) {
    // A Pro Tour match names its round.
    const std::string round = links::Dialogs().ProTourRoundName();
    std::string title = status::ShortGameName(g.h_GameType);
    // Without a round name the dash is left out as well.
    if (!round.empty()) title += " - " + round;
    SetText(ID_GAME_TITLE, title.c_str());
  } else {
    SetText(ID_GAME_TITLE, status::ShortGameName(g.h_GameType));
  }
  SetText(ID_RACE_TEXT, status::RaceText(g.h_GameType, g.h_MatchGoal, g.h_GameGoal).c_str());
  // The handicap box needs both visible panels and a handicap; its text is written either way.
  const bool handicap = shown && g.h_Handicap.kind != 0;
  const int value = g.h_Handicap.kind == 3 ? g.h_Handicap.valueA : g.h_Handicap.valueA;
  SetText(ID_HANDICAP_TEXT, status::HandicapText(g.h_Handicap.kind, g.h_TeamPlay != 0, g.h_Handicap.player,
                                                 value, g.h_Handicap.valueB)
                                .c_str());
  for (int32_t id : std::initializer_list<int32_t>{ID_HANDICAP_TEXT, ID_HANDICAP_LABEL, ID_MATCH_FRAME_2})
    Show(id, handicap);
  SetDirty(2);
}

void gwStatus::UpdatePlayNotice() {
  if (!g_Game) return;
  // Only the text changes here; whether the notice is visible is not touched.
  SetText(ID_PLAY_NOTICE, status::PlayNoticeText(g_Game->h_GameType, g_Game->h_Flags));
  SetDirty(2);
}
