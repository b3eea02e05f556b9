/*
 * Runs a Pro Tour career from set-up or restore through seasons, events, rounds and matches, and
 * saves it into the player's profile. The season's m_state steers it: -1 and 0 stand between
 * seasons, 1 at the schedule, 2 at an event's bracket, 3 in a match and 4 at a tour qualifier's
 * bracket. SetProTourUIToState turns that state into a screen, and closing a bracket starts the
 * next round or moves on. A finished match is booked, its round completed and the state set back
 * to a bracket. Rules on who meets whom lie with the season's tours, events and matches.
 */
#include "careers/protour/ProTour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "careers/protour/ProTourScreensLink.h"
#include "careers/protour/ProTourServices.h"
#include "careers/protour/RHEvent.h"
#include "careers/protour/RHMatch.h"
#include "careers/protour/RHOpponent.h"
#include "careers/protour/RHTour.h"
#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/log/geMessageLogger.h"
#include "match/cues/CueManager.h"
#include "match/record/MatchState.h"
#include "opponent/OpponentProfile.h"
#include "opponent/search/Opponent.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayerInfo.h"
#include "profiles/profile/PlayerProfile.h"

// Static callbacks, such as those run when a message box closes, reach the controller through this
// pointer and must allow for null. The destructor clears it only if it still points at the object
// being destroyed.
ProTour* g_ProTour = nullptr;

namespace {

// Ten megabytes, the most a stored career may occupy when it is read back.
constexpr int kBlobBuffer = 0xA00000;
// Index of the runout counter in a stat block's value array.
constexpr int kRunoutCounter = 16;
constexpr int kCareerGames = 7;
// The position is the career's own game number, the value the program's game code. Career game 6
// is code 1, for example, so tests against 6 on one side and 1 on the other mean the same game.
// Stored careers hold these codes, and CareerDataIsSound refuses a code that is not in this list.
const int kGameCodes[kCareerGames] = {2, 4, 15, 21, 28, 27, 1};
const char* const kReadFailedTitle = "File Read Failed";
const char* const kReadFailedText =
    "There may be a problem with the install, it could be corrupt, try re-installing Rackhall.";
const char* const kFallbackName = "Unknown Player";

// Achievement kinds the controller names.
enum : int {
  // These numbers are passed to ProTourAchievements as they stand, so they must match its kinds.
  // The season-end check also uses 47 to 51 without names.
  kSafetyShot = 5,
  kJumpShot = 7,
  kKickSafe = 9,
  kNumeroUno = 46,
  kConsecutiveOne = 52,
  kMovingOnUp = 65,
  kTheSaver = 66,
};

ProTourServices& Svc() { return links::ProTourSvc(); }

}  // namespace

// ---- life cycle

ProTour::ProTour()
    : season(std::make_unique<RHSeason>()), achievementsSnapshot(std::make_unique<ProTourAchievements>()) {
  // State -1 means that no season has been set up. The callback belongs to the season's
  // achievements, so it must be set again whenever the season object is replaced.
  careerData = ProTourCareerData();
  season->m_state = -1;
  season->m_achievements.SetCallback(&ProTour::OnAchievementUnlocked);
}

// The order matters. Saving comes first, while the player record and a running table can still be
// read. Then the season's players leave the opponent search, which returns to its default set, and
// the money is totalled while the season still exists.
ProTour::~ProTour() {
  Save(false);
  Svc().LeaveCareer();
  playerRecord = nullptr;
  if (g_Opponent) g_Opponent->SetOpponentDefaultDB();
  UploadTourMoney();
  if (g_ProTour == this) g_ProTour = nullptr;
}

// Replaces the whole season, which ends the life of its tours, events and matches; pointers to
// them taken earlier must not be used afterwards. The snapshot is refreshed as well, so
// achievements of the dropped season do not affect what counts as newly earned.
void ProTour::ResetSeason() {
  season = std::make_unique<RHSeason>();
  season->m_state = -1;
  season->m_achievements.SetCallback(&ProTour::OnAchievementUnlocked);
  achievementsSnapshot->Assign(season->m_achievements);
}

void ProTour::SetCareerData(const ProTourCareerData& data) { careerData = data; }

bool ProTour::CareerDataIsSound(const ProTourCareerData& d) {
  // Game 0: none stored, the player record's is taken.
  const bool game = d.gameCode == 0 || std::find(std::begin(kGameCodes), std::end(kGameCodes), d.gameCode) !=
                                           std::end(kGameCodes);
  // Upper bounds that match what the set-up stores: difficulty is clamped to 0 to 4, and
  // RatingClass yields 0 to 5. A record with game code 3 is refused, since no career game has it.
  if (game && d.difficulty <= 4 && d.ratingClass <= 5) return true;
  geLogPrintf(
      g_MessageLogger, 0, 0,
      "ProTour::CareerDataIsSound - Whut Whoa - career record refused (game %d, difficulty %d, class %d)",
      d.gameCode, d.difficulty, d.ratingClass);
  return false;
}

// Either continues the career stored in the profile or builds a new one, in which a whole season
// is played without the human to produce rankings. False means that neither worked and the season
// is empty again. With showUI false the career is ready but no screen is opened.
bool ProTour::InitializeCareer(int id, int chosenTour, bool showUI) {
  playerId = id;
  playerRecord = UI_GetPlayerRecord(id);
  PlayerProfile* profile = g_PlayerProfile;
  if (profile && profile->IsCareerStarted()) {
    // The saved career goes into an empty season, never beside one already read.
    if (season->NumTours() > 0 || season->m_numOpponents > 0) ResetSeason();
    profile->RestoreCareerData();
    // Held on the heap, since an array of this size would not fit on an ordinary stack.
    std::vector<char> buffer(static_cast<size_t>(kBlobBuffer));
    int size = 0;
    const bool got = profile->GetBlobData(1, buffer.data(), kBlobBuffer, &size);
    // The tests run from cheap to costly and stop at the first failure: LoadCareer sees the data
    // only if the career record is sound and the blob was fetched.
    if (!CareerDataIsSound(careerData) || !got || !season->LoadCareer(buffer.data(), size)) {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "ProTour::InitializeCareer - Whut Whoa - the saved career cannot be read");
      // Drops whatever LoadCareer had read before it failed, so that no half-filled season stays
      // in use.
      ResetSeason();
      // The profile keeps the career it has: nothing is saved over it from here.
      saveBlocked = true;
      // The career file's own damage, not the install's: re-installing would not mend it.
      const std::string text = "The Pro Tour career saved in the profile \"" + profile->GetProfileName() +
                               "\" is damaged and cannot be continued. The profile file is kept as it is.";
      ShowBox("Damaged Career", text.c_str());
      return false;
    }
    season->m_achievements.SetCallback(&ProTour::OnAchievementUnlocked);
  } else {
    // The wait box opened here is ended by StepWait(true), which both exits of this branch call;
    // the calls with false in between only advance it.
    Svc().BeginWait("Pro Tour", "Please wait, setting up tour\n\n");
    careerData = ProTourCareerData();
    if (playerRecord) {
      careerData.gameCode = playerRecord->gameCode;
      // Clamped before the cast to eight bits, since a difficulty of -1 would otherwise turn into
      // 255. The player record is preferred to the profile, which is asked only when there is no
      // record.
      careerData.difficulty = static_cast<uint8_t>(std::clamp<int>(playerRecord->difficulty, 0, 4));
      const UIStatBlock* b = playerRecord->Block(playerRecord->gameCode);
      // Without a stat block for the game the rating counts as 0, which gives the lowest class.
      careerData.ratingClass = static_cast<uint8_t>(RatingClass(b ? b->v[STAT_RATING] : 0));
    } else if (profile) {
      careerData.gameCode = profile->GetGameCode();
      careerData.difficulty = static_cast<uint8_t>(std::clamp(profile->GetDifficulty(), 0, 4));
    }
    season->m_careerGame = Rh2ProGame(careerData.gameCode);
    const char* nick = profile ? profile->GetNickname() : "Player";
    // The human enters the table before the players file is read, so the computer players get the
    // indices after this one.
    season->AddHumanPlayer(nick, nick, nick);
    if (!season->LoadSeason()) {
      geLogPrintf(g_MessageLogger, 0, 0, "ProTour::InitializeCareer  - Whut Whoa - LoadSeason failed for %s",
                  nick);
      // A retry starts from a fresh season, not from a second human and doubled tours.
      ResetSeason();
      Svc().StepWait(true);
      return false;
    }
    // The tours must exist before the players are read, because each player is added to a tour
    // while reading. Linking is repeated once the table is filled, and only then does the season
    // begin.
    season->SetupFixtures();
    season->LoadOpponents();
    season->RelinkOpponents();
    season->BeginSeason();
    Svc().StepWait(false);
    // Plays the fixtures from 0 to 52 in four slices, 0 to 13, 13 to 26, 26 to 39 and 39 to 52, so
    // that the wait box can advance between them.
    for (int q = 0; q < 4; ++q) {
      season->PlayFixtures(13 * q, 13 * q + 13);
      Svc().StepWait(false);
    }
    // The rankings are awarded before NewSeason, which relegates and promotes on the tours as its
    // first step when it is setting up.
    for (int t = 0; t < season->NumTours(); ++t) season->GetTour(t)->AwardSeasonRanking();
    Svc().StepWait(false);
    season->SetAchievementTargets();
    // With the second argument true NewSeason opens no screen; that is left to the end of this
    // method, where showUI decides.
    NewSeason(chosenTour, true);
    if (profile) profile->SetCareerStarted();
    Svc().StepWait(true);
  }
  // Taken on both paths, so achievements already held when the career opens do not count as newly
  // earned later.
  SnapshotAchievements();
  LoadOpponentsIntoRoster();
  if (showUI) SetProTourUIToState();
  return true;
}

