#pragma once
// The training offer before play: train one of the five courses, skip to the
// screen the player chose, or skip and turn the offer off. The trainer opens
// it again at the end of every course with the same opener.
#include <cstdint>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiPictureButton;
class uiWnd;

class gwTrain : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1050;
  enum Id : int32_t { ID_TRAIN = 3, ID_SKIP = 5, ID_BODY = 7, ID_TITLE = 8, ID_SKIP_TURN_OFF = 56 };
  static constexpr int kCourseButtonIds[5] = {41, 42, 43, 44, 45};
  static constexpr int kCourseStatusIds[5] = {47, 48, 49, 50, 51};

  // The screens Skip opens: 0 Quick Play, 1 the money careers, 2 the Pro Tour
  // careers, 3 the video lessons. The program installs it.
  using SkipOpener = bool (*)(int opener);
  static void SetSkipOpener(SkipOpener open);

  explicit gwTrain(int opener) : m_Opener(opener) {}
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  void OnInitDialog();
  void OnTrain();
  void OnSkip();
  void OnSkipTurnOff();
  void SelectCourse(int course);

  int GetSelected() const { return m_Selected; }
  int GetOpener() const { return m_Opener; }
  uiWnd* Title() const { return m_Title; }
  uiWnd* Body() const { return m_Body; }
  uiWnd* Status(int course) const { return m_Status[course]; }
  uiPictureButton* CourseButton(int course) const { return m_Courses[course]; }

 private:
  uiWnd* m_Title = nullptr;
  uiWnd* m_Body = nullptr;
  uiPictureButton* m_Courses[5] = {};
  uiWnd* m_Status[5] = {};
  int m_Selected = 0;
  int m_Opener;
};
