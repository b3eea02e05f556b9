/*
 * Runs a playback control bar and an overlay that draws marks along the pointer's strokes.
 * HandleMouse maps window points into the bar's own coordinates, finds the control hit and gives
 * back its id and value. A pressed control is captured and gets the later ticks until it answers 0
 * to a release or another press takes its place. Values set by the host go through the same
 * HandleEvent methods as the pointer's events. The overlay collects points in a ring buffer, and
 * each draw turns the new ones into marks.
 */
#include "media/player/rhMediaControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/log/geMessageLogger.h"
#include "media/player/rhARKMan.h"
#include "media/player/rhFont.h"
#include "media/player/rhVideoOutputD3D.h"

namespace {
// Points travel packed in 32 bits, x in the low half and y in the high half; null data reads as 0.
int PointX(const void* data) { return data ? int(*static_cast<const uint32_t*>(data) & 0xFFFF) : 0; }
int PointY(const void* data) { return data ? int(*static_cast<const uint32_t*>(data) >> 16) : 0; }
}  // namespace

// ---- controls

rhButton::rhButton(rhVideoOutputD3D* output, rhARKMan* ark, int x, int y, const char* normal)
    : rhControl(x, y, 0, 0), m_Normal(output) {
  // The control takes its size from the normal image, so one that fails to load leaves it 0 by 0.
  if (m_Normal.LoadImage(normal, ark) == 0) {
    m_W = m_Normal.Width();
    m_H = m_Normal.Height();
  }
}

void rhButton::Draw(int ox, int oy) {
  if (m_Visible) Current()->Draw({m_X + ox, m_Y + oy, m_W, m_H});
}

rhButton2State::rhButton2State(rhVideoOutputD3D* output, rhARKMan* ark, int x, int y, const char* normal,
                               const char* active)
    : rhButton(output, ark, x, y, normal), m_Active(output) {
  m_Active.LoadImage(active, ark);
}

int rhButton2State::HandleEvent(int type, int, const void*, int value, int* out) {
  if (type == RH_CTL_PRESSED) m_State = m_State ? 0 : 1;
  if (type == RH_CTL_SET_VALUE && value != m_State) m_State = value;
  *out = m_State;
  return m_State;
}

int rhButtonPush::HandleEvent(int type, int time, const void*, int, int* out) {
  // The button stays down until a tick more than kHoldMs after the press, however short the click.
  // Another press in that time does not restart the count.
  if (type == RH_CTL_PRESSED && !m_State) {
    m_State = 1;
    m_PressTime = time;
  } else if (type == RH_CTL_RELEASED) {
    *out = m_State;
    return 1;  // held until a tick lets it go
  } else if (type == RH_CTL_TICK && m_State && time > m_PressTime + kHoldMs) {
    m_State = 0;
  }
  *out = m_State;
  return m_State;
}

rhButtonSlider::rhButtonSlider(rhVideoOutputD3D* output, rhARKMan* ark, int x0, int y0, int x1, int y1,
                               const char* normal, const char* active, const rhRange& range)
    : rhButton2State(output, ark, x0, y0, normal, active),
      m_StartX(x0),
      m_StartY(y0),
      m_EndX(x1),
      m_EndY(y1),
      m_Range(range) {}

// On a track from 423 to 481 with origin 0 and range 100, a marker at 452 is 29/58 of the way and
// gives 50. An axis without length counts as 0 instead of dividing by it. The x value goes in the
// low 16 bits, y in the high.
int rhButtonSlider::Value() const {
  const int lx = m_EndX - m_StartX, ly = m_EndY - m_StartY;
  const float fx = lx ? float(m_X - m_StartX) / float(lx) : 0.0f;
  const float fy = ly ? float(m_Y - m_StartY) / float(ly) : 0.0f;
  const int vx = int(fx * float(m_Range.rangeX) + 0.5f) + m_Range.originX;
  const int vy = int(fy * float(m_Range.rangeY) + 0.5f) + m_Range.originY;
  return (vx & 0xFFFF) | vy << 16;
}

