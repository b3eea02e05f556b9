// The help line, the legend, the replay rate, the angle readout, the shot
// clock, the frame rate, the recording picture and the training texts.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "dialogs/status/StatusInputs.h"
#include "dialogs/status/StatusTexts.h"
#include "dialogs/status/gwStatus.h"
#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "match/aids/ShotClock.h"
#include "match/game/Game.h"
#include "match/links/PlayersLink.h"
#include "ui/toolkit/uiPicture.h"

namespace {

// Keeps the small readouts around the table in step with the game: the help line, mouse and mode
// legend, replay rate, cue angle, shot clock and training texts. Inputs come from
// links::StatusIn() and the game; several methods remember the last value they wrote and call
// SetDirty only when it changes. UpdateLegend notices a new control mode and calls UpdateHelpText,
// which picks the advice and passes it to SetHelpLineText. The shot clock is split in two:
// CheckShotClock asks for a repaint, DrawShotClock paints.
bool PlaybackActive(int recorderState) { return recorderState != 0 && recorderState != 4; }

// The shooter is a person at this computer (local, online here or a profile player).
bool PersonShooter() {
  // Without a game or players there is no valid shooter to look up, so the answer is false before
  // links::Players() is asked.
  if (!g_Game || g_Game->h_PlayerCount == 0) return false;
  const int kind = links::Players().Kind(g_Game->h_Shooter);
  return kind == PLAYER_LOCAL || kind == PLAYER_ONLINE || kind == PLAYER_PROFILE;
}

}  // namespace

void gwStatus::UpdateHelpLine() {
  // Emptied first because UpdateHelpText can return without writing, and the previous advice would
  // then stay on the line.
  SetText(ID_HELP, "");
  StatusInputs& in = links::StatusIn();
  if (in.Pref(UP_PROMPTS) == 0 || PlaybackActive(in.RecorderState())) {
    Show(ID_HELP, false);
    Show(ID_HELP_CLOSE, false);
    SetDirty(1);
    return;
  }
  // The line must be shown before UpdateHelpText runs, since that method returns at once while
  // ID_HELP is hidden.
  Show(ID_HELP, true);
  Show(ID_HELP_CLOSE, true);
  UpdateHelpText();
  SetDirty(1);
}

void gwStatus::UpdateHelpText() {
  StatusInputs& in = links::StatusIn();
  if (in.GameIdle() || !IsShown(ID_HELP)) return;
  const bool online = OnlineWithoutSession();
  // When the shooter is not a person here there is nothing to advise, so the line is emptied;
  // online play without a session still gets its text.
  if (!PersonShooter() && !online) {
    SetHelpLineText("");
    return;
  }
  static const char kCursorHelp[] = "Press Alt to remove cursor and return to game control";
  // A visible cursor outranks the control mode: its advice replaces whatever the mode would say.
  if (in.GameCursorOn()) {
    SetHelpLineText(kCursorHelp);
    return;
  }
  // The cursor's advice goes with the cursor, also in the modes that keep their text.
  if (const uiWnd* help = GetDlgItem(ID_HELP); help && std::strcmp(help->GetCaption(), kCursorHelp) == 0)
    SetHelpLineText("");
  const bool autoDistance = in.Pref(1) != 0;
  const bool autoActive = in.AutoDistanceActive();
  switch (in.ControlMode()) {
    case 2:
    case 14:
      // With the preference on, the advice has two stages: placing the cue while the automatic
      // distance is active, then shooting once it is not. With it off, one longer text covers
      // everything.
      if (autoDistance)
        SetHelpLineText(autoActive ? "Rotate aim with mouse, press A to place cue and drop down"
                                   : "Press and hold S and move mouse back and forward to shoot");
      else
        SetHelpLineText(
            "Rotate aim with mouse, press and hold S and move mouse back and forward to shoot, move cue tip "
            "by "
            "pressing E and moving mouse");
      break;
    case 4:
      SetHelpLineText(
          "Rotate view with mouse, hold down V key and move mouse to change view center, press A to return "
          "to "
          "aim mode");
      break;
    case 6:
      if (autoDistance)
        SetHelpLineText(autoActive
                            ? "Rotate aim with mouse, press A to place cue and drop down, move ball by "
                              "holding M and moving mouse"
                            : "Press and hold S and move mouse back and forward to shoot");
      else
        SetHelpLineText(
            "Move ball by holding M and moving mouse, rotate aim with mouse, press and hold S and move mouse "
            "back "
            "and forward to shoot");
      break;
    case 8:
      SetHelpLineText("Use the + and - keys to change the replay rate");
      break;
    case 10:
    case 11:
    case 13:
    case 15:
      SetHelpLineText("");
      break;
    case 16:
      SetHelpLineText(
          "Use the playback controls to control the playback, Alt to switch to game controls and move view "
          "with "
          "the mouse. Alt to go back to cursor for playback controls.");
      break;
    // A mode not listed keeps the text already there, unlike 10, 11, 13 and 15, which empty the
    // line.
    default:
      break;
  }
}