// Hands the season's players to the opponent search as profiles. The human is left out and the
// order is kept, so a player after the human sits one place lower than in the season's table.
// startProTourMatch relies on exactly this shift.
void ProTour::LoadOpponentsIntoRoster() {
  std::vector<OpponentProfile> profiles;
  for (int i = 0; i < season->m_numOpponents; ++i) {
    const RHOpponent& o = season->m_opponents[static_cast<size_t>(i)];
    if (i == season->m_playerID) continue;
    OpponentProfile p;
    p.name = o.name;
    p.realname = o.realname;
    p.nickname = o.nickname;
    p.desc = o.desc;
    p.ideas = static_cast<uint32_t>(o.ideas);
    p.aim_min = o.aim_min, p.aim_max = o.aim_max, p.english_min = o.english_min,
    p.english_max = o.english_max;
    p.draw_min = o.draw_min, p.draw_max = o.draw_max, p.follow_min = o.follow_min,
    p.follow_max = o.follow_max;
    p.butt_angle_min = o.butt_angle_min, p.butt_angle_max = o.butt_angle_max;
    p.velocity_percent = o.velocity_percent;
    p.jack_up = o.jack_up, p.short_ = o.short_, p.medium = o.medium, p.long_ = o.long_, p.english = o.english;
    p.draw = o.draw, p.follow = o.follow, p.reverse_english = o.reverse_english,
    p.high_velocity = o.high_velocity;
    p.combo = o.combo, p.bank = o.bank, p.kick = o.kick, p.masse = o.masse, p.jump = o.jump,
    p.carom = o.carom;
    p.billiard = o.billiard;
    p.cluster_break = o.cluster_break, p.path_down_line = o.path_down_line, p.path_length = o.path_length;
    p.rail_hits = o.rail_hits, p.object_angle = o.object_angle;
    p.state = o.state, p.choke = o.choke, p.distraction = o.distraction, p.safety = o.safety;
    p.crunch_cash = o.crunch_cash;
    // Cues are drawn at random by type instead of being taken from the player's record. A missing
    // manager, a negative index or a null name all give an empty cue name.
    auto cue = [](CueType type) -> const char* {
      if (!g_CueManager) return "";
      const int i = g_CueManager->GetRandomCue(type);
      const char* name = i >= 0 ? g_CueManager->GetCueName(i) : nullptr;
      return name ? name : "";
    };
    p.play = cue(CUE_TYPE_PLAY);
    p.break_ = cue(CUE_TYPE_BREAK);
    p.jump_cue = cue(CUE_TYPE_JUMP);
    p.shaft = "";
    profiles.push_back(std::move(p));
  }
  if (g_Opponent) g_Opponent->SetOpponentDB(static_cast<int32_t>(profiles.size()), profiles.data());
}

// ---- queries

int ProTour::GetDifficulty() const {
  // The player record is asked each time, so a difficulty changed during the career takes effect;
  // the stored value serves only when there is no record.
  const UIPlayerInfo* r = UI_GetPlayerRecord(playerId);
  return r ? r->difficulty : careerData.difficulty;
}

// Each bound belongs to the class above it: 1249 is class 0, 1250 is class 1, and 2250 or more is
// class 5.
int ProTour::RatingClass(int rating) {
  const int bounds[5] = {1250, 1500, 1750, 2000, 2250};
  for (int i = 0; i < 5; ++i)
    if (rating < bounds[i]) return i;
  return 5;
}

// Looks the code up in kGameCodes and returns its position, so code 28 gives 4. An unknown code is
// logged and becomes career game 0.
int ProTour::Rh2ProGame(int gameCode) {
  for (int i = 0; i < kCareerGames; ++i)
    if (kGameCodes[i] == gameCode) return i;
  geLogPrintf(g_MessageLogger, 0, 0, "ProTour::Rh2ProGame - Whut Whoa - game not found = %d", gameCode);
  return 0;
}

// The reverse of Rh2ProGame. An index outside the table gives 0, which is no entry of the table
// and which CareerDataIsSound reads as "none stored".
int ProTour::Pro2RHGame(int careerGame) {
  if (careerGame >= 0 && careerGame < kCareerGames) return kGameCodes[careerGame];
  geLogPrintf(g_MessageLogger, 0, 0, "ProTour::Pro2RHGame - Whut Whoa - game not found = %d", careerGame);
  return 0;
}

// A tour outside 0 to 3, such as -1 for a player without a tour, gets the name of the lowest tour.
const char* ProTour::TourName(int tour) {
  static const char* const names[4] = {"Local Tour", "Regional Tour", "National Tour", "World Tour"};
  return IFText(tour >= 0 && tour < 4 ? names[tour] : names[0]);
}

// Takes the first usable name in the order nickname, name, real name, passing over empty ones and
// the text "unknown". The result may point into the season's table, so it must not be kept beyond
// a change to that record or a season reset.
const char* ProTour::ResolvePlayerName(int id) const {
  if (id >= 0 && id < season->m_numOpponents) {
    const RHOpponent& o = season->m_opponents[static_cast<size_t>(id)];
    for (const std::string* s : {&o.nickname, &o.name, &o.realname})
      if (!s->empty() && *s != "unknown") return s->c_str();
  }
  geLogPrintf(g_MessageLogger, 0, 0, "ProTour::ResolvePlayerName - Whut Whoa -player not found, id = %d", id);
  return kFallbackName;
}

// A name that is already in the user database is left alone, so the ratings of an opponent met
// before are not reset. A new one gets the same starting rating in each of its stat blocks.
void ProTour::AddOpponentToDatabase(const char* name, int id) {
  if (UI_FindPlayer(name) >= 0) return;
  geLogPrintf(g_MessageLogger, 0, 2, "ProTour::startProTourMatch - adding player %s to user DB", name);
  const int added = UI_AddPlayer(name, 1);
  UIPlayerInfo* r = added >= 0 ? UI_GetPlayerRecord(added) : nullptr;
  if (!r) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "ProTour::startProTourMatch - Whut Whoa - player add did not work for %s", name);
    return;
  }
  const int skill =
      id >= 0 && id < season->m_numOpponents ? season->m_opponents[static_cast<size_t>(id)].skill_level : 0;
  // Skill 0 to 100 is spread over ratings 1000 to 2250, and the added half rounds because the cast
  // cuts off decimals. Skill 60 gives 1750 and skill 40 gives 1500. An id outside the table counts
  // as skill 0.
  const int rating = 1000 + static_cast<int>(skill / 100.0 * 1250 + 0.5);
  for (UIStatBlock& b : r->stats) b.v[STAT_RATING] = rating;
}

