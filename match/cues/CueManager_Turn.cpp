// The cue on the table: stick models, selection for each turn, placement.
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "match/control/Control.h"
#include "match/cues/CueCaseLink.h"
#include "match/cues/CueIntersect.h"
#include "match/cues/CueManager.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "match/links/OnlineLink.h"
#include "match/links/PlayersLink.h"
#include "match/links/SceneLink.h"

namespace {

bool Foreign() { return g_Control != nullptr && g_Game != nullptr && g_Control->IsForeignShot(); }
bool Pivot() { return g_Control != nullptr && g_Game != nullptr && g_Control->RefreshPivotMode(); }
int GameType() { return g_Game != nullptr ? g_Game->h_GameType : -1; }

}  // namespace

bool CueManager::LoadModel(int c, int s) {
  if (!links::Scene().IsTableLoaded()) return false;
  if (c < 0 || c >= m_count) return false;
  // Picks the entry that supplies the shaft mesh and the deflection. The default shaft, or one
  // outside the catalogue, means the cue's own; cue 4 with a non-default shaft 9 takes both from
  // entry 9.
  const int m = (s == m_defaultShaft || s < 0 || s >= m_count) ? c : s;
  CueEntry& e = m_entries[c];
  const bool round = e.type == CUE_TYPE_PLAY || e.type == CUE_TYPE_PLAY_UK;
  if (!e.model || e.loadedShaft != s) {
    geLogPrintf(g_MessageLogger, 0, 4, "CueManager::LoadModel - loading stick %s, shaft %s", e.baseName,
                GetCueName(s));
    // The previous model is destroyed before the new one loads, so pointers from GetCurrentStick
    // to this entry's old model end here. The -1 marks the entry until the load succeeds, so a
    // later request for a catalogue shaft loads again.
    e.model = std::make_unique<CueStick>();
    e.loadedShaft = -1;
    if (!e.model->Load(e.baseName, m_entries[m].baseName, m_entries[m].deflection, round)) return false;
  }
  // Records the shaft that was asked for, not m, because SelectCue compares this field with its
  // own s to decide whether a reload is needed.
  e.loadedShaft = int16_t(s);
  return true;
}

// Replaces indices outside the catalogue with the defaults of the game, loads the model if the
// wanted pair is not ready, and then makes it current. A failed load returns before the current
// indices change, so whatever was selected on entry stays selected.
bool CueManager::SelectCue(int c, int s) {
  if (c < 0 || c >= m_count) c = GameUsesUKCue(GameType()) ? m_defaultUK : m_defaultPlay;
  if (s < 0 || s >= m_count) s = m_defaultShaft;
  if (c < 0 || c >= m_count || !m_entries[c].model || m_entries[c].loadedShaft != s ||
      !m_entries[c].model->IsLoaded()) {
    if (!LoadModel(c, s)) {
      geLogPrintf(g_MessageLogger, 0, 0, "Error loading cue stick '%s'", GetCueName(c));
      return false;
    }
  }
  // The clearance is told of a stick just when the pair changes. ChangeTurn clears the current cue
  // beforehand, which makes even the same pair count as a change.
  if (c != m_currentCue || s != m_currentShaft) {
    m_currentCue = c;
    m_currentShaft = s;
    // In an online game the pose is not passed on for a foreign shot.
    if (!(links::Online().IsOnline() && Foreign()) && g_CueIntersect != nullptr) {
      g_CueIntersect->SetStickPose(Pivot());
      ++stickPoseUpdates;
    }
  }
  return true;
}

void CueManager::ClearCurrentCue() { m_currentCue = m_currentShaft = -1; }

