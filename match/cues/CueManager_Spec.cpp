// The physics stick record, the stroke limits and the recorded override.
#include <cmath>
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"
#include "match/control/Control.h"
#include "match/cues/CueManager.h"
#include "match/game/Game.h"
#include "match/links/SceneLink.h"
#include "physics/table/TableData.h"

namespace {

// Without a control or a game the shot counts as not foreign, so the recorded override stays out
// of use.
bool Foreign() { return g_Control != nullptr && g_Game != nullptr && g_Control->IsForeignShot(); }
int GameType() { return g_Game != nullptr ? g_Game->h_GameType : -1; }
bool IsCaromType(int t) { return t == 16 || t == 17 || t == 23 || t == 24 || t == 25; }

// A null name is stored as an empty one. The length passed is one less than the 32-byte field,
// which leaves room for a terminator.
void FillBlock(CueOverrideBlock& b, const char* cue, const char* shaft, const BDEStickSpec& spec) {
  GE_strncpy(b.cueName, sizeof(b.cueName), cue ? cue : "", sizeof(b.cueName) - 1);
  GE_strncpy(b.shaftName, sizeof(b.shaftName), shaft ? shaft : "", sizeof(b.shaftName) - 1);
  b.spec = spec;
}

}  // namespace

bool CueManager::OverrideActive() const { return Foreign(); }

// Gives the entry that supplies deflection and stroke boost: the shaft when a play cue carries one
// other than the default, else the cue itself. With default shaft 7, cue 4 with shaft 9 gives 9,
// and cue 4 with shaft 7 gives 4. UK, break and jump cues keep their own index. The result can be
// -1, so callers check the range.
int CueManager::GetActiveCueIndex() const {
  const int c = m_currentCue;
  if (c < 0) geLogPrintf(g_MessageLogger, 0, 2, "CueManager::GetCueType - using default cue type for game");
  const bool play =
      (c >= 0 && c < m_count && m_entries[c].type == CUE_TYPE_PLAY) || (c < 0 && !GameUsesUKCue(GameType()));
  if (play && m_currentShaft != m_defaultShaft && m_currentShaft != -1) return m_currentShaft;
  return c;
}

// The fallback sizes hold until the cue's model is loaded; the radius among them is non-zero
// because GetContactOffset divides by it.
void CueManager::TipOf(int cue, double* w, double* r) const {
  *w = 0.2;
  *r = 0.3;
  if (cue >= 0 && cue < m_count && m_entries[cue].model && m_entries[cue].model->IsLoaded())
    *w = m_entries[cue].model->tipHalfWidth, *r = m_entries[cue].model->tipRadius;
}

// Two entries feed the record: pinch and tip sizes come from c, deflection and boost from the
// active index a, which follows the current cue even when c names another one.
void CueManager::SetBDEStickSpec(int c, BDEStickSpec& spec) {
  const int a = GetActiveCueIndex();
  if (c == -1) c = m_currentCue;
  const bool over = FillStickSpec(c, a, spec);
  geLogPrintf(
      g_MessageLogger, 0, 6,
      "Cue Stick Spec - Override = %s, cue = %s, shaft = %s, index = %d, butt_radius = %4.2f, "
      "half_width = %4.2f, radius = %4.2f, deflection = %4.2f, stroke_boost = %4.2f, stroke_pinch = %4.2f, "
      "miscue_limit = %4.2f",
      over ? "true" : "false", GetCueName(c), GetCueName(a), spec.index, double(spec.butt_radius),
      double(spec.half_width), double(spec.radius), double(spec.deflection), double(spec.boost),
      double(spec.pinch), double(spec.miscue_limit));
}

bool CueManager::FillStickSpec(int c, int a, BDEStickSpec& spec) const {
  const int felt = links::Scene().IsTableLoaded() ? g_TableData.desc.feltType : 0;
  const bool over = OverrideActive();
  if (over) {
    // A recorded spec is taken whole, so the felt adjustment below does not touch it.
    spec = m_override.spec;
  } else {
    switch (GetCueType(c)) {
      case CUE_TYPE_PLAY:
      case CUE_TYPE_SHAFT:
      case CUE_TYPE_PLAY_UK:
        spec.index = 1;
        spec.pinch = 0.4f;
        // The test looks at the active index, so the default play cue with a different shaft gets
        // 5/9 (about 0.56) instead of 0.5. In the carom types the default cues get 5/9 as well.
        spec.miscue_limit = (!IsCaromType(GameType()) && IsDefaultCue(a)) ? 0.5f : float(5.0 / 9.0);
        break;
      case CUE_TYPE_BREAK:
        spec.index = 0;
        spec.pinch = 0.7f;
        spec.miscue_limit = float(22.0 / 45.0);
        break;
      case CUE_TYPE_JUMP:
        spec.index = 0;
        spec.pinch = 0.8f;
        spec.miscue_limit = float(22.0 / 45.0);
        break;
      default:
        geLogPrintf(g_MessageLogger, 0, 0, "CueManager::SetBDEStickSpec - Whut Whoa - unknown cue type");
        spec.index = 1;
        spec.pinch = 0.3f;
        spec.miscue_limit = float(19.0 / 36.0);
        break;
    }
    // Comes after the switch so that it adds to whichever pinch was chosen: 0.4 becomes 0.5 and
    // 0.7 becomes 0.8.
    if (felt == 1) spec.pinch += 0.1f;
    // Without an active cue the catalogue's usual squirt (about one degree),
    // not forty times it.
    const bool haveActive = a >= 0 && a < m_count;
    spec.deflection = haveActive ? m_entries[a].deflection : 1.0f;
    spec.boost = haveActive ? m_entries[a].strokeBoost : 1.3f;
    const bool haveModel = c >= 0 && c < m_count && m_entries[c].model && m_entries[c].model->IsLoaded();
    spec.half_width = haveModel ? m_entries[c].model->tipHalfWidth : 0.2f;
    spec.radius = haveModel ? m_entries[c].model->tipRadius : 0.3f;
    spec.butt_radius = haveModel ? m_entries[c].model->buttRadius : 0.3f;
  }
  return over;
}