void ProTour::Resign(bool computerResigned) {
  geLogPrintf(g_MessageLogger, 0, 0, "ProTour::Resign, co resigned = %s",
              computerResigned ? "true" : "false");
}

// Adds up the human's winnings on the player's tour through the current event and reports them if
// there are any. The sum is worked out afresh on each call, so repeated calls do not add the same
// money twice.
int ProTour::UploadTourMoney() {
  RHTour* tour = season->m_playerTour >= 0 ? season->GetTour(season->m_playerTour) : nullptr;
  if (!tour) return 0;
  int sum = 0;
  const int last = tour->GetCurrentEventIndex();
  for (int i = 0; i <= last && i < tour->EventCount(); ++i)
    if (RHEventResult* r = tour->GetEvent(i)->FindResult(season->m_playerID))
      sum = TallySum(int64_t{sum} + r->cash);
  if (sum > 0) Svc().UploadProTourScore(GetDifficulty(), sum, careerData.gameCode);
  return sum;
}

// Reads the counter from the human's record for the career game, or 0 without one. Callers compare
// two readings, so its change matters and not its size.
int ProTour::RunoutCounter() const {
  const UIPlayerInfo* r = UI_GetPlayerRecord(playerId);
  const UIStatBlock* b = r ? r->Block(CareerGameCode()) : nullptr;
  return b ? b->v[kRunoutCounter] : 0;
}

// ---- saving

void ProTour::Save(bool backup) { SaveCareer(backup); }

// Stores up to three things in the profile: the table state if a game is running, the career
// record, and the season as a blob. A failed blob does not end the save, as the rest of the
// profile is still written, but the result is then false.
bool ProTour::SaveCareer(bool backup) {
  PlayerProfile* profile = g_PlayerProfile;
  if (!profile || !profile->HasData()) {
    geLogPrintf(g_MessageLogger, 0, 0, "ProTour::SaveCareer - Whut Whoa - no profile to save into");
    return false;
  }
  // Set when the stored career could not be read. It also holds back the save made by the
  // destructor, so the data in the profile stays as it was found.
  if (saveBlocked) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "ProTour::SaveCareer - not saving over a career that could not be read");
    return false;
  }
  bool ok = true;
  // Without a running game the stored table state is not touched.
  if (Svc().GameIdle()) {
    geLogPrintf(g_MessageLogger, 0, 3,
                "ProTour::SaveCareer - not saving game data, not in match, pro tour state = %d",
                season->m_state);
  } else {
    geLogPrintf(g_MessageLogger, 0, 3,
                "ProTour::SaveCareer - saving game data, in match, pro tour state = %d", season->m_state);
    std::vector<uint8_t> state(4096, 0);
    // A shot in flight writes nothing: the stored state of the last quiet table stays.
    if (Svc().SaveGameState(state.data(), static_cast<int>(state.size())))
      profile->SetGameData(1, state.data());
  }
  profile->SetCareerData(1, &careerData, static_cast<int>(sizeof careerData));
  std::vector<uint8_t> blob;
  const int size = season->WriteCareer(&blob);
  // A negative size means that the season could not be written; SetBlobData is then not called and
  // the earlier blob stays.
  if (size < 0 || !profile->SetBlobData(1, blob.data(), size)) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "ProTour::SaveCareer - Whut Whoa - the profile kept its previous career");
    ok = false;
  }
  // Copies the player's current figures into the profile before the file is written, so that both
  // are saved together.
  profile->CopyFromPlayerRecord(CareerGameCode());
  if (!profile->Save()) {
    geLogPrintf(g_MessageLogger, 0, 0, "ProTour::SaveCareer - Whut Whoa - the profile file was not written");
    ok = false;
  }
  if (backup) profile->Backup();
  return ok;
}

// ---- screens

void ProTour::ShowBox(const char* title, const char* text, void (*onClose)(int, int), int user) {
  // Only the title is translated here. The text is passed on as it is, because a formatted text
  // can no longer be looked up; callers translate the format string before filling it in.
  Svc().ShowBox(IFText(title), text, onClose, user);
}

void ProTour::ShowBetweenSeasons(int tour) { links::ProScreens().ShowBetweenSeasons(tour); }
void ProTour::ShowSchedule(bool seasonOver) { links::ProScreens().ShowSchedule(seasonOver); }
void ProTour::ShowCareerStats() { links::ProScreens().ShowCareerStats(); }
void ProTour::ShowAchievements() { links::ProScreens().ShowAchievements(season->m_careerGame); }
void ProTour::ShowRankings() { links::ProScreens().ShowRankings(); }
void ProTour::ShowFixtures(int id) { links::ProScreens().ShowFixtures(id); }

// An id of -1 asks for the opponent in the current match, whichever side of the match the human is
// on. Without a current match the -1 is passed on.
void ProTour::ShowPlayerProfile(int id) {
  if (id == -1 && season->m_currentMatch) {
    const RHMatch* m = season->m_currentMatch;
    id = m->m_player1 == season->m_playerID ? m->m_player2 : m->m_player1;
  }
  links::ProScreens().ShowPlayerProfile(id);
}

namespace {
// An event is drawn once its field has been entered: a result entry names a
// player. Every event has its match slots from set-up, so they do not tell.
bool IsDrawn(const RHEvent& e) {
  return std::any_of(e.m_results.begin(), e.m_results.end(),
                     [](const RHEventResult& r) { return r.id >= 0; });
}
}  // namespace

// Index -1 means the season's current event, other values an event of the current tour. The open
// dialogs are closed only after all checks have passed, so a refusal leaves the screen as it was
// and the caller can show something else.
bool ProTour::ShowBrackets(int eventIndex) {
  RHTour* tour = season->m_currentTour;
  // A finished season keeps its events viewable: only the tour must have some.
  if (!tour || tour->EventCount() < 1) return false;
  RHEvent* e = eventIndex == -1 ? season->m_currentEvent : tour->GetEvent(eventIndex);
  if (!e || !IsDrawn(*e)) return false;
  Svc().PopAllDialogs();
  links::ProScreens().ShowBrackets(e);
  return true;
}

// ---- state machine

void ProTour::SetProTourUIToState() {
  // Opens the screen that belongs to the current state and, in most states, saves. Callers set
  // m_state first. State 3 is the exception among the screens: it brings back the stored table
  // instead of opening a dialog.
  RHSeason& s = *season;
  geLogPrintf(g_MessageLogger, 0, 2, "ProTour::SetProTourUIToState - state = %d", s.m_state);
  switch (s.m_state) {
    case -1:
      ShowBetweenSeasons(0);
      break;
    case 0:
      ShowBetweenSeasons(s.m_playerTour);
      Save(false);
      break;
    case 1:
      ShowSchedule(s.m_currentEvent == nullptr);
      Save(false);
      break;
    case 2:
    case 4:
      if (!ShowBrackets(-1)) {
        // A bracket state whose event has no field yet shows no bracket: the
        // schedule instead, whose Play Next Event draws it.
        geLogPrintf(g_MessageLogger, 0, 0,
                    "ProTour::SetProTourUIToState - Whut Whoa - the current event has not been drawn");
        s.m_state = 1;
        ShowSchedule(s.m_currentEvent == nullptr);
      }
      Save(false);
      break;
    case 3: {
      RHMatch* m = s.m_currentMatch;
      if (m && m->m_over && !m->m_settled) {
        // Saved as the match ended, before its round was booked: book it now.
        geLogPrintf(g_MessageLogger, 0, 0, "ProTour::SetProTourUIToState - the finished match is booked");
        // Completing the round may leave another state behind, so the bracket state is set after
        // it. The call below then enters the bracket case, which cannot lead back here.
        completeCurrentRound();
        s.m_state = s.m_currentEvent && s.m_currentEvent->m_type != 0 ? 2 : 4;
        Save(false);
        SetProTourUIToState();
        break;
      }
      if (!m || m->m_over)
        geLogPrintf(
            g_MessageLogger, 0, 0,
            "ProTour::SetProTourUIToState - Whut Whoa - match is finished but we have in match state!");
      Svc().SetFrameMode(3);
      Svc().PopAllDialogs();
      const uint8_t* data = g_PlayerProfile ? g_PlayerProfile->GetGameData(1) : nullptr;
      if (!data) {
        geLogPrintf(g_MessageLogger, 0, 0, "ProTour::SetProTourUIToState - Whut Whoa - no game data");
        break;
      }
      if (!Svc().LoadGameData(data)) {
        ShowBox(kReadFailedTitle, kReadFailedText);
        break;
      }
      // These three are not part of the saved career and are worked out again: the human's side of
      // the match, the counter to compare with after the next game, and the time at which the
      // other matches next move on.
      humanIsPlayer2 = m && m->m_player1 != s.m_playerID;
      runoutCount = RunoutCounter();
      nextUpdateTime = Svc().GameSeconds() + 120;
      Save(false);
      break;
    }
    default:
      break;
  }
}