void CueManager::ChangeTurn() {
  // Visibility is stored in the model, so it has to be read before the selection swaps models; the
  // end of the method copies it to the new stick.
  const bool wasVisible = IsStickVisible();
  const int gameType = GameType();
  const bool uk = GameUsesUKCue(gameType);
  const int fallback = uk ? m_defaultUK : m_defaultPlay;
  const uint32_t flags = g_Game != nullptr ? g_Game->h_Flags : 0;

  if (Foreign()) {
    geLogPrintf(g_MessageLogger, 0, 3, "CueManager::ChangeTurn - Using cue override, cue is %s, %s",
                m_override.cueName, m_override.shaftName);
    ClearCurrentCue();
    // A name that the catalogue does not know yields an index outside it, which SelectCue turns
    // into the default cue or shaft.
    SelectCue(FindCue(m_override.cueName), FindCue(m_override.shaftName));
  } else {
    CueCase cueCase{};
    bool haveCase = false, decided = false;
    if (g_Game != nullptr && g_Game->h_PlayerCount != 0) {
      const int slot = g_Game->h_Shooter;
      const int kind = links::Players().Kind(slot);
      if (kind == PLAYER_LOCAL || kind == PLAYER_COMPUTER || kind == PLAYER_ONLINE ||
          kind == PLAYER_PROFILE) {
        haveCase = links::CueCases().GetCase(slot, &cueCase);
      } else {
        decided = true;  // the remote player's cue stays as it is
      }
    } else if (links::CueCases().GetPracticeCase(&cueCase)) {
      haveCase = true;
    } else {
      ClearCurrentCue();
      // Without players and without a practice case the flags alone decide, and the shaft is the
      // default one.
      SelectCue((flags & GF_JUMP_CUE) ? m_defaultJump : fallback, m_defaultShaft);
      decided = true;
    }
    if (!decided) {
      // A player without a case gets a zeroed one. Its shaft must be set to -1 separately, since
      // zero would read as a chosen shaft in the test further down.
      if (!haveCase) std::memset(&cueCase, 0, sizeof(cueCase)), cueCase.shaft = -1;
      CueType t = uk ? CUE_TYPE_PLAY_UK : CUE_TYPE_PLAY;
      // The jump flag wins over the break flag, and a break shot takes the break cue just in games
      // that use one.
      if (flags & GF_JUMP_CUE)
        t = CUE_TYPE_JUMP;
      else if ((flags & GF_BREAK) && g_Game != nullptr && g_Game->UsesBreakCue())
        t = CUE_TYPE_BREAK;
      // Case codes fill up to 16 bytes with no terminator.
      auto find = [this](const char code[16]) {
        char bounded[17];
        std::memcpy(bounded, code, 16);
        bounded[16] = '\0';
        return FindCue(bounded);
      };
      // The cue type doubles as the slot in the case, so the CueType values must stay in step with
      // the order of the codes.
      int c = find(cueCase.codes[t]);
      if (c < 0) c = fallback;
      int s = m_defaultShaft;
      // The case's shaft goes with a play cue other than the default one. Default, UK, break and
      // jump cues keep the default shaft.
      if (t == CUE_TYPE_PLAY && cueCase.shaft != -1 && c != m_defaultPlay)
        s = find(cueCase.codes[CUE_TYPE_SHAFT]);
      if (c != m_currentCue || s != m_currentShaft) {
        ClearCurrentCue();
        // If the chosen cue cannot be loaded, the game's default cue is tried, so the turn does
        // not stay without a stick for that reason alone.
        if (!SelectCue(c, s)) SelectCue(fallback, m_defaultShaft);
      }
    }
  }
  if (CueStick* stick = GetCurrentStick()) stick->visible = wasVisible;
  if (g_Control != nullptr && g_Game != nullptr) g_Control->UpdateMinButtAngle();
}

void CueManager::ReleaseModels() {
  for (int i = 0; i < m_count; ++i) {
    m_entries[i].model.reset();
    m_entries[i].loadedShaft = -1;
  }
  // Makes GetCurrentStick return null, and lets the next successful SelectCue see a change and
  // report the pose again.
  m_currentCue = -1;
}

int CueManager::RestoreDeviceObjects() {
  // Walks the whole catalogue because cues selected earlier keep their models; the current one is
  // not the sole holder of device objects.
  for (int i = 0; i < m_count; ++i)
    if (m_entries[i].model) m_entries[i].model->RestoreDeviceObjects();
  return 0;
}