void gwStatus::SetHelpLineText(const char* text) {
  if (!IsShown(ID_HELP)) return;
  SetText(ID_HELP, text);
  // The close button follows the text: a null or empty text hides it, so it does not stand beside
  // a blank line.
  Show(ID_HELP_CLOSE, text && *text);
  SetDirty(1);
}

void gwStatus::ShowLegend(bool show) {
  for (int32_t id : std::initializer_list<int32_t>{ID_MODE_TEXT, ID_MODE_BOX, ID_MODE_FRAME, ID_MOUSE_TEXT,
                                                   ID_MOUSE_BOX, ID_MOUSE_FRAME})
    Show(id, show);
}

void gwStatus::UpdateLegend() {
  StatusInputs& in = links::StatusIn();
  const int mode = in.ControlMode(), mouse = in.MouseFunction();
  const int modifier = g_Game ? g_Game->h_AmplifyMode : 0;
  // All three values must be unchanged to skip the work; without a game the modifier counts as 0.
  if (mode == m_lastMode && mouse == m_lastMouse && modifier == m_lastModifier) return;
  SetText(ID_MODE_TEXT, status::ModeText(mode));
  std::string text = status::MouseText(mouse);
  const bool applies =
      modifier != 0 && mouse != 1 && mouse != 5 && mouse != 6 && mouse != 7 && mouse != 9 && mouse != 11;
  if (applies) text += status::ModifierSuffix(modifier);
  SetText(ID_MOUSE_TEXT, text.c_str());
  m_lastMode = mode, m_lastMouse = mouse, m_lastModifier = modifier;
  // The advice depends on the control mode, so it is chosen again whenever the legend changes.
  UpdateHelpText();
  SetDirty(1);
}

void gwStatus::ShowAmplifyState(bool on) {
  // Repeated calls with the same state end here, so the sound plays once when the state turns on.
  if ((int)on == m_amplify) return;
  m_amplify = on;
  if (uiWnd* w = GetDlgItem(ID_MOUSE_TEXT)) w->SetTextColor(status::AmplifyColour(on, m_mouseColour));
  if (on) links::StatusIn().PlayEffectSound(18, 100);
  SetDirty(1);
}

void gwStatus::ShowReplayInfo(bool show) {
  const bool on = show && PanelsShown(1);
  for (int32_t id : std::initializer_list<int32_t>{ID_REPLAY_RATE, ID_REPLAY_LABEL, ID_REPLAY_FRAME})
    Show(id, on);
  if (on) {
    // Any exponent other than 99 now counts as changed, so the next UpdateReplayRate writes the
    // rate and label afresh.
    m_lastRate = 99;
    ShowAngleReadout(false);
  }
  SetDirty(1);
}

// Returns true only when the text was rewritten; an unchanged exponent costs no repaint.
bool gwStatus::UpdateReplayRate() {
  const int e = links::StatusIn().ReplayRateExponent();
  if (e == m_lastRate) return false;
  SetText(ID_REPLAY_RATE, status::ReplayRateText(e).c_str());
  SetText(ID_REPLAY_LABEL, "Replay");
  m_lastRate = e;
  SetDirty(1);
  return true;
}