// ---- season flow

void ProTour::BracketTakenDown() {
  // Decides what follows when a bracket closes. In states -1, 0 and 1 it just opens the matching
  // screen, which the code below uses by setting the state to 1 and calling this method again. In
  // a bracket state it starts the next round, or moves on once the event is complete.
  RHSeason& s = *season;
  switch (s.m_state) {
    case -1:
      ShowBetweenSeasons(0);
      return;
    case 0:
      ShowBetweenSeasons(s.m_playerTour);
      return;
    case 1:
      ShowSchedule(s.m_currentEvent == nullptr);
      return;
    case 2:
    case 4:
      break;
    default:
      return;
  }
  // Kept because m_currentEvent is soon replaced by the next event, while the messages below still
  // need to know how this one ended.
  RHEvent* finished = s.m_currentEvent;
  if (finished && !finished->m_complete) {
    beginRound();
    return;
  }
  if (s.m_state == 2) {
    s.m_currentEvent = s.NextPlayerEvent();
    if (s.m_currentTour && s.m_currentTour->IsSeasonOver()) {
      s.m_state = 1;
      BracketTakenDown();
      // The ranking award can unlock achievements. Their flash is held back here because
      // CheckSeasonEndAchievements presents one of them in the season-end message instead.
      flashSuppressed = true;
      s.m_currentTour->AwardSeasonRanking();
      flashSuppressed = false;
      CheckSeasonEndAchievements();
      Save(false);
      return;
    }
    // The schedule is opened first, so that the qualification message comes up after it.
    // m_currentEvent is already the event qualified for, which is why its name goes into the text.
    s.m_state = 1;
    BracketTakenDown();
    Save(false);
    if (finished && finished->m_type == kEventQualifier && s.m_currentEvent) {
      char text[256];
      if (finished->IsPlayerQualified()) {
        std::snprintf(text, sizeof text, IFText("Congratulations!\nYou have qualified for the %s."),
                      s.m_currentEvent->m_name.c_str());
        ShowBox("Qualified", text);
      } else {
        std::snprintf(
            text, sizeof text,
            IFText("You have failed to qualify for the %s and will not be able to play in that event."),
            s.m_currentEvent->m_name.c_str());
        ShowBox("Qualify Failure", text);
      }
    }
    return;
  }
  // A finished tour qualifier.
  s.moveQualifiersForTour(s.m_chosenTour);
  RHTour* chosen = s.m_chosenTour >= 0 ? s.GetTour(s.m_chosenTour) : nullptr;
  const bool qualified = chosen && chosen->IsQualifiedIn(s.m_playerID);
  geLogPrintf(g_MessageLogger, 0, 0, "ProTour::BracketTakenDown, player qualified = %s",
              qualified ? "true" : "false");
  if (qualified) {
    // A qualified player moves to the chosen tour. One who failed stays where he is, or joins tour
    // 0 if he had none.
    s.m_playerTour = s.m_chosenTour;
  } else if (s.m_playerTour == -1 && s.NumTours() > 0) {
    s.GetTour(0)->AddOpponent(s.m_playerID);
    s.m_playerTour = 0;
  }
  const int top = s.m_currentTour ? s.m_currentTour->id : 0;
  // Tours above the chosen one were dealt with in NewSeason before the human's qualifier; the
  // lower ones follow now, still from high to low. With tour 2 chosen, NewSeason handled 3 and
  // this loop handles 1 and 0.
  for (int t = top - 1; t >= 0; --t) {
    s.PlayTourQualifier(t);
    s.moveQualifiersForTour(t);
  }
  s.m_currentTour = s.GetTour(s.m_playerTour);
  // The match of the qualifier is let go before BeginSeason, as the events of the new season have
  // nothing to do with it.
  s.m_currentMatch = nullptr;
  s.BeginSeason();
  s.m_currentEvent = s.NextPlayerEvent();
  s.m_state = 1;
  // Saved once the new season is complete and before the screens open, so a career closed at the
  // schedule resumes there.
  Save(false);
  BracketTakenDown();
  ShowQualifyResult(qualified);
}

void ProTour::ShowQualifyResult(bool qualified) {
  char text[256];
  if (qualified) {
    std::snprintf(text, sizeof text, IFText("Congratulations!\nYou have qualified for the %s."),
                  TourName(season->m_chosenTour));
    ShowBox("Qualified", text);
  } else {
    std::snprintf(text, sizeof text,
                  IFText("You have failed to qualify for the %s and will remain on the %s."),
                  TourName(season->m_chosenTour), TourName(season->m_playerTour));
    ShowBox("Qualify Failure", text);
  }
}

// Starts a season on the chosen tour. True means that the player stays on his own tour and the
// season is ready; false means that he chose another one and must first play its qualifier, after
// which BracketTakenDown finishes the work.
bool ProTour::NewSeason(int chosenTour, bool settingUp) {
  RHSeason& s = *season;
  // The brackets are built anew from here: no match of the last season stays current.
  s.m_currentMatch = nullptr;
  // Only for a new career. Between seasons NextSeason has already relegated and promoted, and
  // doing it again would move players twice.
  if (settingUp)
    for (int t = s.NumTours() - 1; t >= 0; --t) s.relegateAndPromoteForTour(t);
  bool own = false;
  // A player without a tour who chooses tour 0 is treated as staying, since that tour is entered
  // without a qualifier.
  if (chosenTour == s.m_playerTour || (s.m_playerTour == -1 && chosenTour == 0)) {
    geLogPrintf(g_MessageLogger, 0, 0, "ProTour::NewSeason, player tour same as chosen = %d", s.m_playerTour);
    s.m_chosenTour = -1;
    for (int t = s.NumTours() - 1; t >= 0; --t) {
      s.PlayTourQualifier(t);
      s.moveQualifiersForTour(t);
    }
    if (s.m_playerTour == -1 && s.NumTours() > 0) {
      s.GetTour(0)->AddOpponent(s.m_playerID);
      s.m_playerTour = 0;
    }
    s.m_playerMoveMark = 0;
    s.m_currentTour = s.GetTour(s.m_playerTour);
    // The events are made ready before the player's next one is looked up.
    s.BeginSeason();
    s.m_state = 1;
    s.m_currentEvent = s.NextPlayerEvent();
    own = true;
  } else {
    geLogPrintf(g_MessageLogger, 0, 0, "ProTour::NewSeason, player tour = %d, chosen = %d", s.m_playerTour,
                chosenTour);
    // The player gets a tour before trying for another, so that he has one to remain on if he
    // fails to qualify.
    if (s.m_playerTour == -1 && s.NumTours() > 0) {
      s.GetTour(0)->AddOpponent(s.m_playerID);
      s.m_playerTour = 0;
    }
    s.m_chosenTour = chosenTour;
    // Stops above the chosen tour, whose qualifier the human plays himself; the tours below it
    // wait for that result.
    for (int t = s.NumTours() - 1; t > chosenTour; --t) {
      s.PlayTourQualifier(t);
      s.moveQualifiersForTour(t);
    }
    RHTour* tour = s.GetTour(chosenTour);
    if (tour) {
      s.m_currentTour = tour;
      // The field, with the human in it, is filled before the qualifier begins. Its event then
      // becomes the current one, and event type 0 selects the tour qualifier state 4.
      tour->populateTourQualifier(s.m_playerID);
      tour->beginTourQualifier();
      s.m_currentEvent = tour->tourQualifier.get();
      if (s.m_currentEvent) s.m_state = s.m_currentEvent->m_type == 0 ? 4 : 2;
    } else {
      s.m_currentEvent = nullptr;
    }
  }
  if (!settingUp) SetProTourUIToState();
  return own;
}

