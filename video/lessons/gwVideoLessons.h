#pragma once
// The full-screen list of the 24 video lessons: a button per lesson with its
// caption and its Complete or Incomplete status, Play, Cancel, and the
// instructor's logo that opens the instructor's web page.
#include <cstdint>
#include <string>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiPictureButton;
class uiWnd;

class gwVideoLessons : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1053;
  enum Id : int32_t { ID_PLAY = 3, ID_TITLE = 4, ID_CANCEL = 5, ID_WEBSITE = 103 };
  // Lesson button and status ids, by lesson index.
  static const int kButtonIds[24];
  static const int kStatusIds[24];

  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  void OnInitDialog();
  void OnPlay();
  void OnCancelButton();
  void OnWebsite();
  // Wraps below 0 to 23 and above 23 to 0.
  void SelectLesson(int index);
  void SetSelection(int index);
  int GetSelection() const { return m_Selected; }
  uiPictureButton* LessonButton(int index) const { return m_Buttons[index]; }
  uiWnd* Status(int index) const { return m_Status[index]; }

  // The instructor's web page (a setting; empty: not set).
  static void SetWebsiteAddress(const std::string& address);
  static const std::string& WebsiteAddress();

 private:
  uiPictureButton* m_Play = nullptr;
  uiPictureButton* m_Buttons[24] = {};
  uiWnd* m_Status[24] = {};
  int m_Selected = 0;
};