// Undoes Value for x only: the argument is a plain x value, not the packed pair, and y is placed
// as for 0. On the same track 50 gives 423 + 29 = 452, while 150 would give 510 and is clamped to
// 481.
void rhButtonSlider::PlaceFromValue(int value) {
  auto place = [](int start, int end, int v, int origin, int range) {
    if (range == 0) return start;
    const int p = start + int(float(end - start) * float(v - origin) / float(range) + 0.5f);
    return std::clamp(p, std::min(start, end), std::max(start, end));
  };
  m_X = place(m_StartX, m_EndX, value, m_Range.originX, m_Range.rangeX);
  m_Y = place(m_StartY, m_EndY, 0, m_Range.originY, m_Range.rangeY);
}

int rhButtonSlider::HandleEvent(int type, int, const void* data, int value, int* out) {
  switch (type) {
    case RH_CTL_PRESSED:
      // Remembers where the marker was grabbed: pressed at 455 with the marker at 452, the offset
      // is 3. Ticks subtract it, so the marker does not jump to the pointer.
      m_GrabX = PointX(data) - m_X;
      m_GrabY = PointY(data) - m_Y;
      m_State = 1;
      *out = 1;
      return 1;
    case RH_CTL_RELEASED:
      m_State = 0;
      *out = 0;
      return 0;
    case RH_CTL_TICK:
      if (m_State) {
        // The min and max allow a track that runs backwards, as std::clamp needs its limits in
        // order.
        m_X = std::clamp(PointX(data) - m_GrabX, std::min(m_StartX, m_EndX), std::max(m_StartX, m_EndX));
        m_Y = std::clamp(PointY(data) - m_GrabY, std::min(m_StartY, m_EndY), std::max(m_StartY, m_EndY));
      }
      *out = Value();
      return m_State;
    case RH_CTL_SET_VALUE:
      PlaceFromValue(value);
      *out = m_State;
      return m_State;
    case RH_CTL_SET_RANGE:
      // The marker keeps its place until the next set value, although Value already counts in the
      // new range.
      if (data) m_Range = *static_cast<const rhRange*>(data);
      *out = m_State;
      return m_State;
    default:
      *out = m_State;
      return m_State;
  }
}

int rhText::DrawX() const {
  if (!m_Font) return m_X;
  // A text 100 wide in a box of 420 at x 50 has a gap of 320 and starts at 210 when centred. Text
  // wider than the box gives a negative gap and starts left of it.
  const int gap = m_W - m_Font->GetTextWidth(m_Text.c_str());
  if (m_Align & kRight) return m_X + gap;
  if (m_Align & kCentre) return m_X + gap / 2;
  return m_X;
}

void rhText::Draw(int ox, int oy) {
  if (!m_Visible || !m_Font || m_Text.empty()) return;
  m_Font->DrawText(DrawX() + ox, m_Y + oy, m_Colour, 0, m_Text.c_str());
}

int rhText::HandleEvent(int type, int, const void* data, int, int* out) {
  // The text is copied, so the caller's buffer may be temporary; null clears it.
  if (type == RH_CTL_SET_VALUE) m_Text = data ? static_cast<const char*>(data) : "";
  *out = 0;
  return 0;
}

// ---- the bar

rhMediaControl::rhMediaControl(rhVideoOutputD3D* output, rhARKMan* ark)
    : m_Output(output), m_Ark(ark), m_Background(output) {}

rhMediaControl::~rhMediaControl() {
  // Text controls hold plain pointers to the fonts, so the controls go before the font members are
  // destroyed.
  for (auto& e : m_Controls) e.control.reset();
}