void ProTour::NextSeason() {
  RHSeason& s = *season;
  // Read before the relegation and promotion below can change it; EndOfSeasonStatus compares it
  // with the new tour to tell which message fits.
  const int oldTour = s.m_playerTour;
  geLogPrintf(g_MessageLogger, 0, 0, "ProTour::NextSeason, tour player was on = %d", oldTour);
  for (int t = s.NumTours() - 1; t >= 0; --t) s.relegateAndPromoteForTour(t);
  s.m_state = 0;
  SetProTourUIToState();
  EndOfSeasonStatus(oldTour);
}

// True for an achievement that is unlocked now but was not when the snapshot was last taken.
bool ProTour::NewlyEarned(int kind, int tour) const {
  const int g = season->m_careerGame;
  return season->m_achievements.IsUnlocked(kind, g, tour) && !achievementsSnapshot->IsUnlocked(kind, g, tour);
}

// Higher tour numbers are higher tours, so comparing the old and the new number tells promotion
// from relegation. A kind is set only for results that can carry an achievement; with -1, or with
// one already held, a plain message box appears.
void ProTour::EndOfSeasonStatus(int oldTour) {
  const int now = season->m_playerTour;
  geLogPrintf(g_MessageLogger, 0, 0, "ProTour::EndOfSeasonStatus, new player tour = %d", now);
  char text[256];
  const char* title;
  int kind = -1, tour = -1;
  if (now == oldTour) {
    title = "Remain on Tour";
    if (now == 0) {
      std::snprintf(
          text, sizeof text, "%s",
          IFText("You did not finish the season well enough to be promoted. You are already on the lowest "
                 "tour and there you remain.\nYou do have the option of trying to qualify for a higher "
                 "tour."));
    } else if (now == 3) {
      std::snprintf(text, sizeof text, "%s",
                    IFText("You finished with a ranking high enough to remain on the World Tour."));
    } else {
      std::snprintf(
          text, sizeof text,
          IFText("You did not finish the season well enough to be promoted. But you did finish with a "
                 "ranking high enough to remain on the %s.\nYou do have the option of trying to qualify "
                 "for a higher tour."),
          TourName(now));
      // Staying up counts as an achievement only on the two middle tours; the lowest has no
      // relegation, and staying on tour 3 gets a message of its own.
      kind = kTheSaver;
      tour = now;
    }
  } else if (now < oldTour) {
    title = "Relegated";
    std::snprintf(
        text, sizeof text,
        IFText("You did not finish high enough in the rankings to maintain privileges for this tour. Your "
               "are relegated to the %s."),
        TourName(now));
  } else {
    title = "Promoted";
    std::snprintf(
        text, sizeof text,
        IFText("Congratulations!\nYou have finished high enough in the rankings to be promoted to the %s."),
        TourName(now));
    kind = kMovingOnUp;
    // The achievement is filed under the tour the player was promoted from, not the one he arrives
    // on.
    tour = oldTour;
  }
  if (kind >= 0 && NewlyEarned(kind, tour))
    links::ProScreens().ShowSeasonEnd(kind, season->m_careerGame, tour, IFText(title), text);
  else
    ShowBox(title, text);
}

// Shows a single message for the season's end. The kinds are tried in order and the first newly
// earned one is used; the consecutive kind is tried only on tour 3. Without a new one the plain
// completion message appears.
void ProTour::CheckSeasonEndAchievements() {
  const int tour = season->m_playerTour;
  std::vector<int> kinds = {kNumeroUno};
  if (tour == 3) kinds.push_back(kConsecutiveOne);
  for (int k = 47; k <= 51; ++k) kinds.push_back(k);
  for (int k : kinds)
    if (NewlyEarned(k, tour)) {
      ShowSeasonComplete(k);
      return;
    }
  ShowSeasonComplete(-1);
}

void ProTour::ShowSeasonComplete(int kind) {
  RHTour* tour = season->m_currentTour;
  char text[256];
  std::snprintf(
      text, sizeof text,
      IFText("Congratulations %s!\nYou have completed a season on the %s.\nYour final ranking position is "
             "%d out of %d."),
      ResolvePlayerName(season->m_playerID), TourName(tour ? tour->id : 0),
      tour ? tour->GetHumanRankPosition() : 0, tour ? tour->fieldSize : 0);
  // The text is the same either way; the kind only chooses between the plain box and the
  // achievement screen.
  if (kind == -1)
    ShowBox("Tour Complete", text);
  else
    links::ProScreens().ShowSeasonEnd(kind, season->m_careerGame, season->m_playerTour,
                                      IFText("Tour Complete"), text);
}

// Draws the current event and then either opens its bracket for the human or plays it out without
// him. False means that there was no event or no tour for it; a simulated event returns true.
bool ProTour::PlayNextEvent() {
  RHSeason& s = *season;
  RHEvent* e = s.m_currentEvent;
  if (!e) {
    geLogPrintf(g_MessageLogger, 0, 0, "ProTour::PlayNextEvent - Whut Whoa - event is NULL");
    return false;
  }
  geLogPrintf(g_MessageLogger, 0, 0, "ProTour::PlayNextEvent, %s", e->m_name.c_str());
  // Let go before the event is reset, so that no match of an earlier draw stays current.
  s.m_currentMatch = nullptr;
  e->Reset();
  s.m_currentTour = s.GetTour(e->m_tourIndex);
  RHTour* tour = s.m_currentTour;
  if (!tour) return false;
  // The draw works on the entrants, so the field is filled first.
  tour->FillEventEntrants(e->m_eventNumber);
  e->DoRandomDraw();
  // Fetched while this event is still the tour's current one. After FinishCurrentEvent below, the
  // next event would be a different one.
  RHEvent* following = tour->GetNextEvent();
  char text[256];
  // After the draw, a human who takes part is found in round 0; not finding him there means that
  // he is not in the field.
  if (e->RoundHasPlayer(0)) {
    s.m_state = 2;
    SetProTourUIToState();
    if (e->m_type == kEventQualifier && following) {
      std::snprintf(
          text, sizeof text,
          IFText("Based on your ranking on tour, you have not qualified for the %s. You can still get into "
                 "the event by finishing in the top %d of the qualifier."),
          following->m_name.c_str(), e->m_fieldSize - following->m_autoQualifiers);
      ShowBox("Need to Qualify", text);
    }
    return true;
  }
  if (e->m_type == kEventQualifier) {
    if (following) {
      std::snprintf(
          text, sizeof text,
          IFText("Based on your ranking on tour, you already qualify for the %s and will not be part of the "
                 "qualifier. You can check the results by selecting the tournament from the schedule and "
                 "pressing View Bracket."),
          following->m_name.c_str());
      ShowBox("Not Playing", text, &ProTour::NotPlayingBoxClosed, 0);
    }
  } else {
    std::snprintf(
        text, sizeof text,
        IFText("You did not qualify to play in %s, and the tournament is running without you. You can check "
               "the results by selecting the tournament from the schedule and pressing View Bracket."),
        e->m_name.c_str());
    ShowBox("Not Playing", text, &ProTour::NotPlayingBoxClosed, 0);
  }
  // All rounds are played before the tour closes the event, and only then is the player's next
  // event looked up.
  e->PlayAllMatches();
  tour->FinishCurrentEvent();
  s.m_currentEvent = s.NextPlayerEvent();
  return true;
}

void ProTour::NotPlayingBoxClosed(int, int) {
  // The controller can be gone by the time the box closes. If it is still there, the state becomes
  // the schedule only now, after the player has read the message.
  if (!g_ProTour) return;
  g_ProTour->season->m_state = 1;
  g_ProTour->Save(false);
  g_ProTour->SetProTourUIToState();
}