int CueManager::InvalidateDeviceObjects() {
  for (int i = 0; i < m_count; ++i)
    if (m_entries[i].model) m_entries[i].model->InvalidateDeviceObjects();
  return 0;
}

int CueManager::DeleteDeviceObjects() {
  for (int i = 0; i < m_count; ++i)
    if (m_entries[i].model) m_entries[i].model->DeleteDeviceObjects();
  return 0;
}

// The entry keeps ownership. Null means no cue is selected or its model has not loaded, which the
// placing, drawing and measuring methods here check for.
CueStick* CueManager::GetCurrentStick() const {
  if (m_currentCue < 0 || m_currentCue >= m_count) return nullptr;
  CueStick* s = m_entries[m_currentCue].model.get();
  return s != nullptr && s->IsLoaded() ? s : nullptr;
}

bool CueManager::IsStickVisible() {
  CueStick* s = GetCurrentStick();
  return s != nullptr && s->visible;
}

void CueManager::ShowStick(bool show) {
  if (CueStick* s = GetCurrentStick()) s->visible = show;
}

void CueManager::DrawCurrentStick(bool reflection) {
  if (CueStick* s = GetCurrentStick()) s->Draw(reflection);
}

void CueManager::DrawCurrentShadow(bool clipped) {
  if (CueStick* s = GetCurrentStick()) s->DrawShadow(clipped);
}

void CueManager::PlaceCurrentStick(const double aim[3], const double tip[3], double buttAngle) {
  CueStick* stick = GetCurrentStick();
  if (stick == nullptr) return;
  float deflection = 1.0f, ratio = 10.0f;
  if (Foreign()) {
    const BDEStickSpec& o = m_override.spec;
    deflection = o.deflection;
    // Finds how far the tip must move per unit of contact, sampled at half a radius. With half
    // width 0.2 and radius 0.3 a round tip moves 0.65, a ratio of 1.3. Spec index 1 selects the
    // round form.
    const double contact[2] = {0.5, 0.0};
    double t[2];
    CueStick::ContactToTip(contact, t, o.half_width, o.radius, o.index == 1);
    ratio = float(t[0] / 0.5);
  }
  stick->Place(aim, tip, buttAngle, g_BallStates[0], deflection, ratio);
}

void CueManager::PlaceCurrentStick() {
  if (g_Game == nullptr) return;
  const GameStroke& s = g_Game->h_Stroke;
  const double tip[3] = {s.englishX, s.englishY, s.stickDistance};
  PlaceCurrentStick(s.aim, tip, s.buttAngle);
}

void CueManager::SetLagAims(const double aim[3], const double tip[3], double buttAngle, double value) {
  std::memcpy(m_lagAim, aim, sizeof(m_lagAim));
  std::memcpy(m_lagTip, tip, sizeof(m_lagTip));
  m_lagButtAngle = buttAngle;
  m_lagValue = value;
}

// Borrows the tip offset and distance of the current stroke; without a game they are zero.
void CueManager::SetLagAims(const double aim[3], double buttAngle, double value) {
  double tip[3] = {0.0, 0.0, 0.0};
  if (g_Game != nullptr)
    tip[0] = g_Game->h_Stroke.englishX, tip[1] = g_Game->h_Stroke.englishY,
    tip[2] = g_Game->h_Stroke.stickDistance;
  SetLagAims(aim, tip, buttAngle, value);
}

bool CueManager::IsLagStickShown() const {
  if (!m_lagStickShown || g_Game == nullptr || (g_Game->h_Flags & GF_LAG_PLAYING) == 0) return false;
  const int spare = g_Game->h_BallCount;
  // The ball count serves as the display slot, so it must lie inside g_BallStates before
  // PlaceLagStick indexes with it.
  return GetCurrentStick() != nullptr && spare >= 0 && spare < kBallDisplayCount;
}