void gwStatus::UpdateAngleReadout() {
  StatusInputs& in = links::StatusIn();
  if (in.ReplayRunning() || PlaybackActive(in.RecorderState())) return;
  if ((PersonShooter() || OnlineWithoutSession()) && PanelsShown(1) && !in.AutoDistanceActive() &&
      in.CueAngleKeyDown() && !in.ChatInputActive()) {
    ShowAngleReadout(true);
    // Radians become degrees: a butt angle of 0.1 gives 5.7296 and is shown as "5.7".
    const float degrees = g_Game ? (float)(g_Game->h_Stroke.buttAngle * 57.29577951) : 0.0f;
    if (degrees != m_lastAngle) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%3.1f", degrees);
      SetText(ID_ANGLE_VALUE, buf);
      m_lastAngle = degrees;
      SetDirty(1);
    }
    return;
  }
  ShowAngleReadout(false);
}

void gwStatus::ShowAngleReadout(bool show) {
  if (show == m_angleShown) return;
  m_angleShown = show;
  for (int32_t id :
       std::initializer_list<int32_t>{ID_ANGLE_VALUE, ID_ANGLE_LABEL, ID_ANGLE_FRAME, ID_ANGLE_DEVICE})
    Show(id, show);
  // Hiding the readout takes the cue picture along, but showing it does not bring the picture
  // back; UpdateCueAngleIcon decides that.
  if (!show) Show(ID_CUE_PICTURE, false);
  SetDirty(1);
}

bool gwStatus::UpdateCueAngleIcon() {
  // Hidden first, so every early return below leaves it hidden; only the end of the method shows
  // it and returns true.
  Show(ID_CUE_PICTURE, false);
  StatusInputs& in = links::StatusIn();
  if (in.ReplayRunning() || PlaybackActive(in.RecorderState())) return false;
  if (!(PersonShooter() || OnlineWithoutSession()) || in.ChatInputActive() || !in.CueAngleKeyDown())
    return false;
  // Display mode 0 needs its panels shown, mode 2 never has the picture, and other modes pass both
  // tests.
  if (!PanelsShown(1) && m_displayMode == 0) return false;
  if (m_displayMode == 2) return false;
  uiWnd* cue = GetDlgItem(ID_CUE_PICTURE);
  if (!cue || !g_Game) return false;
  const double angle = g_Game->h_Stroke.buttAngle;
  if (angle != m_lastCueAngle) {
    const geRect& r = cue->GetRect();
    // The pivot lies 9 scaled units right of the picture at half its height: at scale 1 with right
    // 100, top 20 and bottom 60 it is (109, 40).
    const float px = (float)std::lround(9.0f * GetScaleX() + (float)r.right);
    const float py = (float)(r.top + r.bottom) * 0.5f;
    // The last row of the matrix moves the pivot back onto itself after the turn; at angle 0 it is
    // all zeros and the picture stays put.
    const float c = std::cos((float)angle), s = std::sin((float)angle);
    // Rows of a 3x4 matrix: rotation about Z around the pivot.
    const float m[12] = {c, s, 0, -s, c, 0, 0, 0, 1, px - c * px + s * py, py - s * px - c * py, 0};
    for (int i = 0; i < 12; ++i) m_cueTransform[i] = m[i];
    cue->SetTransform(m_cueTransform);
    m_lastCueAngle = angle;
  }
  Show(ID_CUE_PICTURE, true);
  return true;
}

void gwStatus::CheckShotClock() {
  uint8_t count = 0;
  int16_t length = 0;
  if (ShotClock_GetSettings(&count, &length) <= 0 || !ShotClock_IsRunning()) return;
  const int left = ShotClock_TimeLeft();
  // Repaints only when the time left changes, not on every call.
  if (left != m_lastClock) {
    m_lastClock = left;
    SetDirty(1);
  }
}

