/*
 * Answers the players database's questions from the live display, opponent, cue catalogue, game
 * and control objects. These objects may be absent, so methods test the pointer first and give an
 * empty, zero or default answer instead. Pictures handed out are display textures, passed back
 * through the matching release. Opponent answers share one record held in the object.
 */
#include "program/ProgramProfilesLink.h"

#include <cstring>
#include <string>

#include "app/FrameD3DApp.h"
#include "engine/display/geDisplay.h"
#include "engine/files/geARKMan.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"
#include "match/control/Control.h"
#include "match/cues/CueManager.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "online/net/OnlineSession.h"
#include "opponent/search/Opponent.h"
#include "program/ProgramMatchState.h"

namespace {
constexpr const char kUiArt[] = "/art/ui/";
}  // namespace

void* ProgramProfilesLink::LoadPicture(const char* folder, const char* file, float* transparentFraction) {
  // Cleared before any early return, so a failed load still leaves the caller a defined value.
  if (transparentFraction) *transparentFraction = 0;
  if (!g_Display || !folder || !file || !*file) return nullptr;
  geTexture* texture = nullptr;
  if (std::strncmp(folder, kUiArt, sizeof kUiArt - 1) == 0) {
    // The leading slash is dropped and closing slashes are trimmed: "/art/ui/faces/" becomes
    // "art/ui/faces", looked up with "res.ark".
    const std::string sub = std::string("art/ui/") + (folder + sizeof kUiArt - 1);
    std::string path = sub;
    while (!path.empty() && path.back() == '/') path.pop_back();
    texture = g_Display->LoadTexture(file, path.c_str(), "res.ark", 0, false, false);
  } else {
    // The folder is the archive manager's base for this one load: a folder
    // joined below the program's base would name no file.
    std::string base = folder;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // The pushed base must be popped after the load whether or not a texture came back, or later
    // loads would resolve against this folder. Without an archive manager the folder goes straight
    // to the loader.
    geARKMan* files = g_Display->m_arkMan;
    if (files) files->PushBasePath(base.c_str());
    texture = g_Display->LoadTexture(file, files ? "" : folder, nullptr, 0, false, false);
    if (files) files->PopBasePath();
  }
  if (texture && transparentFraction) *transparentFraction = g_Display->TransparentFraction(texture);
  return texture;
}

void ProgramProfilesLink::ReleasePicture(void* picture) {
  if (g_Display && picture) g_Display->ReleaseTexture(static_cast<geTexture*>(picture));
}

int ProgramProfilesLink::OpponentCount() { return g_Opponent ? g_Opponent->Count() : 0; }

const RosterOpponent* ProgramProfilesLink::Opponent(int index) {
  if (!g_Opponent || index < 0 || index >= g_Opponent->Count()) return nullptr;
  const OpponentProfile& p = g_Opponent->Profile(index);
  // One record is refilled on each call, so a caller must take what it needs before asking for the
  // next opponent.
  m_entry.name = p.name;
  m_entry.nickname = p.nickname;
  m_entry.skill = p.level;
  const char* cues[4] = {p.play, p.break_, p.jump_cue, p.shaft};
  // A missing cue name becomes an empty string, which spares the caller a null check.
  for (int i = 0; i < 4; ++i) m_entry.cues[i] = cues[i] ? cues[i] : "";
  return &m_entry;
}

// 0 the playing cue, 1 the shaft, 2 the UK playing cue: the current one when
// it is of that kind, else the catalogue's default.
std::string ProgramProfilesLink::CurrentCue(int which) {
  const CueManager* m = g_CueManager;
  if (!m || which < 0 || which > 2) return ProfilesLink::CurrentCue(which);
  int index = -1;
  if (which == 1) {
    index = m->CurrentShaft() >= 0 && m->CurrentShaft() < m->Count() ? m->CurrentShaft() : m->DefaultShaft();
  } else {
    const CueType type = which == 0 ? CUE_TYPE_PLAY : CUE_TYPE_PLAY_UK;
    const int current = m->CurrentCue();
    // The current cue counts only when its type matches the question: with a UK cue in hand,
    // asking for kind 0 gives the default playing cue.
    index = current >= 0 && current < m->Count() && m->GetCueType(current) == type
                ? current
                : (which == 0 ? m->DefaultPlayCue() : m->DefaultUKCue());
  }
  // The default index is checked too, since it may lie outside the catalogue; the answer is then
  // an empty name.
  if (index < 0 || index >= m->Count()) return "";
  return m->Entry(index).baseName;
}

bool ProgramProfilesLink::StatsSuspended() { return ProgramStatisticsSuppressed(); }

bool ProgramProfilesLink::CountingBlocked() { return g_Control && g_Control->CountingBlocked(); }

bool ProgramProfilesLink::OnlineMatch() { return OnlineSession::IsOnline(); }

bool ProgramProfilesLink::ShotKind(int kind) {
  if (kind < 0 || kind > 6) {
    geLogPrintf(g_MessageLogger, 0, 0, "ProgramProfilesLink::ShotKind - no shot kind %d", kind);
    return false;
  }
  const Game* g = g_Game;
  if (!g || (g->h_ShotFlags & GF_BREAK)) return false;
  for (int ball = 1; ball < kBallDisplayCount; ++ball) {
    // Ball n is bit n - 1 of the pocketed mask, so ball 9 is bit 8; balls still on the table are
    // skipped.
    if (!((g->h_Pocketed >> (ball - 1)) & 1u)) continue;
    bool is = false;
    switch (kind) {
      case 0:
        is = g->IsBanked(ball);
        break;
      case 1:
        is = g->IsKicked(ball);
        break;
      case 2:  // the first ball hit, kissed off another into the pocket
        is = g->IsKissPot(ball);
        break;
      case 3:
        is = g->IsCombinationPot(ball);
        break;
      case 4:  // the cue ball off the first ball into this one
        is = g->IsCaromPot(ball);
        break;
      case 5:
        is = g->IsMassePot(ball);
        break;
      default:
        is = g->IsJumpPot(ball);
        break;
    }
    // One matching ball is enough, so the search stops at the first.
    if (is) return true;
  }
  return false;
}

uint32_t ProgramProfilesLink::SnookerFlags() { return g_Game ? g_Game->h_ShotFlags : 0; }
