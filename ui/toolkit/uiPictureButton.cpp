// Picture button: frames from the address file, the frame per state, input.
#include "ui/toolkit/uiPictureButton.h"

#include <algorithm>
#include <cstring>

#include "engine/display/geDisplay.h"
#include "engine/files/geFile.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"

// Shows one of five frames cut from a single image and turns pointer input into clicks, toggles
// and notifications. SetBitmap loads the image and reads the frame rectangles from its address
// file; the largest frame then gives the inherited layout its size. The handlers change the check
// state and the pressed flag, and CurrentFrame maps those two and the focus to the frame that Draw
// cuts out. A flag shared by press and release keeps the release that ends a series of repeats
// from counting as one more click.
uiPictureButton::uiPictureButton() { m_margins[0] = m_margins[1] = m_borderWidth; }

// The name is cut at its first dot, so "a.b.tga" gives "a.adr". A null name gives just ".adr", and
// a stem longer than 259 characters is cut to fit the buffer.
void uiPictureButton::AddressFileName(const char* image, char* out, int size) {
  const char* dot = image ? std::strchr(image, '.') : nullptr;
  const int stem = image ? (dot ? (int)(dot - image) : (int)std::strlen(image)) : 0;
  char base[260];
  const int n = std::min(stem, (int)sizeof(base) - 1);
  if (n > 0) std::memcpy(base, image, (size_t)n);
  base[n] = 0;
  GE_snprintf(out, size, "%s.adr", base);
}

// False does not mean that nothing changed: once the texture has loaded it stays in its slot, and
// a missing or bad address file only leaves the previous frames in force. Every exit after that
// point lays the button out again.
bool uiPictureButton::SetBitmap(const char* file, const char* folder, const char* archive, int slot) {
  if (!m_display || slot < 0 || slot >= kBitmapSlots) return false;
  geTexture* texture = m_display->LoadTexture(file, folder, archive, 0, false, false);
  if (!texture) return false;
  // The window keeps one reference per slot: the texture it replaces is given back.
  if (m_bitmaps[slot] && m_bitmaps[slot] != texture)
    m_display->ReleaseTexture(m_bitmaps[slot]);
  else if (m_bitmaps[slot] == texture)
    m_display->ReleaseTexture(texture);  // the cache took a second reference to the same image
  m_bitmaps[slot] = texture;

  char name[260];
  AddressFileName(file, name, sizeof(name));
  // The loader clears what a short file lacks, so the length is checked first.
  int length = -1;
  if (geFile* f = m_display->OpenFile(name, folder, archive, 0x80000000u)) {
    length = f->Size();
    f->Close();
    delete f;
  }
  uint8_t records[kFrames * kLoaderStride] = {};
  const int header = m_display->LoadAddressFile(name, folder, archive, records, kFrames);
  if (header == 0) {
    // A length still at -1 means the file could not be opened. That case passes without a log
    // entry; only a file that exists but yields a zero header is reported.
    if (length >= 0) geLogPrintf(g_MessageLogger, 0, 0, "Address file %s has a header of 0", name);
    ReCalcLayout();
    return false;
  }
  // Five records of 40 bytes after the 2-byte header make 202 bytes; a file of 162 bytes holds
  // only four frames and is refused.
  if (length < kFileSize) {
    geLogPrintf(g_MessageLogger, 0, 0, "Address file %s is too short (%d bytes, %d needed)", name, length,
                kFileSize);
    ReCalcLayout();
    return false;
  }
  // The records are checked in a local copy, so one bad frame leaves the whole previous set
  // intact.
  uiFrameRecord frames[kFrames];
  const int32_t iw = ImageWidth(texture), ih = ImageHeight(texture);
  for (int i = 0; i < kFrames; ++i) {
    const uint8_t* r = records + i * kLoaderStride;
    // The low byte comes first: 0x20 followed by 0x01 reads as 0x0120, or 288. Joining bytes works
    // at any alignment and on any host byte order.
    auto u16 = [r](int at) { return (uint16_t)(r[at] | (r[at + 1] << 8)); };
    frames[i] = {u16(0), u16(2), u16(4), u16(6)};
    const uiFrameRecord& f = frames[i];
    // The 16-bit values are added as int, so the sums cannot wrap. A frame may touch the edge: x
    // 192 with width 64 passes in an image 256 wide.
    if (f.width == 0 || f.height == 0 || f.x + f.width > iw || f.y + f.height > ih) {
      geLogPrintf(g_MessageLogger, 0, 0, "Address file %s: frame %d (%u, %u, %u x %u) is empty or outside %s",
                  name, i, f.x, f.y, f.width, f.height, file);
      ReCalcLayout();
      return false;
    }
  }
  std::copy(frames, frames + kFrames, m_frames);
  ReCalcLayout();
  return true;
}