bool CueManager::SetBDEStickSpec(int slot, BDEStickSpec* spec) {
  (void)slot;
  if (spec == nullptr) return false;
  SetBDEStickSpec(-1, *spec);
  return true;
}

double CueManager::GetStrokeBoost() {
  const int a = GetActiveCueIndex();
  if (a < 0 || a >= m_count) return 1.3;
  if (OverrideActive()) return m_override.spec.boost;
  return m_entries[a].strokeBoost;
}

double CueManager::GetMaxStrokeSpeed(int c, double theta) const {
  if (c == -1) c = m_currentCue;
  if (c < 0 || c >= m_count) return 230.0;
  double v = 230.0;
  switch (m_entries[c].type) {
    case CUE_TYPE_PLAY:
    case CUE_TYPE_SHAFT:
    case CUE_TYPE_PLAY_UK:
      // Raising the butt costs speed: level gives 230, and 60 degrees gives (0.2 + 0.6) * 230 =
      // 184. A default cue then keeps 85 percent, 195.5 when level.
      v = (0.4 * std::cos(theta) + 0.6) * 230.0;
      if (IsDefaultCue(c)) v *= 0.85;
      break;
    case CUE_TYPE_BREAK:
      v = 250.0;
      break;
    case CUE_TYPE_JUMP:
      v = (0.4 * std::cos(theta) + 0.6) * 150.0;
      break;
    default:
      v = 230.0;
      break;
  }
  // Scales whatever the switch chose, so 230 becomes about 250.4. The early return for a missing
  // cue does not pass through here.
  if (GameUsesUKCue(GameType())) v *= 1.0885714285714283;
  return v;
}

// Undoes CueStick::ContactToTip, turning a sideways tip offset into the contact point on the ball.
// The third component passes through unchanged.
void CueManager::GetContactOffset(int c, const double in[3], double out[3]) const {
  double w, r;
  TipOf(c, &w, &r);
  if (c < 0) geLogPrintf(g_MessageLogger, 0, 2, "CueManager::GetCueType - using default cue type for game");
  out[0] = in[0];
  out[1] = in[1];
  out[2] = in[2];
  const double m = std::sqrt(in[0] * in[0] + in[1] * in[1]);
  // k is the offset where contact passes between dome and rim. With w = 0.2 and r = 0.3 it is
  // about 0.867: a round tip at 0.5 touches at 0.5 / 1.3 = 0.385, and at 1.0 it touches at 1.0 -
  // 0.2 = 0.8.
  const double k = (r + 1.0) * w / r;
  const bool round =
      c < 0 || c >= m_count || m_entries[c].type == CUE_TYPE_PLAY || m_entries[c].type == CUE_TYPE_PLAY_UK;
  double scale;
  if (round) {
    scale = (m >= k && m > 0.0) ? (m - w) / m : 1.0 / (r + 1.0);
  } else if (m <= w) {
    // A flat tip that still covers the centre line touches the ball at its centre.
    scale = 0.0;
  } else {
    scale = m <= k ? (m - w) / m : 1.0 / (r + 1.0);
  }
  out[0] *= scale;
  out[1] *= scale;
}

void CueManager::SetOverride(const char* cue, const char* shaft, const BDEStickSpec& spec, int pivotMode) {
  FillBlock(m_override, cue, shaft, spec);
  m_overridePivotMode = pivotMode;
  if (g_Game != nullptr) g_Game->h_PivotMode = uint8_t(pivotMode);
}

void CueManager::SaveOverride() { m_saved = m_override; }

void CueManager::RestoreOverride() { m_override = m_saved; }

// The pivot mode goes to the game's undo record here, while SetOverride writes the live one.
void CueManager::SetSavedOverride(const char* cue, const char* shaft, const BDEStickSpec& spec,
                                  int pivotMode) {
  FillBlock(m_saved, cue, shaft, spec);
  if (g_Game != nullptr) g_Game->h_Undo.h_PivotMode = uint8_t(pivotMode);
}
