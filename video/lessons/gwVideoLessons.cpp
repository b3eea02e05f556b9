/*
 * Builds the lesson list and turns its clicks into calls on the run's video lesson. CreateDlg
 * makes the controls; the init message then fills the status texts from the saved bit mask and the
 * installed videos, chooses the first row and switches lesson mode on. The row index links
 * everything: it picks the catalogue entry, the control ids and the bit passed to the lesson.
 * CreateDlg has to run first, because the later steps work on the controls it stored.
 */
#include "video/lessons/gwVideoLessons.h"

#include <string>

#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/setup/SetupBuild.h"
#include "engine/prefs/UserPrefs.h"
#include "platform/window/rhMessages.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"
#include "video/lessons/LessonHost.h"
#include "video/lessons/VideoLesson.h"
#include "video/movie/MovieFrame.h"
#include "video/movie/gwMovieCntl.h"

// The ids follow no formula, so code goes from index to id by this table and back by searching it.
// Id 129 stands at index 8, which is Kick Shot. The order has to match the catalogue and
// kStatusIds.
const int gwVideoLessons::kButtonIds[24] = {29, 30,  51,  53,  55,  57,  59,  61, 129, 89, 65, 67,
                                            90, 106, 116, 118, 120, 122, 124, 91, 92,  93, 94, 95};
const int gwVideoLessons::kStatusIds[24] = {31, 32,  52,  54,  56,  58,  60,  62, 130, 96,  66,  68,
                                            97, 107, 126, 119, 121, 123, 125, 98, 99,  100, 101, 102};

namespace {
// Kept outside the dialog so that the address can be set before a list exists and outlasts each
// one.
std::string g_website;

// Turns fractions of the parent's size into fixed point, where 65536 is the full width or height:
// 0.5 becomes 32768, and 0.30 becomes 19660 because the cast drops the rest.
geRect Frac(double l, double t, double r, double b) {
  return geRect{int32_t(l * 65536.0), int32_t(t * 65536.0), int32_t(r * 65536.0), int32_t(b * 65536.0)};
}
}  // namespace

void gwVideoLessons::SetWebsiteAddress(const std::string& address) { g_website = address; }
const std::string& gwVideoLessons::WebsiteAddress() { return g_website; }