// ---- match flow

void ProTour::beginRound() {
  // Opens the round and looks for the human's match in it. Without a match the round is completed
  // at once. A bye needs no table either, and the bracket comes back if the human is still in the
  // event. Otherwise the game starts and the state becomes 3.
  RHSeason& s = *season;
  RHEvent* e = s.m_currentEvent;
  if (!e) return;
  e->BeginRound();
  s.m_currentMatch = e->FindPlayerMatch();
  RHMatch* m = s.m_currentMatch;
  if (!m) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "ProTour::beginRound - Whut Whoa - can't find human player in this round");
    completeCurrentRound();
    return;
  }
  if (m->ResolveBye()) {
    if (!completeCurrentRound()) {
      s.m_state = 2;
      SetProTourUIToState();
    }
    return;
  }
  if (m->m_maxGames > 0) s.m_currentGame = 0;
  s.m_reserved1 = 0;
  // A game that does not start leaves the bracket where it was.
  if (!startProTourMatch()) {
    ShowBox(kReadFailedTitle, kReadFailedText);
    return;
  }
  s.m_state = 3;
}

// Gathers what the table needs from the career, the event and the match, then starts the game.
// False means that no game is running; the caller then reports it.
bool ProTour::startProTourMatch() {
  RHSeason& s = *season;
  RHMatch* m = s.m_currentMatch;
  RHEvent* e = s.m_currentEvent;
  if (!m || !e) return false;
  ProTourMatchStart start;
  start.gameCode = careerData.gameCode ? careerData.gameCode : CareerGameCode();
  start.raceLength = m->m_raceTo;
  // Only game code 1 is played to a number of points; the other games get 0.
  start.pointsTarget = start.gameCode == 1 ? m->m_pointsTarget : 0;
  std::snprintf(start.room, sizeof start.room, "%.31s", e->m_location.c_str());
  start.humanId = playerId;
  std::snprintf(start.humanName, sizeof start.humanName, "%.31s",
                playerRecord ? playerRecord->name : ResolvePlayerName(s.m_playerID));
  // At the table the human has seat 0, but in the bracket he can be either player. This flag links
  // the two and is used wherever scores or winners come back from the table.
  humanIsPlayer2 = m->m_player1 != s.m_playerID;
  const int opponent = humanIsPlayer2 ? m->m_player1 : m->m_player2;
  const char* name = ResolvePlayerName(opponent);
  // The opponent is added under the same name that the next line looks up, so a first meeting also
  // finds an id.
  AddOpponentToDatabase(name, opponent);
  start.opponentId = UI_FindPlayer(name);
  std::snprintf(start.opponentName, sizeof start.opponentName, "%.31s", name);
  // The roster holds every season player but the human, in table order.
  start.opponentRoster = static_cast<int16_t>(opponent > s.m_playerID ? opponent - 1 : opponent);
  int room = Svc().RoomIndex(start.room);
  if (room < 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "ProTour::startProTourMatch - Whut Whoa - no room %s, room 0 is used",
                start.room);
    room = 0;
  }
  start.roomIndex = room;
  const int difficulty = GetDifficulty();
  // Difficulty 0 uses preset 0, 2 to 4 use preset 2, and 1 or a value out of range uses preset 1.
  start.tablePreset = difficulty == 0 ? 0 : (difficulty >= 2 && difficulty <= 4 ? 2 : 1);
  // Aids are given only at difficulty 0 and never for game code 12. Room 0 then gets level 2, the
  // other rooms level 1.
  start.trainingAids = difficulty != 0 || start.gameCode == 12 ? 0 : (room == 0 ? 2 : 1);
  geLogPrintf(g_MessageLogger, 0, 0, "ProTour::startProTourMatch - %s vs %s", start.humanName,
              start.opponentName);
  if (!Svc().StartGame(start)) return false;
  // The starting value for the first game; GameOver looks for a change from it.
  runoutCount = RunoutCounter();
  nextUpdateTime = Svc().GameSeconds() + 120;
  return true;
}

// Turns a table seat into a player id. Seat 0 is the human, so seat 0 with the human as player 2
// gives player 2, and seat 1 in that same match gives player 1. The current match must not be
// null.
int ProTour::WinnerId(int winner) const {
  const RHMatch* m = season->m_currentMatch;
  const bool second = (winner == 0) == humanIsPlayer2;
  return second ? m->m_player2 : m->m_player1;
}

// Called while a match runs. It records the highest break for the two game codes that have one,
// and every 120 seconds lets the round's other matches move on.
void ProTour::Update() {
  RHSeason& s = *season;
  RHMatch* m = s.m_currentMatch;
  ProTourGameState g;
  const int code = CareerGameCode();
  if (m && (code == 15 || code == 1) && s.m_currentGame >= 0 && s.m_currentGame < m->m_maxGames &&
      Svc().ReadGame(&g)) {
    // The break belongs to the seat that did not have the last turn; the next line turns that seat
    // into a bracket player just as WinnerId does.
    const int other = g.lastTurnPlayer == 0 ? 1 : 0;
    const bool second = (other == 0) == humanIsPlayer2;
    RHGameRecord* r = m->GetGameRecord(second ? m->m_player2 : m->m_player1, s.m_currentGame);
    if (r) {
      // Only ever raised, so later and smaller breaks in the same game do not replace the best
      // one.
      r->highRun = std::max(r->highRun, g.breakCounter[other]);
      geLogPrintf(g_MessageLogger, 0, 4,
                  second ? "Bracket player 2 = high break = %d" : "Bracket player 1 = high break = %d",
                  r->highRun);
    }
  }
  const double now = Svc().GameSeconds();
  if (now > nextUpdateTime) {
    PlayOtherMatches();
    nextUpdateTime = now + 120;
  }
}

// Moves the other matches of the round to about where the human's stands. Progress is normally the
// number of the current game. A points match of one game would stay at 0 that way, so the points
// of both players are used: 35 and 20 give 55.
void ProTour::PlayOtherMatches() {
  RHSeason& s = *season;
  if (!s.m_currentEvent || s.m_currentGame < 0) return;
  int progress = s.m_currentGame;
  const RHMatch* m = s.m_currentMatch;
  if (m && m->m_maxGames == 1 && s.m_careerGame == 6 && !m->m_games1.empty())
    progress = m->m_games1[0].points + m->m_games2[0].points;
  s.m_currentEvent->PlayCurrentRound(progress);
}

// Copies the table's score into the current game's records. The table lists the human first
// whichever bracket side he has, so the records are picked by player id. Nothing is copied without
// a match, a valid game number and a readable table.
void ProTour::CopyScores() {
  RHSeason& s = *season;
  RHMatch* m = s.m_currentMatch;
  ProTourGameState g;
  if (!m || s.m_currentGame < 0 || s.m_currentGame >= m->m_maxGames || !Svc().ReadGame(&g)) return;
  RHGameRecord* human = m->GetGameRecord(s.m_playerID, s.m_currentGame);
  RHGameRecord* other = m->GetGameRecord(humanIsPlayer2 ? m->m_player1 : m->m_player2, s.m_currentGame);
  if (human) human->points = g.score[0];
  if (other) other->points = g.score[1];
}

void ProTour::UpdateScores() {
  CopyScores();
  Save(false);
}

// Books one finished game for the winner and tells the caller whether it counted. GameOver and
// MatchOver both stop on false, so a game that does not count changes no score and completes no
// round.
bool ProTour::BookGame(int winner) {
  RHSeason& s = *season;
  RHMatch* m = s.m_currentMatch;
  ProTourGameState g;
  const bool haveGame = Svc().ReadGame(&g);
  // Mode 2 is not booked at all, and mode 1 only once the game has really been played.
  if (haveGame && (g.playMode == 2 || (g.playMode == 1 && !g.gamePlayed))) return false;
  if (!m || s.m_currentGame < 0 || s.m_currentGame >= m->m_maxGames) return false;
  if (haveGame) g.lastTurnPlayer = g.lastTurnPlayer == 0 ? 1 : 0;
  // The breaks and the final score are recorded before the game is marked as won, while
  // m_currentGame still points at it.
  Update();
  CopyScores();
  const bool threeFouls = haveGame && g.resultCode == 52;
  if (WinnerId(winner) == m->m_player1)
    m->RecordGameWon1(s.m_currentGame, threeFouls);
  else
    m->RecordGameWon2(s.m_currentGame, threeFouls);
  return true;
}

