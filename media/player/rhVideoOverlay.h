#pragma once
// The overlay stream's picture: a surface in slot 1 of the host output, drawn
// over the main picture's viewport with the colour key, and at the same time
// the video output the overlay stream's decoder writes into.
#include "media/player/rhBaseOutput.h"

class rhVideoOverlay : public rhSurface, public rhBaseOutput {
 public:
  static constexpr int kIndex = 1;

  rhVideoOverlay(rhBaseOutput* host, rhARKMan* ark);
  ~rhVideoOverlay() override;

  // The surface: a new picture since the last pass.
  bool HasNewContent() override { return m_NewPicture.exchange(false); }

  // The output: a picture of another size makes the host's slot again.
  int SetVideoFormat(const rhPictureFormat& format) override;
  int Open() override;
  // The host slot's buffer, held until ReleaseBuffer; -1 while the host
  // gives none (not active, no slot).
  int GetBuffer(uint8_t** buffer, int* pitch) override;
  int ReleaseBuffer() override;
  int SetDevice(void*, void*, const bool*) override { return 0; }
  rhRect GetClientArea() const override { return {}; }
  void GetClientOrigin(int* x, int* y) const override { *x = *y = 0; }
  void GetParentOrigin(int* x, int* y) const override { *x = *y = 0; }

  // Shows or hides the slot; a shown slot is drawn again at the next pass.
  void Show(bool show);
  rhBaseOutput* Host() const { return m_Host; }

 private:
  rhBaseOutput* m_Host;
  std::atomic<bool> m_NewPicture{false};
  int m_OverlayDisposition = RH_DISP_VIEWPORT;
  rhRect m_OverlayPlacement;
  bool m_Holding = false;  // GetBuffer's lock is held
};
