#pragma once
// A picture: an image with an optional caption that reports presses and
// clicks; backgrounds, panels, dividers, icons and clickable pictures.
#include "ui/toolkit/uiWnd.h"

// Style bits of pictures and picture buttons.
constexpr uint32_t UI_PS_ALIGNMASK = 0x3;
constexpr uint32_t UI_PS_CENTER = 0x1;
constexpr uint32_t UI_PS_RIGHT = 0x2;
constexpr uint32_t UI_PS_NOFIT = 0x20;
constexpr uint32_t UI_PS_IMAGESIZE = 0x40;
constexpr uint32_t UI_PS_ASPECT = 0x100;
constexpr uint32_t UI_PS_NOHOVER = 0x200;
constexpr uint32_t UI_PS_SINGLELINE = 0x800;
constexpr uint32_t UI_PS_TOGGLE = 0x1000;
constexpr uint32_t UI_WSX_GROWUPLEFT = 0x1000;

class uiPicture : public uiWnd {
 public:
  uiPicture();
  bool Invalidate(bool erase) override;
  void ReCalcLayout() override;
  bool Draw(const geRect* update) override;
  bool OnLButtonDown(uint32_t wParam, uint32_t lParam) override;
  bool OnLButtonUp(uint32_t wParam, uint32_t lParam) override;
  bool Click() override;
  bool OnSetFocus(uiWnd* previous, bool fromKeyboard) override;
  bool OnKillFocus() override;
  virtual void SetImageScale(float x, float y);
  // A frame shared by boxes of different sizes: the image is drawn over the
  // whole window, each end (as wide as half the image's height, the round end
  // of a bar) scaled to the window's height and the middle stretched between
  // them, so the ends stay whole whatever the box's size.
  // Picture buttons stretch their frame's middle the same way.
  void SetStretchedMiddle(bool on) { m_stretchedMiddle = on; }
  bool HasStretchedMiddle() const { return m_stretchedMiddle; }
  // A panel shared by windows of different sizes in both directions: the
  // image's corners (a quarter of its shorter side) are drawn at their own
  // size in the window's corners, its edges and middle stretched between them.
  void SetStretchedFrame(bool on) { m_stretchedFrame = on; }
  // An aspect-fitted image (UI_PS_ASPECT) centred in its rectangle rather than
  // at its top left: pictures of any proportion kept clear of a frame's edges.
  // For pictures; a button keeps its fitted size and so its rectangle's corner.
  void SetCentredFit(bool on) {
    m_centredFit = on;
    ReCalcLayout();
  }

  const geRect& GetCaptionRect() const { return m_captionRect; }

 protected:
  // The size the window lays itself out for: the image's, or a button's largest frame.
  virtual bool ContentSize(int32_t* width, int32_t* height);
  // Whether an aspect-fitted size is kept in the rectangle.
  virtual bool KeepsFittedSize() const { return false; }
  void DrawHoverImage();
  void DrawCaptionText();
  // source: the part of the image to draw (null: all of it).
  void DrawStretchedMiddle(geTexture* image, const geRect* source = nullptr);
  void DrawStretchedFrame(geTexture* image);
  bool IsRepeatRefused(uint32_t wParam) const {
    return (wParam & UI_REPEAT_BIT) && !(m_exStyle & UI_WSX_REPEATCLICKS);
  }

  int32_t m_imageOffset[2] = {0, 0};
  float m_imageScale[2] = {1.0f, 1.0f};
  geRect m_captionRect{0, 0, 0, 0};
  bool m_stretchedMiddle = false;
  bool m_stretchedFrame = false;
  bool m_centredFit = false;
};