// Books a game after which the match goes on, moves to the next game and adds the winner's special
// marks. MatchOver is used for the last game instead.
void ProTour::GameOver(int winner) {
  RHSeason& s = *season;
  // Kept because the current game moves on below, while the marks at the end belong to the game
  // just finished.
  const int game = s.m_currentGame;
  if (!BookGame(winner)) return;
  RHMatch* m = s.m_currentMatch;
  ProTourGameState g;
  const bool haveGame = Svc().ReadGame(&g);
  // Stops at the last game, so the number stays a valid index into the game records.
  if (s.m_currentGame + 1 < m->m_maxGames) ++s.m_currentGame;
  s.m_reserved1 = 0;
  const char* human = m->IsPlayer1Human() ? "p1" : "p2";
  if (m->IsPointsRace())
    geLogPrintf(
        g_MessageLogger, 0, 0,
        "ProTour::GameOver, p1id = %d, p2id = %d, p1score = %d, p2score = %d, human is %s, points1 = %d, "
        "points2 = %d",
        m->m_player1, m->m_player2, m->GetScore1(), m->GetScore2(), human, m->m_games1[0].points,
        m->m_games2[0].points);
  else
    geLogPrintf(g_MessageLogger, 0, 0,
                "ProTour::GameOver, p1 = %d, p2 = %d, p1score = %d, p2score = %d, human is %s", m->m_player1,
                m->m_player2, m->GetScore1(), m->GetScore2(), human);
  const int wid = WinnerId(winner);
  RHGameRecord* w = m->GetGameRecord(wid, game);
  const int cg = s.m_careerGame;
  // The counter is kept for the human, so only his wins in seat 0 are compared. If it has changed
  // since the last reading, this game was a break and run; the new value becomes the base for the
  // next game.
  if ((cg == 0 || cg == 1 || cg == 3 || cg == 4 || cg == 5) && winner == 0) {
    const int now = RunoutCounter();
    if (now != runoutCount && w) w->breakAndRun = 1;
    runoutCount = now;
  }
  if (haveGame && w) {
    if (cg == 0 && g.breakShot) w->goldenBreak = 1;
    if (g.resultCode == 52) w->threeFoulWin = 1;
  }
  Save(false);
}

// Books the last game, makes sure that the match has a winner, completes the round and returns to
// a bracket state.
void ProTour::MatchOver(int winner) {
  RHSeason& s = *season;
  if (!BookGame(winner)) return;
  RHMatch* m = s.m_currentMatch;
  const char* human = m->IsPlayer1Human() ? "p1" : "p2";
  const bool second = WinnerId(winner) == m->m_player2 && m->m_player2 != m->m_player1;
  if (s.m_careerGame == 6 && m->m_maxGames == 1) {
    geLogPrintf(
        g_MessageLogger, 0, 0,
        "ProTour::GameOver, p1id = %d, p2id = %d, p1score = %d, p2score = %d, human is %s, points1 = %d, "
        "points2 = %d",
        m->m_player1, m->m_player2, m->GetScore1(), m->GetScore2(), human, m->m_games1[0].points,
        m->m_games2[0].points);
    // A points match ended before either side reached the target, so the winner is raised to it.
    // With a target of 100 and a score of 40 to 25 for player 1, the match is booked as 100 to 25.
    if (m->m_games1[0].points < m->m_pointsTarget && m->m_games2[0].points < m->m_pointsTarget) {
      geLogPrintf(
          g_MessageLogger, 0, 0,
          "ProTour::MatchOver, Whut Whoa - neither score is a winner, assuming this is a resign, p1Score = "
          "%d, p2Score = %d",
          m->m_games1[0].points, m->m_games2[0].points);
      (second ? m->m_games2 : m->m_games1)[0].points = m->m_pointsTarget;
      (second ? m->m_score2 : m->m_score1) = m->m_raceTo;
    }
    m->MarkOver();
  } else {
    geLogPrintf(g_MessageLogger, 0, 0,
                "ProTour::MatchOver, p1id = %d, p2id = %d, p1score = %d, p2score = %d, human is %s",
                m->m_player1, m->m_player2, m->GetScore1(), m->GetScore2(), human);
    // The games won do not decide the match yet, as when it ends early. The winner's score is set
    // to the race length so that later code finds a winner.
    if (m->GetWinner() == -1) {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "ProTour::MatchOver, Whut Whoa - no winner for match, p1Score = %d, p2Score = %d",
                  m->m_score1, m->m_score2);
      (second ? m->m_score2 : m->m_score1) = m->m_raceTo;
      m->MarkOver();
    }
  }
  // Saved before the round is booked. If the program stops between here and the second save, the
  // career comes back in state 3 with a finished but unsettled match, and SetProTourUIToState
  // completes the round then.
  Save(false);
  completeCurrentRound();
  // Set after the round because endOfEvent may have chosen another state. The player sees the
  // bracket with his result first, and closing it moves the season on.
  s.m_state = s.m_currentEvent && s.m_currentEvent->m_type != 0 ? 2 : 4;
  Save(true);
}

// Settles the human's result, plays the rest of the round and moves the event on. Returns true
// when the human is out of the event or there is no event. Once he is out, the remaining rounds
// are played here too, so that the event ends without him.
bool ProTour::completeCurrentRound() {
  RHSeason& s = *season;
  RHEvent* e = s.m_currentEvent;
  if (!e) return true;
  RHMatch* m = s.m_currentMatch;
  bool humanWon = false, humanOut = false;
  if (m) {
    if (!m->m_over)
      geLogPrintf(g_MessageLogger, 0, 0,
                  "ProTour::completeCurrentRound - Whut Whoa - no match over but not marked as finished");
    const int w = m->GetWinner();
    humanWon = w != -1 && w == s.m_playerID;
    if (!e->IsQualifier()) m->EvaluateAchievements();
    if (!humanWon) {
      const int c = e->m_currentRound;
      // In format 0 one defeat ends the event. In format 1 a loss in the winners' rounds still
      // leaves the losers' rounds; a loss there is final, and from the final round on a loss puts
      // the human out if he is player 2.
      if (e->m_format == 0)
        humanOut = true;
      else if (e->m_format == 1 && c >= e->m_losersStartRound && c < e->m_finalRound)
        humanOut = true;
      else if (e->m_format == 1 && c >= e->m_finalRound && m->m_player2 == s.m_playerID)
        humanOut = true;
    }
  } else {
    humanOut = true;
  }
  // The season lets go of the match, but the local pointer keeps it for the result text below.
  if (humanOut) s.m_currentMatch = nullptr;
  // With -1 the other matches are played to their end instead of up to some progress, because the
  // event can advance only from a finished round.
  e->PlayCurrentRound(-1);
  e->AdvancePlayerRound(humanWon);
  if (!e->IsQualifier()) e->AwardRoundReached(humanWon);
  if (m) {
    // A player id of -2 marks an empty place. Such a match had no game, so no result box is shown.
    if (m->m_player1 == -2 || m->m_player2 == -2) {
      geLogPrintf(g_MessageLogger, 0, 0, "ProTour::completeCurrentRound - Match was a bye");
    } else {
      char text[kMatchResultTextSize * 2 + 8];
      if (humanOut) {
        char summary[256] = {};
        if (const RHEventResult* r = e->FindResult(s.m_playerID)) {
          const std::string cash = IFFormatMoney(r->cash, false);
          if (e->IsRankingEvent())
            std::snprintf(summary, sizeof summary,
                          IFText("%s is completed!\nYou placed %s,\nwon %s,\nand got %d ranking points."),
                          e->m_name.c_str(), r->label.c_str(), cash.c_str(), r->points);
          else
            std::snprintf(
                summary, sizeof summary,
                IFText("%s is completed!\nYou placed %s,\nwon %s,\nthis event had not ranking points."),
                e->m_name.c_str(), r->label.c_str(), cash.c_str());
        }
        std::snprintf(text, sizeof text, "%s\n\n%s", matchResultText, summary);
      } else {
        std::snprintf(text, sizeof text, "%s", matchResultText);
      }
      // The last argument tells the closing handler which bracket to return to: 1 for a tour
      // qualifier, 0 for other events.
      ShowBox("MATCH OVER", text, &ProTour::MatchOverBoxClosed, e->m_type == 0 ? 1 : 0);
    }
  }
  if (e->m_complete) {
    endOfEvent();
    return humanOut;
  }
  if (humanOut) {
    // Plays the remaining rounds without the human. The guard ends the loop even if the event does
    // not report itself complete: with a final round of 5 it allows 32 passes.
    for (int guard = 0; !e->m_complete && guard < 4 * (e->m_finalRound + 3); ++guard) {
      e->BeginRound();
      e->PlayCurrentRound(-1);
      e->AdvancePlayerRound(false);
    }
    if (e->m_complete) endOfEvent();
  }
  return humanOut;
}

