#pragma once
// The transport bar drawn over the picture (push buttons, two-state
// buttons, sliders and texts on a background, all from "rh.ark") and the
// user overlay, a render-target surface in slot 3 on which the mouse leaves
// a trail of markers. Both are optional parts of a media player; the game's
// movie player asks for neither.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "media/player/rhBaseOutput.h"
#include "media/player/rhImage.h"

class rhARKMan;
class rhFontD3D;
class rhVideoOutputD3D;

// Event types of HandleEvent.
enum : int {
  RH_CTL_PRESSED = 3,
  RH_CTL_RELEASED = 4,
  RH_CTL_TICK = 5,
  RH_CTL_LEFT = 6,
  RH_CTL_SET_VALUE = 7,
  RH_CTL_SET_RANGE = 8,
};

struct rhRange {
  int originX = 0, originY = 0, rangeX = 0, rangeY = 0;
};

class rhControl {
 public:
  rhControl(int x, int y, int w, int h) : m_X(x), m_Y(y), m_W(w), m_H(h) {}
  virtual ~rhControl() = default;
  virtual void Draw(int ox, int oy) = 0;
  // data: the point (y << 16 | x, bar coordinates) for pointer events, a
  // string for a text's set value, an rhRange for set range.
  virtual int HandleEvent(int type, int time, const void* data, int value, int* out) = 0;
  virtual bool SetVisible(bool visible) {
    const bool old = m_Visible;
    m_Visible = visible;
    return old;
  }
  bool Visible() const { return m_Visible; }
  bool Contains(int x, int y) const { return x >= m_X && x <= m_X + m_W && y >= m_Y && y <= m_Y + m_H; }
  int X() const { return m_X; }
  int Y() const { return m_Y; }
  int W() const { return m_W; }
  int H() const { return m_H; }

 protected:
  int m_X, m_Y, m_W, m_H;
  bool m_Visible = true;
};

class rhButton : public rhControl {
 public:
  rhButton(rhVideoOutputD3D* output, rhARKMan* ark, int x, int y, const char* normal);
  void Draw(int ox, int oy) override;
  int HandleEvent(int, int, const void*, int, int* out) override {
    *out = 0;
    return -1;
  }
  virtual void SetRect(const rhRect& r) {
    m_X = r.x;
    m_Y = r.y;
    m_W = r.w;
    m_H = r.h;
  }

 protected:
  virtual rhImage* Current() { return &m_Normal; }
  rhImage m_Normal;
};

class rhButton2State : public rhButton {
 public:
  rhButton2State(rhVideoOutputD3D* output, rhARKMan* ark, int x, int y, const char* normal,
                 const char* active);
  int HandleEvent(int type, int time, const void* data, int value, int* out) override;
  int State() const { return m_State; }

 protected:
  rhImage* Current() override { return m_State ? &m_Active : &m_Normal; }
  rhImage m_Active;
  int m_State = 0;
};

class rhButtonPush : public rhButton2State {
 public:
  static constexpr int kHoldMs = 200;
  using rhButton2State::rhButton2State;
  int HandleEvent(int type, int time, const void* data, int value, int* out) override;

 private:
  int m_PressTime = 0;
};

class rhButtonSlider : public rhButton2State {
 public:
  // The knob's images; the track runs from (x0, y0) to (x1, y1), the knob's
  // centre on it.
  rhButtonSlider(rhVideoOutputD3D* output, rhARKMan* ark, int x0, int y0, int x1, int y1, const char* normal,
                 const char* active, const rhRange& range);
  int HandleEvent(int type, int time, const void* data, int value, int* out) override;
  int Value() const;

 private:
  void PlaceFromValue(int value);
  int m_StartX, m_StartY, m_EndX, m_EndY;
  int m_GrabX = 0, m_GrabY = 0;
  rhRange m_Range;
};