// The caller owns the font returned. The loaded bytes are freed here on success and failure alike,
// and a text whose font is null is not drawn.
rhFontD3D* rhMediaControl::LoadFont(const char* name) {
  uint8_t* data = nullptr;
  const int size = m_Ark ? m_Ark->LoadMember(&data, nullptr, "rh.ark", name) : -1;
  if (size <= 0 || !data) {
    delete[] data;
    geLogPrintf(g_MessageLogger, 0, 0, "rhMediaControl::Create - Can't open %s", name);
    return nullptr;
  }
  rhFontD3D* font = m_Output ? m_Output->CreateVideoFont(data, size_t(size)) : nullptr;
  delete[] data;
  if (!font) geLogPrintf(g_MessageLogger, 0, 0, "could not create font");
  return font;
}

// Takes ownership of the control, which is deleted if the bar is full. The order of adding counts:
// controls are drawn in it, and the first visible one under the pointer gets a press.
void rhMediaControl::Add(int id, rhControl* control) {
  if (m_Count >= kMaxControls) {
    delete control;
    return;
  }
  m_Controls[m_Count].id = id;
  m_Controls[m_Count].control.reset(control);
  ++m_Count;
}

void rhMediaControl::Create() {
  if (m_Background.LoadImage("Controls_BG_512x512.tga", m_Ark) == 0) {
    m_BackWidth = m_Background.Width();
    m_BackHeight = m_Background.Height();
  }
  m_TitleFont.reset(LoadFont("Arial12.fnt"));
  m_TimeFont.reset(LoadFont("Arial11.fnt"));
  if (m_TimeFont) m_TimeFont->SetFixedDigits(true, true);
  auto push = [this](int id, int x, int y, const char* stem) {
    const std::string gray = std::string(stem) + "_small_gray.tga", lit = std::string(stem) + "_small.tga";
    Add(id, new rhButtonPush(m_Output, m_Ark, x, y, gray.c_str(), lit.c_str()));
  };
  auto twoState = [this](int id, int x, int y, const char* stem) {
    const std::string gray = std::string(stem) + "_small_gray.tga", lit = std::string(stem) + "_small.tga";
    Add(id, new rhButton2State(m_Output, m_Ark, x, y, gray.c_str(), lit.c_str()));
  };
  push(kForward, 290, 57, "Forward");
  push(kRewind, 162, 57, "Rewind");
  push(kSkipForward, 361, 58, "SkipForward");
  push(kSkipBackward, 116, 58, "SkipBackward");
  twoState(kStretch, 16, 58, "StretchScreen");
  twoState(kReduce, 54, 58, "ReduceScreen");
  Add(kVolume, new rhButtonSlider(m_Output, m_Ark, 423, 65, 481, 65, "Marker_small_gray.tga",
                                  "Marker_small.tga", {0, 0, 100, 0}));
  Add(kPosition, new rhButtonSlider(m_Output, m_Ark, 18, 33, 395, 33, "Marker_small_gray.tga",
                                    "Marker_small.tga", {0, 0, 60, 0}));
  push(kPlay, 236, 55, "Play");
  push(kPause, 236, 55, "Pause");
  // Play and Pause share one spot, so Pause starts hidden. It is reached as the last control
  // added, so this line has to follow its push directly.
  m_Controls[m_Count - 1].control->SetVisible(false);
  Add(kTitle, new rhText(m_TitleFont.get(), 50, 8, 420, 0xffa0a0a0u, rhText::kCentre));
  Add(kTime, new rhText(m_TimeFont.get(), 420, 32, 80, 0xff000000u, rhText::kRight));
}

rhControl* rhMediaControl::Find(int id) const {
  for (int i = 0; i < m_Count; ++i)
    if (m_Controls[i].id == id) return m_Controls[i].control.get();
  return nullptr;
}

// Ids 1 to 5 double as modes; other ids leave the mode alone. Mode 1 shows Pause, 2 and 3 show
// Play, and 4 and 5 are recorded without touching the buttons.
void rhMediaControl::UpdateMode(int id) {
  if (id < 1 || id > 5) return;
  m_Mode = id;
  rhControl* play = Find(kPlay);
  rhControl* pause = Find(kPause);
  if (id == 1) {
    if (play) play->SetVisible(false);
    if (pause) pause->SetVisible(true);
  } else if (id == 2 || id == 3) {
    if (play) play->SetVisible(true);
    if (pause) pause->SetVisible(false);
  }
}

