/*
 * Builds the training offer, fills it from the UP_TRAINING preference and turns its button clicks
 * into one of three ways out. CreateDlg makes the controls with provisional captions, and
 * WM_INITDIALOG later runs OnInitDialog, which rewrites the texts and picks a course. SelectCourse
 * keeps m_Selected in step with the checked button, and OnTrain passes that course to a new
 * Trainer. Both skip buttons end in OnSkip, which closes the box and hands m_Opener to the
 * installed opener.
 */
#include "training/gwTrain.h"

#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/setup/SetupBuild.h"
#include "engine/prefs/UserPrefs.h"
#include "platform/window/rhMessages.h"
#include "training/Trainer.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

namespace {
// One hook shared by every gwTrain box. While it is null, skipping only closes the box.
gwTrain::SkipOpener g_skip = nullptr;

const char* const kCourseNames[5] = {"Basic Aiming and Controls", "More On Controls", "Cue Ball Speed",
                                     "Learning Aids", "Cue Ball Spin"};

// Offsets within the box, as fractions of the display.
geRect Frac(double l, double t, double r, double b) {
  // The casts cut toward zero instead of rounding: 0.2212 * 65536 is 14496.56 and gives 14496.
  return geRect{int32_t(l * 65536.0), int32_t(t * 65536.0), int32_t(r * 65536.0), int32_t(b * 65536.0)};
}
}  // namespace

void gwTrain::SetSkipOpener(SkipOpener open) { g_skip = open; }