// Width and height are maximised separately and may come from different frames: 40 x 20 and 30 x
// 24 give 40 x 24. The button therefore keeps one size whatever frame it shows. Either pointer may
// be null.
void uiPictureButton::GetFrameSize(int32_t* width, int32_t* height) const {
  int32_t w = 0, h = 0;
  for (const uiFrameRecord& f : m_frames) {
    w = std::max<int32_t>(w, f.width);
    h = std::max<int32_t>(h, f.height);
  }
  if (width) *width = w;
  if (height) *height = h;
}

// Until an address file has been accepted all frames are empty, so this answers false and the
// layout applies no content size.
bool uiPictureButton::ContentSize(int32_t* w, int32_t* h) {
  if (!m_bitmaps[0]) return false;
  GetFrameSize(w, h);
  return *w > 0 && *h > 0;
}

bool uiPictureButton::Invalidate(bool erase) { return uiPicture::Invalidate(erase); }

void uiPictureButton::ReCalcLayout() { uiPicture::ReCalcLayout(); }

// The state is stored unchecked and no notification is sent, so an owner can set it from its own
// handler without being called back.
int32_t uiPictureButton::SetCheck(int32_t state) {
  const int32_t old = m_state;
  m_state = state;
  Invalidate(false);
  return old;
}

int uiPictureButton::CurrentFrame() const {
  if (m_state == UI_PB_GREYED) return UI_FRAME_GREYED;
  // For a toggle the state value serves directly as the frame number, so the two enums must stay
  // aligned. Focus then lifts checked from 1 to 3, while a pressed plain button in the normal
  // state keeps frame 1 with or without focus.
  int frame = (m_style & UI_PS_TOGGLE) ? m_state : (m_pressed ? UI_FRAME_PRESSED : UI_FRAME_NORMAL);
  if (m_state == UI_PB_CHECKED && m_showFocus)
    frame += 2;
  else if (m_state == UI_PB_NORMAL && frame == UI_FRAME_NORMAL && m_showFocus)
    frame = UI_FRAME_FOCUSED;
  // SetCheck accepts any number; a toggle in state 7 would otherwise index past the five frames
  // and shows frame 4 instead.
  return std::clamp(frame, 0, kFrames - 1);
}

bool uiPictureButton::Draw(const geRect* update) {
  if (!(m_style & UI_WS_VISIBLE) || !update || IsRectEmpty(*update) || !m_display) return true;
  const bool own = m_parent == nullptr;
  if (own) m_display->BeginScene();
  m_display->PushClipRect(&m_screen);
  ApplyTransform();
  if (m_showFocus && !(m_style & UI_PS_NOHOVER) && m_bitmaps[1]) DrawHoverImage();
  if (!(m_exStyle & UI_WSX_NOBACKGROUND)) {
    if (geTexture* image = m_bitmaps[0]) {
      // The frame is chosen at each draw, so a state change needs only a repaint. The stretching
      // helper gets the frame as its source so that it cuts the ends from that frame, not from the
      // whole image.
      const uiFrameRecord& f = m_frames[CurrentFrame()];
      const geRect source{f.x, f.y, f.x + f.width, f.y + f.height};
      if (m_stretchedMiddle)
        DrawStretchedMiddle(image, &source);
      else
        m_display->DrawTexture(image, &m_screen, &source, 0, false);
    } else {
      m_display->FillRect(&m_screen, 0, m_frame[2]);
    }
  }
  // Unlike a picture, a button draws its caption even when its background is switched off.
  DrawCaptionText();
  if (m_exStyle & UI_WSX_TRANSLUCENT) {
    const geRect client = ClientOnScreen();
    m_display->FillRect(&client, 4, m_bkColour);
  }
  if (m_style & UI_WS_BORDER) DrawFlatFrame(&m_screen);
  m_display->PopClipRect();
  DrawChildren(update);
  ClearUpdate();
  if (own) {
    m_display->EndScene();
    m_display->RenderScene();
  }
  return true;
}