void rhMediaControl::PlaceBar() {
  int w = 0, h = 0;
  if (m_Output) m_Output->GetWindowSize(&w, &h);
  // Shrinks the bar to fit but never enlarges it. A bar 500 wide in a window 275 wide gets 275 /
  // 550 = 0.5, so it is drawn 250 wide from x 12.
  m_Scale = std::min(float(w) / (float(m_BackWidth) * 1.1f), 1.0f);
  // A window without width gives 0, which the next line would divide by.
  if (m_Scale <= 0.0f) m_Scale = 1.0f;
  m_InvScale = 1.0f / m_Scale;
  m_OriginX = std::max(int(float(w) - float(m_BackWidth) * m_Scale) / 2, 0);
  m_OriginY = std::max(int(float(h) - float(m_BackHeight) * m_Scale - 20.0f * m_Scale), 0);
}

void rhMediaControl::HandleMouse(int* id, int* value, int type, int time, const void*, int position) {
  *id = *value = 0;
  PlaceBar();
  const int wx = position & 0xFFFF, wy = position >> 16;
  // Undoes the placement: with origin 12, 340 and scale 0.5, window point 112, 360 becomes bar
  // point 200, 40.
  const int bx = int(float(wx - m_OriginX) * m_InvScale), by = int(float(wy - m_OriginY) * m_InvScale);
  // Bar points of a pointer below or right of the origin fit 16 bits each.
  const uint32_t packed = uint32_t(std::max(bx, 0) & 0xFFFF) | uint32_t(std::max(by, 0) & 0xFFFF) << 16;
  switch (type) {
    case RH_CTL_PRESSED:
      if (!m_Visible) return;
      for (int i = 0; i < m_Count; ++i) {
        rhControl* c = m_Controls[i].control.get();
        if (!c->Visible() || !c->Contains(bx, by)) continue;
        int out = 0;
        c->HandleEvent(type, time, &packed, 0, &out);
        *id = m_Controls[i].id;
        *value = out;
        m_Captured = i;
        UpdateMode(*id);
        m_LastId = *id;
        return;
      }
      return;
    case RH_CTL_RELEASED:
      if (m_Visible && m_Captured >= 0) {
        int out = 0;
        // A push button answers 1 here, so it stays captured and still gets the ticks that let it
        // go.
        if (m_Controls[m_Captured].control->HandleEvent(type, time, &packed, 0, &out) == 0) m_Captured = -1;
      }
      return;
    case RH_CTL_TICK: {
      // The bar shows while the pointer is in the output at or below the bar's top edge, even to
      // the left or right of it.
      m_Visible = m_Output && m_Output->ContainsPoint(wx, wy) && by >= 0 && wy >= m_OriginY;
      if (m_Visible && m_Mode == 1) {
        // 3725 seconds read 01:02:05; a time before the start counts as 0.
        const int s = std::max((time - m_StartTime) / 1000, 0);
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60);
        SetControlValue(kTime, time, text, 0);
        SetControlValue(kPosition, time, nullptr, time / 1000);
      }
      // Comes after the position update above and runs even with the bar hidden, so a marker being
      // dragged follows the pointer rather than the play time.
      if (m_Captured >= 0) {
        int out = 0;
        if (m_Controls[m_Captured].control->HandleEvent(type, time, &packed, 0, &out) != 0) {
          *id = m_Controls[m_Captured].id;
          *value = out;
        }
      }
      return;
    }
    case RH_CTL_LEFT:
      m_Visible = false;
      return;
    default:
      return;
  }
}