void gwStatus::DrawShotClock() {
  uint8_t count = 0;
  int16_t length = 0;
  if (ShotClock_GetSettings(&count, &length) <= 0 || !ShotClock_IsRunning()) return;
  geDisplay* d = GetDisplay();
  uiWnd* bar = GetDlgItem(ID_SHOT_CLOCK);
  uiWnd* back = GetDlgItem(ID_SHOT_CLOCK_BACK);
  uiWnd* border = GetDlgItem(ID_SHOT_CLOCK_BORDER);
  // The bar's rectangle places all the layers, so nothing is drawn without it. UpdateFonts hides
  // the three clock controls; here they only lend their rectangle and bitmaps.
  if (!d || !bar) return;
  const geRect r = bar->GetScreenRect();
  if (back && back->GetBitmap(0)) d->DrawTexture(back->GetBitmap(0), &r, nullptr, 0, true);
  const float fraction = ShotClock_FractionLeft();
  if (fraction > 0.0f && bar->GetBitmap(0)) {
    geTexture* t = bar->GetBitmap(0);
    const int32_t w = r.right - r.left;
    // The bar shrinks towards its right edge, and the texture is cropped by the same fraction
    // instead of squeezed. With 0.25 left, a 200 pixel bar draws its last 50 pixels from the last
    // 32 columns of a 128 pixel texture.
    const int32_t part = (int32_t)std::floor((float)w * fraction);
    const geRect target{r.right - part, r.top, r.right, r.bottom};
    const int32_t tw = uiPicture::ImageWidth(t), th = uiPicture::ImageHeight(t);
    const int32_t sp = (int32_t)std::floor((float)tw * fraction);
    const geRect source{tw - sp, 0, tw, th};
    d->DrawTexture(t, &target, &source, 0, false);
  }
  if (count > 0 && m_drawFont && g_Game) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", ShotClock_GetExtensionsLeft(g_Game->h_Shooter));
    const int32_t w = m_drawFont->GetTextWidth(buf), h = m_drawFont->GetHeight();
    // The number is centred on the bar and its shadow offset by an eighth of the font height, 3
    // pixels for a height of 24. The shadow is drawn first so that the number covers it.
    const int32_t x = (r.left + r.right - w) / 2, y = (r.top + r.bottom - h) / 2, shift = h / 8;
    m_drawFont->DrawText(x + shift, y + shift, 0xFF000000, 0, buf, 0, nullptr, 0, 0);
    m_drawFont->DrawText(x, y, 0xFFFEDC73, 0, buf, 0, nullptr, 0, 0);
  }
  if (border && border->GetBitmap(0)) d->DrawTexture(border->GetBitmap(0), &r, nullptr, 0, true);
}

void gwStatus::SetFrameRate(float fps) {
  char buf[16];
  // Adding 0.5 before the cut rounds to the nearest whole rate: 59.6 becomes 60.
  std::snprintf(buf, sizeof buf, "%d", (int)(fps + 0.5f));
  SetText(ID_FRAME_RATE, buf);
  // Measured only while the rate is shown: a status display made since shows it too.
  Show(ID_FRAME_RATE, true);
  SetDirty(1);
}

void gwStatus::ShowFrameRate(bool on) {
  // Cleared only when the rate was hidden, so an old figure does not reappear and a repeated call
  // keeps the current one.
  if (on && !IsShown(ID_FRAME_RATE)) SetText(ID_FRAME_RATE, "");
  Show(ID_FRAME_RATE, on);
  SetDirty(1);
}

void gwStatus::UpdateRecordingIcon() {
  // State 4 is the one nonzero state PlaybackActive leaves out, so the help line and angle readout
  // go on working while this picture is shown.
  const bool recording = links::StatusIn().RecorderState() == 4;
  if (recording != IsShown(ID_RECORDING)) {
    Show(ID_RECORDING, recording);
    SetDirty(1);
  }
}

void gwStatus::SetTrainingText(const char* title, const char* body) {
  SetText(ID_TRAIN_TITLE, title);
  SetText(ID_TRAIN_BODY, body);
  SetDirty(1);
}

void gwStatus::ShowTrainingText(bool show) {
  m_trainingShown = show;
  Show(ID_TRAIN_TITLE, show);
  Show(ID_TRAIN_BODY, show);
  SetDirty(1);
}

void gwStatus::ShowTrickTitle(const char* text) {
  // When the panels are off the new title is not stored, so the caller must pass it again once
  // they are shown.
  if (PanelsShown(2)) {
    SetText(ID_TRICK_TITLE, text);
    Show(ID_TRICK_TITLE, true);
  } else {
    Show(ID_TRICK_TITLE, false);
  }
  SetDirty(1);
}