bool gwTrain::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  // This makes the box 0.5586 wide and 0.6172 high, so the child offsets below have to stay under
  // those two numbers.
  const geRect box = Frac(0.2212, 0.192, 0.7798, 0.8092);
  if (!Create(display, parent, &box, "Message Box", UI_TYPE_DIALOG, UI_WS_VISIBLE | UI_DS_CENTER, 0,
              kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", setup::kArtFolder, setup::kArtArchive);
  SetBitmap("TournamentMessage_Window.tga", setup::kArtFolder, setup::kArtArchive, 0);
  m_Title = setup::Make<uiText>(display, this, UI_TYPE_TEXT, Frac(0.03, 0.02, 0.53, 0.08), ID_TITLE,
                                "Training", "Verdana20K0_AA", nullptr, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND);
  m_Body = setup::Make<uiText>(
      display, this, UI_TYPE_TEXT, Frac(0.03, 0.09, 0.53, 0.23), ID_BODY,
      "Do you want to train? If yes, choose the exercise and press Train. To skip and play "
      "now press Play. To skip and turn of training prompt press Play, Turn Off.",
      "Verdana11K0_AA", nullptr, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND);
  for (uiWnd* w : {m_Title, m_Body})
    if (w) w->SetTextColor(0xFFFFFFFFu);
  setup::Make<uiPicture>(display, this, UI_TYPE_PICTURE, Frac(0.05, 0.24, 0.30, 0.28), 0, "Exercise",
                         "Verdana11K0_AA", "GreenGlassyTextBoxSmall.tga");
  setup::Make<uiPicture>(display, this, UI_TYPE_PICTURE, Frac(0.37, 0.24, 0.52, 0.28), 0, "Status",
                         "Verdana11K0_AA", "GreenGlassyTextBoxSmall.tga");
  setup::Make<uiPicture>(display, this, UI_TYPE_PICTURE, Frac(0.03, 0.285, 0.53, 0.29), 0, "",
                         "Verdana11K0_AA", "Divider.tga");
  // A control that fails does not stop the build. The rest is still made and ok carries the
  // failure to the return value; the three pictures above are not counted.
  bool ok = m_Title && m_Body;
  for (int c = 0; c < 5; ++c) {
    // Rows are 0.046 apart and 0.043 high. The fifth runs from 0.484 to 0.527, just above the
    // bottom buttons at 0.535, so a sixth row would not fit.
    const double top = 0.30 + c * 0.046, bottom = top + 0.043;
    m_Courses[c] = setup::MakeButton(display, this, kCourseButtonIds[c], "", Frac(0.05, top, 0.082, bottom),
                                     "Chalk_Button.tga", "Verdana11K0_AA", 0x10010849, UI_WSX_TABSTOP);
    uiWnd* name =
        setup::Make<uiText>(display, this, UI_TYPE_TEXT, Frac(0.09, top, 0.36, bottom), 0, kCourseNames[c],
                            "Verdana11K0_AA", nullptr, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND);
    // These captions only hold until OnInitDialog writes the real state of each course.
    m_Status[c] = setup::Make<uiText>(display, this, UI_TYPE_TEXT, Frac(0.37, top, 0.52, bottom),
                                      kCourseStatusIds[c], c == 0 ? "Completed" : "Incomplete",
                                      "Verdana11K0_AA", nullptr, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND);
    if (name) name->SetTextColor(0xFFFFFFFFu);
    if (m_Status[c]) m_Status[c]->SetTextColor(0xFFFFFFFFu);
    ok = ok && m_Courses[c] && name && m_Status[c];
  }
  // The longest caption gets a button wider than its picture: the glass's
  // middle stretches, its round ends keep their shape, and the text stays on
  // the flat between them.
  uiPictureButton* turnOff = setup::MakeButton(
      display, this, ID_SKIP_TURN_OFF, "Skip, Turn Off", Frac(0.035, 0.535, 0.235, 0.535 + 46.0 / 768),
      "GlassyLarge_Button.tga", "Times New Roman18K0_AA", 0x10010809);
  if (turnOff) turnOff->SetStretchedMiddle(true);
  uiPictureButton* skip = setup::MakeButton(display, this, ID_SKIP, "Skip", Frac(0.245, 0.535, 0.37, 0.585),
                                            "Glassy_Button.tga", "Times New Roman20K0_AA");
  uiPictureButton* train = setup::MakeButton(display, this, ID_TRAIN, "Train", Frac(0.39, 0.535, 0.53, 0.585),
                                             "Glassy_Button.tga", "Times New Roman20K0_AA");
  ok = ok && turnOff && skip && train;
  // Train comes first, then the courses from top to bottom, then the two skip buttons. The count
  // given to LinkRing must match this array.
  uiWnd* const ring[8] = {train,        m_Courses[0], m_Courses[1], m_Courses[2],
                          m_Courses[3], m_Courses[4], skip,         turnOff};
  setup::LinkRing(ring, 8);
  return ok;
}

int32_t gwTrain::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  // The high half of wParam carries the notification code and the low half the control id. A click
  // on id 43 matches kCourseButtonIds[2] and selects course 2; an unknown id goes on to uiDlg.
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED) {
    const int id = int(wParam & 0xFFFF);
    switch (id) {
      case ID_TRAIN:
        return OnTrain(), 1;
      case ID_SKIP:
        return OnSkip(), 1;
      case ID_SKIP_TURN_OFF:
        return OnSkipTurnOff(), 1;
      default:
        for (int c = 0; c < 5; ++c)
          if (kCourseButtonIds[c] == id) return SelectCourse(c), 1;
        break;
    }
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwTrain::OnInitDialog() {
  // Without preferences the value 1 stands in. Its 0x10 bit is clear, so the welcome text is
  // shown.
  const int t = g_UserPrefs ? g_UserPrefs->Get(UP_TRAINING) : 1;
  // Bit 0x10 only chooses the wording; which courses are done is read from their own bits further
  // down.
  if (t & 0x10) {
    if (m_Title) m_Title->SetWindowText(IFText("Training"));
    if (m_Body)
      m_Body->SetWindowText(IFText(
          "Do you want to train more? If yes, choose the exercise and press Train. To play now press Skip. "
          "To play now and turn of training prompt press Skip, Turn Off. Training can be enabled again in "
          "Settings/Misc."));
  } else {
    if (m_Title) m_Title->SetWindowText(IFText("Training Recommended"));
    if (m_Body)
      m_Body->SetWindowText(IFText(
          "Welcome to Rackhall.\nIf this is your first time playing Rackhall, we recommend you do the Basic "
          "Aiming and Controls Training. Press Train to do the exercise now."));
  }
  // Finds the first course not yet done, with -1 meaning none. With courses 0 and 1 complete it
  // ends as 2; with all five complete the last course, 4, is selected.
  int first = -1;
  for (int c = 0; c < 5; ++c) {
    const bool done = (t & Trainer::CourseBit(c)) != 0;
    if (m_Status[c]) m_Status[c]->SetWindowText(IFText(done ? "Complete" : "Incomplete"));
    if (!done && first < 0) first = c;
  }
  SelectCourse(first < 0 ? 4 : first);
}

// Makes the course buttons act as a radio group: all checks are cleared before the chosen one is
// set. An index outside 0 to 4 changes nothing, which keeps m_Selected valid as an array index.
void gwTrain::SelectCourse(int course) {
  if (course < 0 || course > 4) return;
  for (uiPictureButton* b : m_Courses)
    if (b) {
      b->SetCheck(0);
      b->Invalidate(false);
    }
  if (m_Courses[course]) m_Courses[course]->SetCheck(1);
  m_Selected = course;
}

void gwTrain::OnTrain() {
  // Ends this box before the exercise loads: loading closes every dialog.
  uiDlg::EndDialog(1);
  // The members are read after EndDialog, so this object must outlive that call. If a trainer
  // already exists the box just closes and no second one is made.
  if (!g_Trainer) new Trainer(m_Opener, m_Selected, GetDisplay(), m_input, m_lang);
}

void gwTrain::OnSkip() {
  // The box is closed before the opener runs, so the next screen does not open on top of it. An
  // opener outside 0 to 3 only closes the box.
  uiDlg::OnCancel();
  if (m_Opener >= 0 && m_Opener <= 3 && g_skip) g_skip(m_Opener);
}

void gwTrain::OnSkipTurnOff() {
  // Clears bit 0 and sets bit 1 while leaving the other bits alone, so course progress outside
  // those two survives: 0x11 becomes 0x12. It is stored before OnSkip, because that call already
  // opens the next screen.
  if (g_UserPrefs) g_UserPrefs->Set(UP_TRAINING, (g_UserPrefs->Get(UP_TRAINING) & ~0x1) | 0x2);
  OnSkip();
}
