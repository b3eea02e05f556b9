#pragma once
// The mouse calibration: the player moves the cursor from the left edge to OK
// while the raw mouse reports are recorded, then types how far the mouse
// itself travelled; the five mouse preferences follow from the counts.
#include <cstdint>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;

class gwMouseSet : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1071;
  static constexpr int32_t kEntryRequest = 513;
  static constexpr uint32_t kStoredMessage = 1037;  // to the parent once new values are stored

  explicit gwMouseSet(uiDlg* parent) : m_owner(parent) {}
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  // Opens a calibration for the parent (or none) on the manager; false when it cannot be built.
  static bool Open(uiDlgMan* manager, geDisplay* display, uiDlg* parent);

  int32_t Mickeys() const { return m_mickeys; }
  int AccumTime() const { return m_accum; }

 private:
  void StartMeasurement();
  void Measured();
  void Distance(const char* text);
  uiDlgMan* Manager() const;

  uiWnd* m_ok = nullptr;
  uiDlg* m_owner = nullptr;
  int m_cursor[2] = {0, 0};
  int m_accum = 2;
  int32_t m_mickeys = 0;
};