bool uiPictureButton::OnLButtonDown(uint32_t wParam, uint32_t lParam) {
  if (!(m_style & UI_WS_VISIBLE) || IsRepeatRefused(wParam)) return false;
  const bool repeat = (wParam & UI_REPEAT_BIT) != 0;
  // A new press clears the flag and a repeated one sets it, before the position is tested. Press,
  // repeat, release thus sends pressed, then clicked, and the release adds nothing.
  m_lastReleaseRepeat = repeat;
  if (PtInWindow(PointOf(lParam))) {
    // A greyed button still reports the press, under its own code, but never looks pressed.
    if (m_state == UI_PB_GREYED) {
      m_pressed = false;
      Notify(UI_CODE_GREYEDPRESS, lParam);
    } else {
      m_pressed = true;
      Notify(repeat ? UI_CODE_CLICKED : UI_CODE_PRESSED, lParam);
    }
    Invalidate(false);
  }
  return false;
}

bool uiPictureButton::OnLButtonUp(uint32_t wParam, uint32_t lParam) {
  if (!(m_style & UI_WS_VISIBLE) || IsRepeatRefused(wParam)) return false;
  const bool repeat = (wParam & UI_REPEAT_BIT) != 0;
  if (!repeat && m_lastReleaseRepeat) {
    // The real release after repeated clicks: the repeats were the clicks.
    m_pressed = false;
    m_lastReleaseRepeat = false;
    Invalidate(false);
    return false;
  }
  m_lastReleaseRepeat = repeat;
  if (PtInWindow(PointOf(lParam)) && m_state != UI_PB_GREYED) {
    if (!repeat) m_pressed = false;
    // The state flips before the notification, so a handler that asks GetCheck sees the new value.
    if (m_style & UI_PS_TOGGLE) m_state = m_state == UI_PB_CHECKED ? UI_PB_NORMAL : UI_PB_CHECKED;
    Invalidate(false);
    Notify(UI_CODE_CLICKED, lParam);
  } else if (!repeat) {
    // A release outside the button, or on a greyed one, only lets it up and sends no click.
    m_pressed = false;
  }
  return false;
}

// This reports the double click without toggling; the pressed look lasts until a release or the
// loss of focus.
bool uiPictureButton::OnLButtonDblClk(uint32_t, uint32_t lParam) {
  if ((m_style & UI_WS_VISIBLE) && PtInWindow(PointOf(lParam)) && m_state != UI_PB_GREYED) {
    m_pressed = true;
    Invalidate(false);
    Notify(UI_CODE_DBLCLK, lParam);
  }
  return false;
}

bool uiPictureButton::OnRButtonDown(uint32_t, uint32_t lParam) {
  if ((m_style & UI_WS_VISIBLE) && PtInWindow(PointOf(lParam))) Notify(UI_CODE_RPRESSED, lParam);
  return false;
}

// A greyed button reports a right press but not the right click that would follow.
bool uiPictureButton::OnRButtonUp(uint32_t, uint32_t lParam) {
  if ((m_style & UI_WS_VISIBLE) && PtInWindow(PointOf(lParam)) && m_state != UI_PB_GREYED)
    Notify(UI_CODE_RCLICKED, lParam);
  return false;
}

// Greyed is the only refusal here; visibility is not tested. A toggle flips just as it does on a
// pointer click.
bool uiPictureButton::Click() {
  if (m_state == UI_PB_GREYED) return false;
  Invalidate(false);
  if (m_style & UI_PS_TOGGLE) m_state = m_state == UI_PB_CHECKED ? UI_PB_NORMAL : UI_PB_CHECKED;
  Notify(UI_CODE_CLICKED, 0);
  return true;
}

bool uiPictureButton::OnSetFocus(uiWnd* previous, bool fromKeyboard) {
  uiWnd::OnSetFocus(previous, fromKeyboard);
  Notify(UI_CODE_SETFOCUS, 0);
  return true;
}

bool uiPictureButton::OnKillFocus() {
  uiWnd::OnKillFocus();
  // Without this a button that loses focus while held would stay drawn as pressed, since the
  // release may go elsewhere.
  m_pressed = false;
  Notify(UI_CODE_KILLFOCUS, 0);
  return true;
}