class rhText : public rhControl {
 public:
  enum : int { kRight = 1, kCentre = 2 };
  rhText(rhFontD3D* font, int x, int y, int w, uint32_t colour, int align)
      : rhControl(x, y, w, 16), m_Font(font), m_Colour(colour), m_Align(align) {}
  void Draw(int ox, int oy) override;
  int HandleEvent(int type, int time, const void* data, int value, int* out) override;
  const std::string& Text() const { return m_Text; }
  // The x it draws at (after the alignment).
  int DrawX() const;

 private:
  rhFontD3D* m_Font;
  uint32_t m_Colour;
  int m_Align;
  std::string m_Text;
};

class rhMediaControl {
 public:
  static constexpr int kMaxControls = 16;
  // Control ids.
  enum : int {
    kPlay = 1,
    kPause = 3,
    kForward = 4,
    kRewind = 5,
    kSkipForward = 6,
    kSkipBackward = 7,
    kVolume = 8,
    kPosition = 9,
    kStretch = 10,
    kReduce = 11,
    kTitle = 12,
    kTime = 13,
  };

  rhMediaControl(rhVideoOutputD3D* output, rhARKMan* ark);
  virtual ~rhMediaControl();
  rhMediaControl(const rhMediaControl&) = delete;
  rhMediaControl& operator=(const rhMediaControl&) = delete;

  void Create();
  // (id, value) of the control that reported something, else (0, 0).
  void HandleMouse(int* id, int* value, int type, int time, const void* data, int position);
  int SetControlValue(int id, int time, const void* data, int value);
  int SetPositionRange(int time, const rhRange& range);
  void SetStartTime(int ms) { m_StartTime = ms; }
  bool IsVisible() const { return m_Visible; }
  void DrawBar();
  // Scale and origin from the output's window size.
  void PlaceBar();
  float Scale() const { return m_Scale; }
  int OriginX() const { return m_OriginX; }
  int OriginY() const { return m_OriginY; }
  int BackgroundWidth() const { return m_BackWidth; }
  int BackgroundHeight() const { return m_BackHeight; }
  int Mode() const { return m_Mode; }
  rhControl* Find(int id) const;
  rhFontD3D* TitleFont() const { return m_TitleFont.get(); }
  rhFontD3D* TimeFont() const { return m_TimeFont.get(); }

 private:
  void Add(int id, rhControl* control);
  void UpdateMode(int id);
  rhFontD3D* LoadFont(const char* name);

  float m_Scale = 1.0f, m_InvScale = 1.0f;
  int m_OriginX = 0, m_OriginY = 0;
  rhVideoOutputD3D* m_Output;
  rhARKMan* m_Ark;
  int m_BackWidth = 512, m_BackHeight = 100;
  rhImage m_Background;
  std::unique_ptr<rhFontD3D> m_TitleFont, m_TimeFont;
  int m_StartTime = 0;
  struct Entry {
    int id = 0;
    std::unique_ptr<rhControl> control;
  } m_Controls[kMaxControls];
  int m_Count = 0;
  int m_Captured = -1;
  bool m_Visible = true;
  int m_Mode = 0;
  int m_LastId = 0;
};

class rhUserOverlay : public rhSurface {
 public:
  static constexpr int kSlot = 3;
  static constexpr int kRing = 64;
  static constexpr int kStep = 4;

  rhUserOverlay(rhVideoOutputD3D* output, rhARKMan* ark);
  // Makes the slot's render target (half the desktop) and loads the marker.
  int Init();
  // A point of the stroke (window client coordinates).
  void AddPoint(int x, int y);
  void NewStroke() { m_NewStroke = true; }
  // Draws the points since the last draw; the number of markers drawn.
  int Draw() override;
  bool HasNewContent() override { return m_Read != m_Write; }

 private:
  rhVideoOutputD3D* m_Output;
  rhARKMan* m_Ark;
  rhImage m_Marker;
  struct Point {
    int x = 0, y = 0;
    bool start = false;  // the first point of a stroke
  } m_Points[kRing];
  std::atomic<int> m_Read{0}, m_Write{0};
  int m_LastX = -1, m_LastY = -1;
  std::atomic<bool> m_NewStroke{true};
};
