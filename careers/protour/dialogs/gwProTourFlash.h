#pragma once
// The short panel that announces a newly unlocked achievement over the table:
// it flies in from the table view's right edge with one turn, holds, slides
// out and closes itself after six seconds. Up to four stand one above the
// other, each in a slot of the status display.
#include <cstdint>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiPicture;
class uiText;

class gwProTourFlash : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1062;
  static constexpr double kFlyIn = 0.75, kHoldEnd = 5.25, kClose = 6.0, kStill = 1.25;
  enum : int32_t { ID_ICON = 2, ID_DISCIPLINE = 3, ID_BADGE = 4, ID_TITLE = 5 };

  // The slot is one of the status display's (g_Status), which it frees when it ends.
  gwProTourFlash(int kind, int careerGame, int tour, int slot)
      : m_slot(slot), m_kind(kind), m_careerGame(careerGame), m_tour(tour) {}
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void ReCalcLayout() override;
  void OnTick(uint32_t wParam, uint32_t time) override;
  bool OnPaint(const geRect* update, bool erase) override;

  virtual void OnInitDialog();

  // The transform for a time after the start (seconds): scale, turn and place.
  void TransformAt(double t, float out[12]);
  int Slot() const { return m_slot; }
  bool FlownIn() const { return m_phase; }
  const float* Transform() const { return m_transform; }
  // The right and bottom edges of the table view the flash stands in.
  void TableView(int* right, int* bottom) const;

 private:
  uiPicture* m_icon = nullptr;
  uiPicture* m_discipline = nullptr;
  uiPicture* m_badge = nullptr;
  uiText* m_title = nullptr;
  int m_slot, m_kind, m_careerGame, m_tour;
  double m_start = 0.0;
  bool m_phase = false;
  float m_transform[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  geRect m_screenRect{0, 0, 0, 0};
};
