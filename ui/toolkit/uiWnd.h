/*
 * Holds the state and operations that toolkit windows share. A window keeps its children in an
 * ordered array: painting runs from first to last, and the mouse goes to the last visible child
 * under the pointer, so a later child lies on top for both. Mouse messages travel down through
 * m_hover, while commands travel up through NotifyMsg until an override answers or the root
 * returns 0. Capture and keyboard focus are written into the window asked and its ancestors, so a
 * message entering at the root finds its target. A display must be set before anything is painted,
 * and a font before text appears.
 */
#pragma once
// The base of every toolkit window: a retained tree of windows placed by
// 16.16 fractions of the display, drawn through the engine's display whenever
// part of it is invalid, with mouse routing, hover-as-focus, capture and
// keyboard-focus links.
#include <cstdint>
#include <string>

#include "engine/display/geDisplayTypes.h"
#include "engine/math/Matrix44.h"
#include "ui/toolkit/uiConstants.h"

class geDisplay;
class geFont;
class geTexture;
class geCursor;
class geInput;
class geLang;

// The interface border width every window starts from; the display of this
// system keeps none of its own.
constexpr int32_t UI_DISPLAY_BORDER_WIDTH = 4;

// Children are held by plain pointer. RemoveChild decides who owns one afterwards: it deletes the
// child, or with keep set leaves it to the caller with no parent.
class uiWnd {
 public:
  // Slot 0 is the picture Draw paints as the background.
  static constexpr int kBitmapSlots = 8;
  // Bounds both column arrays and the local array of stops in DrawTextLine, so m_columnCount must
  // not go above it.
  static constexpr int kMaxColumns = 16;
  static constexpr int kFocusLinks = 4;
  enum { LINK_PREV = 0, LINK_NEXT = 1, LINK_3 = 2, LINK_4 = 3 };

  uiWnd();
  // A copy would share the child array and the children's parent pointers with the original, so
  // copying is ruled out.
  uiWnd(const uiWnd&) = delete;
  uiWnd& operator=(const uiWnd&) = delete;

