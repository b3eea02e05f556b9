/*
 * Builds a full-screen dialog with four level buttons on the left, twelve switches with their
 * captions beside them, and OK and Cancel below. CreateDlg creates the window first and then hangs
 * the controls on it. Clicks come back through NotifyMsg as WM_COMMAND, where the control ids
 * given in CreateDlg decide what happens.
 */
#include "ui/frontend/gwCODebug.h"

#include "ui/frontend/feBuild.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

bool gwCODebug::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  using fe::Frac;
  // The whole display, as the front end's other screens with its header: the
  // header's pictures are laid out across the display's width.
  const geRect box = Frac(0, 0, 1, 1);
  if (!Create(display, parent, &box, "Dialog", UI_TYPE_DIALOG, UI_WS_VISIBLE | UI_DS_CENTER, 0, 1035, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", fe::kArtFolder, fe::kArtArchive);
  SetBitmap("Hawgpen03.tga", fe::kArtFolder, fe::kArtArchive, 0);
  fe::MakeHeader(display, this, "LoadGame_Title.tga", 24, 25);
  bool ok = true;
  const int levelIds[4] = {49, 53, 54, 55};
  const char* levels[4] = {"No Debug", "Best Shot Debug", "Full Debug", "Too Much Debug"};
  for (int i = 0; i < 4; ++i) {
    const double t = 0.14 + 0.045 * i;
    // Make stands before && ok so that it still runs after an earlier failure. With the operands
    // swapped, one missing control would stop the rest from being built.
    ok = fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, Frac(0.04, t, 0.26, t + 0.04),
                                   levelIds[i], levels[i], "Verdana11K0_AA", "Large_Button.tga") &&
         ok;
  }
  // Ids and captions are paired by index: switchIds[3] is 34 and goes with "Shot Tracking".
  // Reordering one array means reordering the other.
  const int switchIds[12] = {57, 32, 56, 34, 35, 43, 44, 45, 46, 47, 59, 30};
  const char* switches[12] = {"Eval Shot Level 1",
                              "Eval Shot Level 2",
                              "Eval Mental Misjudge",
                              "Shot Tracking",
                              "Break After Eval",
                              "Break After Tracking",
                              "Eval Next Shot Detail",
                              "Eval Mental Output (Text)",
                              "Eval Mental Output (Numeric)",
                              "No Error Shooting (Misjudge completly off)",
                              "Eval New Best Shot",
                              "Best Shot Display"};
  for (int i = 0; i < 12; ++i) {
    // Rows step by 0.05 of the height and are 0.043 tall, so the twelfth runs from 0.69 to 0.733
    // and stays above the OK and Cancel row at 0.80.
    const double t = 0.14 + 0.05 * i;
    ok = fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, Frac(0.32, t, 0.354, t + 0.043),
                                   switchIds[i], "", nullptr, "Chalk_Button.tga") &&
         ok;
    ok = fe::Make<uiText>(display, this, UI_TYPE_TEXT, Frac(0.36, t, 0.88, t + 0.043), 0, switches[i]) && ok;
  }
  ok = fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, Frac(0.62, 0.80, 0.75, 0.86), 3, "OK",
                                 "Times New Roman20K0_AA", "Glassy_Button.tga", UI_WS_VISIBLE,
                                 UI_WSX_TABSTOP) &&
       ok;
  ok = fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, Frac(0.76, 0.80, 0.89, 0.86), 5,
                                 "Cancel", "Times New Roman20K0_AA", "Glassy_Button.tga") &&
       ok;
  return ok;
}

int32_t gwCODebug::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  // The high half of wParam carries the notification code and the low half the control id. Clicks
  // on ids other than 3 and 5 go on to the base class.
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED) {
    if ((wParam & 0xFFFF) == 3) return uiDlg::EndDialog(UI_RESULT_OK), 1;
    if ((wParam & 0xFFFF) == 5) return uiDlg::OnCancel(), 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}