// Returns the control's answer, or -1 for an unknown id. Setting an id from 1 to 5 changes the
// mode just as a press does.
int rhMediaControl::SetControlValue(int id, int time, const void* data, int value) {
  rhControl* c = Find(id);
  if (!c) return -1;
  int out = 0;
  const int answer = c->HandleEvent(RH_CTL_SET_VALUE, time, data, value, &out);
  UpdateMode(id);
  m_LastId = id;
  return answer;
}

int rhMediaControl::SetPositionRange(int time, const rhRange& range) {
  rhControl* c = Find(kPosition);
  if (!c) return -1;
  int out = 0;
  c->HandleEvent(RH_CTL_SET_RANGE, time, &range, 0, &out);
  m_LastId = kPosition;
  return 0;
}

void rhMediaControl::DrawBar() {
  m_Background.Draw({0, 0, m_BackWidth, m_BackHeight});
  for (int i = 0; i < m_Count; ++i) m_Controls[i].control->Draw(0, 0);
}

// ---- the user overlay

rhUserOverlay::rhUserOverlay(rhVideoOutputD3D* output, rhARKMan* ark)
    : rhSurface(output, kSlot), m_Output(output), m_Ark(ark), m_Marker(output) {}

int rhUserOverlay::Init() {
  if (!m_Output) return -1;
  const int w = std::max(m_Output->DesktopWidth() / 2, 1), h = std::max(m_Output->DesktopHeight() / 2, 1);
  if (m_Output->CreateSurface(kSlot, this, w, h, RH_SURFACE_TEXTURE_TYPE_RENDER_TARGET) != 0) return -1;
  m_Output->SetSurfaceDisposition(kSlot, RH_DISP_CLIENT, {});
  m_Marker.LoadImage("Marker_small.tga", m_Ark);
  return 0;
}

void rhUserOverlay::AddPoint(int x, int y) {
  const int at = m_Write.load();
  // The point is stored before m_Write moves on, so Draw does not reach a slot still being filled.
  // The exchange lets one point alone begin the new stroke.
  m_Points[at] = {x, y, m_NewStroke.exchange(false)};
  m_Write = (at + 1) % kRing;
}

int rhUserOverlay::Draw() {
  int ww = 0, wh = 0;
  m_Output->GetWindowSize(&ww, &wh);
  const rhOverlaySlot& slot = m_Output->Slot(kSlot);
  const float sx = ww > 0 ? float(slot.m_Width) / float(ww) : 1.0f;
  const float sy = wh > 0 ? float(slot.m_Height) / float(wh) : 1.0f;
  const int mw = std::max(m_Marker.Width() / 2, 1), mh = std::max(m_Marker.Height() / 2, 1);
  int drawn = 0;
  auto mark = [&](float x, float y) {
    m_Marker.Draw({int(x * sx), int(y * sy), mw, mh});
    ++drawn;
  };
  // The end is read once, so points added during the draw wait for the next one.
  const int end = m_Write.load();
  for (int i = m_Read.load(); i != end; i = (i + 1) % kRing) {
    const Point p = m_Points[i];
    // -1 means there is no point to connect from. The last point is kept between draws, so a
    // stroke carries on across them.
    if (p.start) m_LastX = m_LastY = -1;
    if (m_LastX < 0) {
      mark(float(p.x), float(p.y));
    } else {
      const float dx = float(p.x - m_LastX), dy = float(p.y - m_LastY);
      const float d = std::sqrt(dx * dx + dy * dy);
      // With a step of 4 and points 10 apart, n is 3 and the marks fall at 4, 8 and 12, the last
      // just past the point. Two equal points give one mark on the spot.
      const int n = int(d / float(kStep)) + 1;
      const float ux = d > 0 ? dx / d : 0.0f, uy = d > 0 ? dy / d : 0.0f;
      for (int k = 1; k <= n; ++k)
        mark(float(m_LastX) + ux * float(kStep * k), float(m_LastY) + uy * float(kStep * k));
    }
    m_LastX = p.x;
    m_LastY = p.y;
  }
  m_Read = end;
  return drawn;
}