// A control that fails does not end the build: ok turns false, the others are still made, and the
// caller learns of it at the end. That is why the pointers are tested before use here and in the
// later methods.
bool gwVideoLessons::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  const geRect all = Frac(0, 0, 1, 1);
  if (!Create(display, parent, &all, "Dialog", UI_TYPE_DIALOG, UI_WS_VISIBLE | UI_DS_CENTER, 0, kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", setup::kArtFolder, setup::kArtArchive);
  // The full-size lesson window is the background (the message-box window
  // picture is not stretched and would show through it).
  bool ok = setup::Make<uiPicture>(display, this, UI_TYPE_PICTURE, all, 0, "", "Verdana11K0_AA",
                                   "VideoLesson_Window.tga") != nullptr;
  uiWnd* title =
      setup::Make<uiText>(display, this, UI_TYPE_TEXT, Frac(0.30, 0.04, 0.70, 0.10), ID_TITLE,
                          "Video Lessons", "Verdana20K0_AA", nullptr, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND);
  if (title) title->SetTextColor(0xFFFFFFFFu);
  ok = ok && title;
  // Column headers and the divider over each column.
  for (int c = 0; c < 2; ++c) {
    const double x = c ? 0.4492 : 0.0;
    setup::Make<uiPicture>(display, this, UI_TYPE_PICTURE, Frac(0.0913 + x, 0.135, 0.30 + x, 0.175), 0,
                           "Section", "Verdana11K0_AA", "GreenGlassyTextBoxSmall.tga");
    setup::Make<uiPicture>(display, this, UI_TYPE_PICTURE, Frac(0.353 + x, 0.135, 0.4673 + x, 0.175), 0,
                           "Status", "Verdana11K0_AA", "GreenGlassyTextBoxSmall.tga");
  }
  setup::Make<uiPicture>(display, this, UI_TYPE_PICTURE, Frac(0.0913, 0.177, 0.9165, 0.182), 0, "",
                         "Verdana11K0_AA", "Divider.tga");
  for (int i = 0; i < 24; ++i) {
    // Twelve rows to a column: index 13 is row 1 on the right, with its top at 0.1842 + 0.0534 =
    // 0.2376. The last row ends at 0.8146, just above the logo at 0.835.
    const int row = i % 12;
    const bool right = i >= 12;
    const double top = 0.1842 + row * 0.0534, bottom = top + 0.043;
    const double bx = right ? 0.5405 : 0.0913, bxr = right ? 0.5737 : 0.1245;
    const double cx = right ? 0.5825 : 0.1333, cxr = right ? 0.8638 : 0.4146;
    const double sx = right ? 0.8022 : 0.353, sxr = right ? 0.9165 : 0.4673;
    m_Buttons[i] = setup::MakeButton(display, this, kButtonIds[i], "", Frac(bx, top, bxr, bottom),
                                     "Chalk_Button.tga", "Verdana11K0_AA", 0x10010849, UI_WSX_TABSTOP);
    uiWnd* caption = setup::Make<uiText>(display, this, UI_TYPE_TEXT, Frac(cx, top, cxr, bottom), 0,
                                         VideoLesson::Entry(i)->caption, "Verdana12K0_AA", nullptr,
                                         UI_WS_VISIBLE, UI_WSX_NOBACKGROUND);
    m_Status[i] =
        setup::Make<uiText>(display, this, UI_TYPE_TEXT, Frac(sx, top, sxr, bottom), kStatusIds[i],
                            "Incomplete", "Verdana12K0_AA", nullptr, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND);
    if (caption) caption->SetTextColor(0xFFFFFFFFu);
    if (m_Status[i]) m_Status[i]->SetTextColor(0xFFFFFFFFu);
    ok = ok && m_Buttons[i] && caption && m_Status[i];
  }
  uiWnd* logo = setup::Make<uiPicture>(display, this, UI_TYPE_PICTURE, Frac(0.0913, 0.835, 0.2900, 0.955),
                                       ID_WEBSITE, "", "Verdana8K0_AA", "LessonLogo.tga");
  uiWnd* label =
      setup::Make<uiText>(display, this, UI_TYPE_TEXT, Frac(0.0913, 0.935, 0.2900, 0.955), 0, "Website Link",
                          "Verdana8K0_AA", nullptr, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND);
  if (label) label->SetTextColor(0xFF40FF40u);
  uiPictureButton* cancel =
      setup::MakeButton(display, this, ID_CANCEL, "Cancel", Frac(0.6353, 0.8665, 0.7612, 0.9277),
                        "Glassy_Button.tga", "Times New Roman20K0_AA");
  m_Play = setup::MakeButton(display, this, ID_PLAY, "Play", Frac(0.7856, 0.8665, 0.9116, 0.9277),
                             "Glassy_Button.tga", "Times New Roman20K0_AA");
  // The glass buttons are dark: their captions are light, as on every other screen.
  for (uiPictureButton* b : {cancel, m_Play})
    if (b) b->SetTextColor(0xFFFFFFFFu);
  ok = ok && logo && label && cancel && m_Play;
  // SelectLesson counts steps through this ring, so its order and its length of 26 must change
  // together with the arithmetic there.
  uiWnd* ring[26];
  for (int i = 0; i < 24; ++i) ring[i] = m_Buttons[i];
  ring[24] = m_Play;
  ring[25] = cancel;
  setup::LinkRing(ring, 26);
  return ok;
}

int32_t gwVideoLessons::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  // The high half of wParam holds the notification code and the low half the control id. Clicks on
  // ids that are not handled here fall through to the base class with the other messages.
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED) {
    const int id = int(wParam & 0xFFFF);
    switch (id) {
      case ID_PLAY:
        return OnPlay(), 1;
      case ID_CANCEL:
        return OnCancelButton(), 1;
      case ID_WEBSITE:
        return OnWebsite(), 1;
      default:
        for (int i = 0; i < 24; ++i)
          if (kButtonIds[i] == id) return SetSelection(i), 1;
        break;
    }
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwVideoLessons::OnInitDialog() {
  // Bit i stands for lesson i, so a value of 5 marks lessons 0 and 2 as complete. Without
  // preferences the mask is 0 and no lesson counts as complete.
  const int32_t done = g_UserPrefs ? g_UserPrefs->Get(UP_VIDEO_LESSONS) : 0;
  char missing[64];
  for (int i = 0; i < 24; ++i) {
    if (!m_Status[i]) continue;
    // A lesson whose videos are not all installed cannot be watched: its
    // status says so before Play is pressed.
    const bool unavailable = VideoLesson::MissingVideo(i, missing, sizeof missing);
    m_Status[i]->SetWindowText(IFText(unavailable       ? "Unavailable"
                                      : (done >> i) & 1 ? "Complete"
                                                        : "Incomplete"));
    m_Status[i]->SetTextColor(unavailable ? 0xFF909090u : 0xFFFFFFFFu);
  }
  // Opens on the second lesson once the first is done and the second is not; in the other cases,
  // including when both are done, it opens on the first.
  SetSelection((done & 1) && !(done & 2) ? 1 : 0);
  if (VideoLesson* lesson = GetVideoLesson()) {
    lesson->SelectLesson(1u << m_Selected);
    lesson->SetActive();
  }
}

void gwVideoLessons::SelectLesson(int index) {
  // This wraps a single step rather than taking a remainder: -1 gives 23 and 24 gives 0, but -5
  // also gives 23.
  if (index < 0) index = 23;
  if (index > 23) index = 0;
  SetSelection(index);
  // The keyboard focus (and the pointer with it) follows, or the list would
  // show Introduction, where opening put the focus, as the lesson at hand.
  int at = -1;
  // When the focus is on Play or Cancel, at stays -1 and only the selection changes.
  for (int i = 0; i < 24; ++i)
    if (m_Buttons[i] && GetFocusedControl() == m_Buttons[i]) at = i;
  if (at < 0) return;
  // The focus ring runs through the 24 lessons, Play and Cancel.
  const int steps = index >= at ? index - at : 26 - at + index;
  // The count assumes forward steps, so going back goes around the ring: from 23 to 0 takes 26 -
  // 23 + 0 = 3 steps, by way of Play and Cancel.
  for (int n = 0; n < steps; ++n) MoveFocus(2);
}

// An index out of range leaves the old selection in place. All the buttons are cleared before one
// is set, so no more than one stays checked.
void gwVideoLessons::SetSelection(int index) {
  if (index < 0 || index > 23) return;
  for (int i = 0; i < 24; ++i)
    if (m_Buttons[i]) {
      m_Buttons[i]->SetCheck(0);
      m_Buttons[i]->Invalidate(false);
    }
  if (m_Buttons[index]) m_Buttons[index]->SetCheck(1);
  m_Selected = index;
}

void gwVideoLessons::OnPlay() {
  VideoLesson* lesson = GetVideoLesson();
  if (!lesson || !lesson->PlayLessonVideo(1u << m_Selected)) return;
  // The bar is fetched only after the play call, because starting the first video is what creates
  // it; it is null when it could not be made.
  if (gwMovieCntl* bar = MovieFrame::Get().GetBar()) bar->ShowPlaying();
}

void gwVideoLessons::OnCancelButton() { links::LessonScreenHost().StopMovie(); }

void gwVideoLessons::OnWebsite() {
  // Only web addresses: a setting must never start a program or open a local file.
  const std::string& a = g_website;
  LessonHost& host = links::LessonScreenHost();
  if ((a.rfind("https://", 0) == 0 || a.rfind("http://", 0) == 0) && host.HasFrame()) {
    host.OpenAddress(a.c_str());
    return;
  }
  IFMessageBoxOK("Information", "The address of the instructor's page is not set.");
}