void ProTour::MatchOverBoxClosed(int, int isTourQualifier) {
  // The controller may have been destroyed while the box was open. Otherwise the bracket state is
  // set again, since ending the event may have changed it, and the bracket is shown.
  if (!g_ProTour) return;
  g_ProTour->season->m_state = isTourQualifier ? 4 : 2;
  g_ProTour->SetProTourUIToState();
}

// Closes the event on its tour, adds the human's winnings to his statistics and career money, and
// sets the following state.
void ProTour::endOfEvent() {
  RHSeason& s = *season;
  RHEvent* e = s.m_currentEvent;
  if (s.m_currentTour) s.m_currentTour->FinishCurrentEvent();
  // Events of a type below kEventRanking, such as qualifiers, leave the statistics and the career
  // money unchanged.
  if (e && e->m_type >= kEventRanking) {
    const RHEventResult* r = nullptr;
    for (int i = 0; i < e->m_fieldSize && !r; ++i)
      if (e->m_results[static_cast<size_t>(i)].id == s.m_playerID) r = &e->m_results[static_cast<size_t>(i)];
    if (!r) {
      geLogPrintf(g_MessageLogger, 0, 0, "ProTour::endOfEvent - Whut Whoa - human player not found in event");
      return;
    }
    UIPlayerInfo* rec = UI_GetPlayerRecord(playerId);
    if (UIStatBlock* b = rec ? rec->Block(CareerGameCode()) : nullptr) {
      // Added in 64 bits, so a large total cannot overflow before TallySum receives it. The career
      // money below is handled the same way.
      b->v[STAT_TOURNAMENT_MONEY] = TallySum(int64_t{b->v[STAT_TOURNAMENT_MONEY]} + r->cash);
      if (r->place == 1) ++b->v[STAT_TOURNAMENTS_WON];
      if (r->cash > 0) ++b->v[STAT_TOURNAMENTS_IN_MONEY];
    }
    careerData.careerMoney = TallySum(int64_t{careerData.careerMoney} + r->cash);
  }
  s.m_state = e && e->m_type == 0 ? 4 : 1;
  UploadTourMoney();
}

// The text stands in a member buffer, so the next call overwrites it and a caller that keeps the
// name must copy it. Without a match or an event it is empty.
const char* ProTour::GetRoundName() {
  const RHMatch* m = season->m_currentMatch;
  const RHEvent* e = season->m_currentEvent;
  roundName[0] = 0;
  if (!m || !e) return roundName;
  const int r = m->m_round;
  // Outside format 1 the rounds are counted from 1 and the last one is called the final.
  if (e->m_format != 1) {
    if (r + 1 == e->m_numRounds)
      std::snprintf(roundName, sizeof roundName, "%s", IFText("Final"));
    else
      std::snprintf(roundName, sizeof roundName, IFText("R-%d"), r + 1);
    return roundName;
  }
  // Rounds of format 1 run through winners, losers and finals in one count. With losers starting
  // at 3 and the final at 8, rounds 0 and 1 are Winners R-1 and R-2, 2 is the Winners Final, 3 to
  // 6 are Losers R-1 to R-4, 7 is the Losers Final, 8 is Final 1 and 9 is Final 2.
  const int w = e->m_losersStartRound, f = e->m_finalRound;
  if (r < w - 1)
    std::snprintf(roundName, sizeof roundName, "%s R-%d", IFText("Winners"), r + 1);
  else if (r == w - 1)
    std::snprintf(roundName, sizeof roundName, "%s", IFText("Winners Final"));
  else if (r < f - 1)
    std::snprintf(roundName, sizeof roundName, "%s R-%d", IFText("Losers"), r + 1 - w);
  else if (r == f - 1)
    std::snprintf(roundName, sizeof roundName, "%s", IFText("Losers Final"));
  else if (r == f)
    std::snprintf(roundName, sizeof roundName, "%s", IFText("Final 1"));
  else
    std::snprintf(roundName, sizeof roundName, "%s", IFText("Final 2"));
  return roundName;
}

// ---- achievement hooks

bool ProTour::InQualifier() const { return season->m_currentEvent && season->m_currentEvent->IsQualifier(); }

// Sets an achievement of the current game and tour to a given progress. One without a target has
// nothing to count and is unlocked at once. Qualifiers do not count, here as in the hooks below.
void ProTour::UpdateAchievement(int kind, int value) {
  if (InQualifier()) return;
  ProTourAchievements& a = season->m_achievements;
  const int g = season->m_careerGame, t = season->m_playerTour;
  if (a.GetTarget(kind, g, t) < 1)
    a.Unlock(kind, g, t);
  else
    a.SetProgress(kind, g, t, value);
}

// Adds one step of progress. Unlike UpdateAchievement it does not unlock an achievement without a
// target, but only logs it.
void ProTour::IncAchievement(int kind) {
  if (InQualifier()) return;
  ProTourAchievements& a = season->m_achievements;
  const int g = season->m_careerGame, t = season->m_playerTour;
  if (a.GetTarget(kind, g, t) >= 1)
    a.Increment(kind, g, t);
  else
    geLogPrintf(g_MessageLogger, 0, 0, "ProTour::IncAchievement - Whut Whoa, not target on achievement %s",
                a.GetDescription(kind, g, t).c_str());
}

// Unlocks the safety achievement when a shot other than the break ends with result code 0 and
// leaves the opponent snookered. Career game 6 is excluded. The early return for achievements
// already held needs both kinds, but only the safety kind is unlocked here.
void ProTour::CheckSnookerSafety(bool breakShot, int resultCode, bool snookered) {
  const int g = season->m_careerGame, t = season->m_playerTour;
  ProTourAchievements& a = season->m_achievements;
  if (InQualifier() || g == 6 || (a.IsUnlocked(kSafetyShot, g, t) && a.IsUnlocked(kKickSafe, g, t)) ||
      breakShot || resultCode != 0 || !snookered)
    return;
  a.Unlock(kSafetyShot, g, t);
}

// True while the jump shot achievement can still be earned: outside qualifiers, available for this
// game and tour, and not yet unlocked.
bool ProTour::IsJumpShotOpen() const {
  if (InQualifier()) return false;
  const int g = season->m_careerGame, t = season->m_playerTour;
  return season->m_achievements.IsAvailable(kJumpShot, g, t) &&
         !season->m_achievements.IsUnlocked(kJumpShot, g, t);
}

bool ProTour::IsAchievementAvailable(int kind) const {
  return season->m_achievements.IsAvailable(kind, season->m_careerGame, season->m_playerTour);
}

// Moves the mark against which NewlyEarned compares; what is unlocked up to this call no longer
// counts as new.
void ProTour::SnapshotAchievements() { achievementsSnapshot->Assign(season->m_achievements); }

void ProTour::OnAchievementUnlocked(int kind, int game, int tour) {
  // Stays silent while BracketTakenDown awards the season ranking, because the season-end message
  // reports the result. Without a controller the flash is shown as usual.
  if (g_ProTour && g_ProTour->flashSuppressed) return;
  links::ProScreens().FlashAchievement(kind, game, tour);
}