  // --- virtual operations, in slot order
  virtual ~uiWnd();
  virtual bool Create(geDisplay* display, uiWnd* parent, const geRect* layout, const char* caption,
                      int32_t type, uint32_t style, uint32_t exStyle, int32_t id, int32_t userValue);
  // The base returns true on every path, also when it paints nothing, so the result does not tell
  // whether anything was drawn.
  virtual bool Draw(const geRect* update);
  virtual uint32_t ScaleColor(uint32_t colour, float factor);
  virtual bool Invalidate(bool erase);
  virtual bool InvalidateRect(const geRect* rect, bool erase);
  virtual bool Reserved1(int argument);
  virtual bool UpdateWindow();
  virtual bool ShowWindow(int command);
  virtual void ClientToScreen(geRect* rect, uint32_t flags);
  virtual void ClientToScreen(gePoint* point);
  virtual void ScreenToClient(geRect* rect);
  virtual void ScreenToClient(gePoint* point);
  virtual void GetClientRect(geRect* out);
  virtual void GetWindowRect(geRect* out);
  virtual void GetParentOrigin(gePoint* out);
  virtual bool IsWindowVisible();
  virtual int GetWindowText(char* buffer, int size);
  virtual bool SetWindowText(const char* text);
  virtual geFont* GetFont();
  virtual bool SetFontByName(const char* name, const char* folder, const char* archive);
  virtual bool SetFont(geFont* font);
  virtual void SetTextColor(uint32_t argb);
  virtual void SetBkColor(uint32_t argb);
  virtual void SetShadowColor(uint32_t argb);
  virtual void SetShadowOffset(int32_t x, int32_t y);
  virtual void SetShadowMode(int32_t mode);
  virtual void SetSpareColor(uint32_t argb);
  virtual void SetFrameColors(const uint32_t* argb);
  virtual void GetTextColor(uint32_t* out);
  virtual void GetBkColor(uint32_t* out);
  virtual void GetShadowColor(uint32_t* out);
  virtual void GetSpareColor(uint32_t* out);
  virtual void GetFrameColors(uint32_t* out);
  virtual void InheritColors(uiWnd* from);
  virtual void InheritFont(uiWnd* from);
  virtual bool SetShowFocus(bool flag);
  virtual bool SetBitmap(const char* file, const char* folder, const char* archive, int slot);
  virtual bool SetBitmapTexture(geTexture* texture, bool releaseOld, int slot);
  virtual void SetMargins(int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t spacing);
  virtual bool MoveWindow(int32_t x, int32_t y, int32_t width, int32_t height, bool updateNow);
  virtual void ReCalcLayout();
  virtual bool OnMouseMove(uint32_t wParam, uint32_t lParam);
  virtual bool OnLButtonDown(uint32_t wParam, uint32_t lParam);
  virtual bool OnLButtonUp(uint32_t wParam, uint32_t lParam);
  virtual bool OnLButtonDblClk(uint32_t wParam, uint32_t lParam);
  virtual bool OnRButtonDown(uint32_t wParam, uint32_t lParam);
  virtual bool OnRButtonUp(uint32_t wParam, uint32_t lParam);
  virtual bool OnMouseWheel(uint32_t wParam, uint32_t lParam);
  // An override that handles a message ends its climb; one that does not should call the base so
  // that the parent still hears of it.
  virtual int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam);
  // In flags, bit 1 stands for the mouse capture and bit 2 for the keyboard focus; 3 sets both in
  // one call.
  virtual bool SetCapture(uiWnd* window, uint32_t flags);
  virtual bool ReleaseCapture(uint32_t flags);
  // With keep false the child is deleted inside the call, so the caller's pointer to it is dead
  // when true comes back.
  virtual bool RemoveChild(uiWnd* child, bool keep);
  virtual bool OnSetFocus(uiWnd* previous, bool fromKeyboard);
  virtual bool OnKillFocus();
  virtual bool OnClose();
  virtual bool PtInWindow(gePoint point);
  virtual bool Click();
  virtual void UpdateHover(gePoint point);
  virtual void DisplayResize();
  virtual void Reserved2();
  virtual void SetColumnFractions(int count, const float* fractions);
  virtual void SetColumns(int count, const int32_t* stops);
  virtual int32_t GetColumnWidth(int index);
  virtual void SetScaleFlags(uint32_t flags);
  virtual void OnTick(uint32_t wParam, uint32_t time);
  virtual void SetId(int32_t id);
  virtual int32_t GetId();
  virtual uiWnd* ChildFromPoint(gePoint point);
  virtual void SetCursor(geCursor* cursor);
  virtual geCursor* GetCursor();

  // --- further operations
  void AddChild(uiWnd* child);
  uiWnd* FindChild(int32_t id);
  void PlaceChild(uiWnd* child, float factorX, float factorY, uint32_t edgeFlags, uint32_t anchorFlags,
                  float sizeX, float sizeY);
  void GetColumnStops(int32_t width, int32_t* out);
  void SetTransform(const float* m43);
  void SetTransformMatrix(const Matrix44* m);
  // Half the border, rounded down: the starting width of 4 gives 2. The bevels use the same half
  // but at least 1, so for a border of 0 or 1 this inset is 0 while the drawn strip is 1 thick.
  int32_t GetFrameInset() const { return m_borderWidth / 2; }
  void DrawCaption();
  void DrawRaisedBevel(const geRect* rect);
  void DrawSunkenBevel(const geRect* rect);
  void DrawFlatFrame(const geRect* rect);
  void DrawArrow(const geRect* rect, int direction);  // 1 up, 2 right, 3 down, 4 left
  static geRect UnionRect(const geRect& a, const geRect& b);
  // Right and bottom count as exclusive here. {5, 0, 5, 9} has no width and is empty, and so is a
  // rectangle turned inside out.
  static bool IsRectEmpty(const geRect& r) { return r.left >= r.right || r.top >= r.bottom; }
  // A picture's own size and the rectangle it takes in its texture: textures
  // are padded up to powers of two, and drawing the whole texture shows the
  // picture shrunk into part of the target.
  static int32_t ImageWidth(const geTexture* t);
  static int32_t ImageHeight(const geTexture* t);
  // A 100 by 60 picture kept in a 128 by 64 texture gives {0, 0, 100, 60}. A null texture gives an
  // empty rectangle.
  static geRect ImageRect(const geTexture* t) { return geRect{0, 0, ImageWidth(t), ImageHeight(t)}; }
  // The index is used as it stands, so which must be 0 to 3, best given as one of the LINK_ names.
  void SetFocusLink(int which, uiWnd* window) { m_links[which] = window; }
  uiWnd* GetFocusLink(int which) const { return m_links[which]; }
  // LINK_3 and LINK_4 keep what they held.
  void SetFocusLinks(uiWnd* prev, uiWnd* next) {
    m_links[LINK_PREV] = prev;
    m_links[LINK_NEXT] = next;
  }
  void SetInputObjects(geInput* input, geLang* lang) {
    m_input = input;
    m_lang = lang;
  }
  void SetPixelOffset(int32_t x, int32_t y) { m_pixelOffset = {x, y}; }
  // Stores the values and nothing more: it neither paints nor tells the parent.
  void SetUpdateRect(const geRect& r, bool erase) {
    m_update = r;
    m_erase = erase;
  }
  void SetScale(float x, float y) {
    m_scaleX = x;
    m_scaleY = y;
  }

  // --- read access for the dialog manager, the controls and the tests
  int32_t GetType() const { return m_type; }
  uint32_t GetStyle() const { return m_style; }
  uint32_t GetExStyle() const { return m_exStyle; }
  void SetStyle(uint32_t style) { m_style = style; }
  void SetExStyle(uint32_t exStyle) { m_exStyle = exStyle; }
  uiWnd* GetParent() const { return m_parent; }
  uint32_t GetChildCount() const { return m_childCount; }
  // Null past the end, so a caller may hold an index while children are being removed and simply
  // test the result.
  uiWnd* GetChild(uint32_t i) const { return i < m_childCount ? m_children[i] : nullptr; }
  uiWnd* GetHover() const { return m_hover; }
  uiWnd* GetCaptureWindow() const { return m_capture; }
  uiWnd* GetKeyFocusWindow() const { return m_keyFocus; }
  const geRect& GetRect() const { return m_rect; }
  const geRect& GetLayoutRect() const { return m_layout; }
  const geRect& GetScreenRect() const { return m_screen; }
  const geRect& GetUpdateRect() const { return m_update; }
  gePoint GetTextOrigin() const { return m_textOrigin; }
  gePoint GetInsets() const { return m_insets; }
  float GetScaleX() const { return m_scaleX; }
  float GetScaleY() const { return m_scaleY; }
  bool ShowsFocus() const { return m_showFocus; }
  bool FocusFromKeyboard() const { return m_focusFromKeyboard; }
  int32_t GetBorderWidth() const { return m_borderWidth; }
  const char* GetCaption() const { return m_caption.c_str(); }
  // The slot is signed, so both ends are checked; a slot out of range reads as one with no
  // picture.
  geTexture* GetBitmap(int slot) const {
    return slot >= 0 && slot < kBitmapSlots ? m_bitmaps[slot] : nullptr;
  }
  geDisplay* GetDisplay() const { return m_display; }
  int32_t GetColumnCount() const { return m_columnCount; }
  // The caller keeps i within 0 to kMaxColumns - 1; neither column getter checks it.
  float GetColumnFraction(int i) const { return m_columnFractions[i]; }
  int32_t GetColumnPixel(int i) const { return m_columnPixels[i]; }

 protected:
  // x is the low half and y the high half: 0x00640032 gives x 50 and y 100. Both halves are taken
  // as unsigned, so the range is 0 to 65535 and 0xFFFF reads as 65535, not -1.
  static gePoint PointOf(uint32_t lParam) { return {(int32_t)(lParam & 0xFFFF), (int32_t)(lParam >> 16)}; }
  // Width and Height measure m_rect, whereas painting and hit tests go by m_screen.
  int32_t Width() const { return m_rect.right - m_rect.left; }
  int32_t Height() const { return m_rect.bottom - m_rect.top; }
  // The screen rectangle less the insets.
  geRect ClientOnScreen() const;
  // Lays the screen rectangle out for a window of the given size from the rectangle's left and top.
  void LayoutScreenForSize(int32_t width, int32_t height, bool fromBottomRight);
  // Sends WM_COMMAND with the code and this window's id through NotifyMsg.
  void Notify(uint32_t code, uint32_t lParam) { NotifyMsg(WM_COMMAND, uiCommand(code, m_id), lParam); }
  // Draws a caption with the window's text attributes.
  struct TextOptions {
    // Borrowed, not copied, so the rectangle must outlive the DrawTextLine call.
    const geRect* clip = nullptr;
    bool box = true;
    bool shadow = false;
    // Passed on as the text record's honourCodes.
    bool rich = false;
    bool wrap = false;
    bool centre = false;
    int32_t columnWidth = -1;  // the width the column stops are taken for; -1 none
    uint32_t colour = 0;
    uint32_t background = 0;
  };
  void DrawTextLine(int32_t x, int32_t y, const char* text, const TextOptions& options);
  void DrawChildren(const geRect* update);
  // Draws the whole picture, none of its texture's padding, stretched over
  // the target; fixedFunction takes the display's fixed-function form.
  void DrawImage(geTexture* t, const geRect& target, bool fixedFunction = false);
  void ApplyTransform();
  // The update rectangle with nothing to paint: the screen rectangle turned inside out.
  void ClearUpdate();
  void ReleaseBitmaps();
  int32_t FontHeight() const;

  // --- the window record
  int32_t m_borderWidth = 4;
  int32_t m_type = 0;
  geDisplay* m_display = nullptr;
  geInput* m_input = nullptr;
  geLang* m_lang = nullptr;
  uiWnd* m_parent = nullptr;
  geRect m_layout{0, 0, 0, 0};
  geRect m_rect{0, 0, 0, 0};
  geRect m_screen{0, 0, 0, 0};
  gePoint m_textOrigin{0, 0};
  gePoint m_insets{0, 0};
  // Emptied by ClearUpdate at the end of a Draw that really painted; a Draw that returns early
  // leaves it alone.
  geRect m_update{0, 0, 0, 0};
  bool m_erase = false;
  std::string m_caption;
  uint32_t m_style = 0;
  uint32_t m_exStyle = 0;
  int32_t m_id = 0;
  int32_t m_userValue = 0;
  gePoint m_pixelOffset{0, 0};
  Matrix44 m_transform;
  Matrix44 m_inverse;
  bool m_hasTransform = false;
  // The number of entries in use at the front of m_children. RemoveChild closes the gap, so there
  // are no holes to skip.
  uint32_t m_childCount = 0;
  // The order is the stacking order, so moving an entry changes both what covers what and which
  // child the mouse reaches.
  uiWnd** m_children = nullptr;
  // One of the direct children or null. It must be cleared when that child goes, as RemoveChild
  // does, or the next mouse message would follow a dead pointer.
  uiWnd* m_hover = nullptr;
  // May be this window or one far below it, since SetCapture writes the same pointer into each
  // ancestor. While it is set, moves and left releases go by it instead of the hit test.
  uiWnd* m_capture = nullptr;
  // Spread up the tree like m_capture, but under bit 2 of the flags.
  uiWnd* m_keyFocus = nullptr;
  // OnSetFocus raises this together with m_showFocus, and OnKillFocus drops both, unless the
  // window holds the capture.
  bool m_focused = false;
  bool m_showFocus = false;
  uiWnd* m_links[kFocusLinks] = {};
  bool m_focusFromKeyboard = false;
  float m_scaleX = 1.0f;
  float m_scaleY = 1.0f;
  uint32_t m_scaleFlags = UI_SCALE_DEFAULT;
  geFont* m_font = nullptr;
  geTexture* m_bitmaps[kBitmapSlots] = {};
  uint32_t m_textColour = 0x00000000;
  uint32_t m_bkColour = 0x00D3D3D3;
  uint32_t m_shadowColour = 0x00000000;
  // x and y; the text record is handed a pointer to this array rather than the values.
  int32_t m_shadowOffset[2] = {15, 15};
  // Clamped to 0 to 6 when text is drawn, so any value may be stored here.
  int32_t m_shadowMode = 0;
  uint32_t m_spareColour = 0x0000006B;
  // From light to dark. 0 is the outer light edge and the flat frame, 1 the inner light edge, 2
  // the window's face and the veil, 3 the inner dark edge and 4 the outer dark edge.
  // DrawSunkenBevel swaps the light and dark ends.
  uint32_t m_frame[5] = {0x00FFFFFF, 0x00E0E0E0, 0x00D3D3D3, 0x007F7F7F, 0x003F3F3F};
  // Whether the last left release routed here carried UI_REPEAT_BIT. Releases that come while a
  // capture is set do not change it.
  bool m_lastReleaseRepeat = false;
  int32_t m_margins[5] = {0, 0, 0, 0, 0};  // left, right, top, bottom, spacing
  int32_t m_columnCount = 1;
  // The value sets the first column; the other fifteen start at 0, in keeping with a count of 1.
  // The same goes for the pixel stops below.
  float m_columnFractions[kMaxColumns] = {0.44f};
  int32_t m_columnPixels[kMaxColumns] = {10};
  // While set, ReleaseCapture does not call this window's own OnKillFocus, so a window on its way
  // out is not told about focus or invalidated again.
  bool m_beingDestroyed = false;
  // ChildFromPoint looks at this: a window found below another is returned in its place if it has
  // a cursor.
  geCursor* m_cursor = nullptr;
};