// Moves the one shared model and forces it visible. A caller that gets a stick back must finish
// with RestoreStrokePlacement, or the main stick would be left at the lag pose.
CueStick* CueManager::PlaceLagStick() {
  if (!IsLagStickShown()) return nullptr;
  CueStick* stick = GetCurrentStick();
  stick->Place(m_lagAim, m_lagTip, m_lagButtAngle, g_BallStates[g_Game->h_BallCount], 1.0f, 10.0f);
  stick->visible = true;
  return stick;
}

void CueManager::RestoreStrokePlacement(CueStick* stick, bool visible) {
  stick->visible = visible;
  PlaceCurrentStick();
}

void CueManager::DrawLagStick(bool reflection) {
  CueStick* stick = GetCurrentStick();
  // Read before PlaceLagStick, which overwrites the flag.
  const bool visible = stick != nullptr && stick->visible;
  if (PlaceLagStick() == nullptr) return;
  stick->Draw(reflection);
  RestoreStrokePlacement(stick, visible);
}

void CueManager::DrawLagShadow(bool clipped, bool pivot) {
  CueStick* stick = GetCurrentStick();
  const bool visible = stick != nullptr && stick->visible;
  if (PlaceLagStick() == nullptr) return;
  // Has to fall between placing and drawing, so that the clipped shadow is drawn against the lag
  // pose and not the stroke's.
  if (clipped && g_CueIntersect != nullptr) g_CueIntersect->SetStickPose(pivot);
  stick->DrawShadow(clipped);
  RestoreStrokePlacement(stick, visible);
  // The clearance goes back to the stick of the stroke.
  if (clipped && g_CueIntersect != nullptr) g_CueIntersect->SetStickPose(Pivot());
}

void CueManager::GetLagAims(double aim[3], double tip[3], double* buttAngle, double* value) const {
  std::memcpy(aim, m_lagAim, sizeof(m_lagAim));
  std::memcpy(tip, m_lagTip, sizeof(m_lagTip));
  *buttAngle = m_lagButtAngle;
  *value = m_lagValue;
}

bool CueManager::GetStickAxis(double* x, double* z) {
  CueStick* s = GetCurrentStick();
  if (s == nullptr) return false;
  *x = s->stickAxis[0];  // drawing (x, z, -y): table x, then table z
  *z = s->stickAxis[1];
  return true;
}

double CueManager::GetStickLength() {
  CueStick* s = GetCurrentStick();
  return s != nullptr ? double(s->buttLength) + s->shaftLength : 0.0;
}

double CueManager::AxialDistance(const double point[3], double axis[3], double tip[3]) {
  CueStick* s = GetCurrentStick();
  if (s == nullptr) return CueLink::AxialDistance(point, axis, tip);
  // The match asks in table axes (y down); the placed stick answers in its
  // drawing axes (x, z, height).
  const double q[3] = {point[0], point[2], -point[1]};
  double a[3], t[3];
  const double e = s->AxialDistance(q, a, t);
  axis[0] = a[0], axis[1] = -a[2], axis[2] = a[1];
  tip[0] = t[0], tip[1] = -t[2], tip[2] = t[1];
  return e;
}

void CueManager::AdjustButtAngle(double record[5], double extraLength, const double* balls, bool keep) {
  if (g_CueIntersect == nullptr) return;
  // The tip may rise only as far as the stick the stroke will be played with
  // stays clear of a miscue.
  BDEStickSpec spec{};
  // Works on a local record, and the miscue limit must reach the clearance before the angle is
  // adjusted.
  FillStickSpec(m_currentCue, GetActiveCueIndex(), spec);
  g_CueIntersect->SetMiscueLimit(spec);
  g_CueIntersect->AdjustButtAngle(record, extraLength, balls, keep);
}

double CueManager::NearestStickHit(bool pivot) {
  // 1000.0 stands for nothing near when there is no clearance or no stick. Otherwise the
  // intersection has to run first, because NearestHit reports its result.
  if (g_CueIntersect == nullptr || GetCurrentStick() == nullptr) return 1000.0;
  g_CueIntersect->Intersects(pivot, false);
  return g_CueIntersect->NearestHit();
}
