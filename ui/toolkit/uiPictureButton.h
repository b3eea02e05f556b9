#pragma once
// The button of almost every dialog: one image holding five frames (normal,
// pressed, focused, checked and focused, greyed) whose rectangles come from a
// companion address file.
#include <cstdint>

#include "ui/toolkit/uiPicture.h"

enum uiPictureButtonState : int32_t {
  UI_PB_NORMAL = 0,
  UI_PB_CHECKED = 1,
  UI_PB_GREYED = 2,
};

enum uiPictureButtonFrame : int {
  UI_FRAME_NORMAL = 0,
  UI_FRAME_PRESSED = 1,  // toggle buttons: checked
  UI_FRAME_FOCUSED = 2,
  UI_FRAME_CHECKEDFOCUSED = 3,
  UI_FRAME_GREYED = 4,
};

struct uiFrameRecord {
  uint16_t x, y, width, height;
};

class uiPictureButton : public uiPicture {
 public:
  static constexpr int kFrames = 5;
  // The address file: a 16-bit header, then five 40-byte records whose first
  // eight bytes are x, y, width and height; the engine's loader hands each
  // record to the caller at a 42-byte stride.
  static constexpr int kFileRecord = 40;
  static constexpr int kLoaderStride = 42;
  static constexpr int kFileSize = 2 + kFrames * kFileRecord;

  uiPictureButton();
  bool SetBitmap(const char* file, const char* folder, const char* archive, int slot) override;
  bool Invalidate(bool erase) override;
  void ReCalcLayout() override;
  bool Draw(const geRect* update) override;
  bool OnLButtonDown(uint32_t wParam, uint32_t lParam) override;
  bool OnLButtonUp(uint32_t wParam, uint32_t lParam) override;
  bool OnLButtonDblClk(uint32_t wParam, uint32_t lParam) override;
  bool OnRButtonDown(uint32_t wParam, uint32_t lParam) override;
  bool OnRButtonUp(uint32_t wParam, uint32_t lParam) override;
  bool Click() override;
  bool OnSetFocus(uiWnd* previous, bool fromKeyboard) override;
  bool OnKillFocus() override;

  int32_t SetCheck(int32_t state);
  int32_t GetCheck() const { return m_state; }
  void GetFrameSize(int32_t* width, int32_t* height) const;
  bool IsPressed() const { return m_pressed; }
  // The frame Draw shows now.
  int CurrentFrame() const;
  const uiFrameRecord& GetFrame(int i) const { return m_frames[i]; }

  // "Glassy_Button.tga" -> "Glassy_Button.adr".
  static void AddressFileName(const char* image, char* out, int size);

 protected:
  bool ContentSize(int32_t* width, int32_t* height) override;
  bool KeepsFittedSize() const override { return true; }

  uiFrameRecord m_frames[kFrames] = {};
  bool m_pressed = false;
  int32_t m_state = UI_PB_NORMAL;
};
