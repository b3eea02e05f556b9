/*
 * Turns one sweep of the mouse from the left edge to OK into stored mouse preferences.
 * StartMeasurement places the pointer and starts the raw recording, and the click on OK leads to
 * Measured, which sums the counts and pushes an entry box for the distance. That box's closing
 * comes back through NotifyMsg, which either hands the typed text to Distance or starts over.
 * m_mickeys and m_accum carry the result from the click to the fit, so Measured has to run before
 * Distance.
 */
#include "ui/frontend/gwMouseSet.h"

#include "engine/log/geMessageLogger.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/MouseFit.h"
#include "ui/frontend/feBuild.h"
#include "ui/frontend/feMessageBox.h"
#include "ui/frontend/gwEntryMsgBox.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

bool gwMouseSet::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  using fe::Frac;
  const geRect all = Frac(0, 0, 1, 1);
  if (!Create(display, parent, &all, "Dialog", UI_TYPE_DIALOG, UI_WS_VISIBLE | UI_DS_CENTER,
              UI_WSX_NOBACKGROUND | UI_WSX_TRANSLUCENT, kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", fe::kArtFolder, fe::kArtArchive);
  SetBkColor(0xC0000000u);
  uiWnd* prompt = fe::Make<uiText>(display, this, UI_TYPE_TEXT, Frac(0.0, 0.45, 0.90, 0.51), 0,
                                   "Move the cursor to the right and click on OK.", "Verdana12K0_AA");
  if (prompt) {
    prompt->SetTextColor(0xFFFFFFFFu);
    prompt->SetMargins(20, 0, 0, 0, 0);
  }
  m_ok =
      fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, Frac(0.78, 0.52, 0.91, 0.58), 5, "OK",
                                "Times New Roman20K0_AA", "Glassy_Button.tga", UI_WS_VISIBLE, UI_WSX_TABSTOP);
  // Without OK, control 5, no click could finish a measurement, so a missing control fails the
  // whole dialog and Open deletes it.
  return prompt && m_ok;
}

bool gwMouseSet::Open(uiDlgMan* manager, geDisplay* display, uiDlg* parent) {
  if (!manager || !display) return false;
  auto* d = new gwMouseSet(parent);
  // The parent went to the constructor as m_owner, which only receives the stored message; the
  // window itself is created with no parent.
  if (!d->CreateDlg(display, nullptr, nullptr, nullptr)) {
    delete d;
    return false;
  }
  manager->Push(d, 0);
  return true;
}

uiDlgMan* gwMouseSet::Manager() const { return m_manager ? m_manager : g_DlgMan; }

void gwMouseSet::StartMeasurement() {
  FrontEndHost& h = FEHost();
  // Only the height of OK is used: the pointer starts at x 0 level with the button's middle, so a
  // straight move to the right reaches it. A top of 400 and a bottom of 440 give y 420.
  const geRect& ok = m_ok ? m_ok->GetScreenRect() : geRect{0, 0, 0, 0};
  h.SetCursorPosition(0, (ok.top + ok.bottom) / 2);
  // The game's own mouse never touches the desktop's acceleration settings,
  // so there is nothing of the system to save and restore here.
  h.StartRawRecording();
}

void gwMouseSet::Measured() {
  FrontEndHost& h = FEHost();
  const geRect& ok = m_ok ? m_ok->GetScreenRect() : geRect{0, 0, 0, 0};
  // The centre of OK stands for the end of the sweep, so a button from 800 to 920 logs 860 pixels
  // from the left edge. The fit does not use it; it works from m_mickeys.
  m_cursor[0] = (ok.left + ok.right) / 2, m_cursor[1] = (ok.top + ok.bottom) / 2;
  h.StopRawRecording();
  m_accum = MouseAccumTime(h.RawInterval());
  m_mickeys = 0;
  uint32_t buttons = 0;
  int32_t dx = 0, dy = 0;
  // Every report is taken off the queue, but those with a button down add nothing, so motion
  // during the click on OK is left out. The sum is signed: reports of 300, -20 and 120 give 400.
  while (h.TakeRawReport(&buttons, &dx, &dy))
    if (buttons == 0) m_mickeys += dx;
  geLogPrintf(g_MessageLogger, 0, 3, "Moved cursor %d pixels, mickeys = %d", m_cursor[0], (int)m_mickeys);
  // No rightward motion is no measurement either (the mickeys per inch would be 0).
  if (m_mickeys <= 0) {
    feMessageBoxArgs a;
    a.title = "Error";
    a.body = "The mouse calibration failed, try again and keep the cursor within the RH4 window.";
    a.first = "OK";
    // Measured again in this dialog: the manager closes only its top dialog,
    // so one ended under the box would stay on the stack.
    feMessageBox(Manager(), GetDisplay(), a);
    StartMeasurement();
    return;
  }
  auto* entry = new gwEntryMsgBox();
  if (!entry->CreateDlg(GetDisplay(), m_input, m_lang, nullptr)) {
    delete entry;
    return;
  }
  entry->SetMessage(
      "Enter Mouse Distance",
      "Enter the approximate distance in inches the mouse moved (not the cursor, the mouse in your "
      "hand). You can use a real number, for example 0.25, or 1.2. If you need to re-check the "
      "distance, then press Do Over to repeat the mouse movement.",
      "Inches Moved", "OK", nullptr, "Do Over", 1);
  Manager()->Push(entry, kEntryRequest);
}

void gwMouseSet::Distance(const char* text) {
  FrontEndHost& h = FEHost();
  double inches = 0;
  MouseFitValues v;
  // The order matters: the fit reads inches only after the text has parsed, and v is used only
  // when both calls succeed. A refusal costs the player the whole sweep, not just the typing,
  // because a new recording starts.
  if (!ParseMouseDistance(text, &inches) || !ComputeMouseFit(m_mickeys, inches, m_accum, h.GetPref(7), &v)) {
    feMessageBoxArgs a;
    a.title = "Error";
    a.body = "The distance entered was invalid, please try again.";
    a.first = "OK";
    feMessageBox(Manager(), GetDisplay(), a);
    StartMeasurement();
    return;
  }
  geLogPrintf(g_MessageLogger, 0, 3, "Mickeys per inch = %f", m_mickeys / inches);
  geLogPrintf(g_MessageLogger, 0, 3, "Stroke = %d, Rotation = %d, Slew = %d, Accum = %d", v.stroke,
              v.rotation, v.slew, v.accum);
  // Reached only after both checks, so a refused distance leaves the stored preferences untouched.
  // Slot 7 is an input of the fit and is not written.
  h.SetPref(6, v.stroke);
  h.SetPref(10, v.rotation);
  h.SetPref(11, v.slew);
  h.SetPref(8, v.accum);
  h.SetPref(9, v.fit);
  // Sent after all five values are stored and before the dialog ends, so the owner can read the
  // new values in its handler.
  if (m_owner) m_owner->NotifyMsg(kStoredMessage, 0, 0);
  EndDialog(UI_RESULT_OK);
}

int32_t gwMouseSet::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    // Focus OK first: a dialog opened with nothing focused focuses its first
    // button afterwards and puts the pointer on it, over the left edge the
    // measurement starts from.
    MoveFocus(0);
    StartMeasurement();
  }
  // The high word holds the notification code and the low word the control id, 5 for OK.
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED && (wParam & 0xFFFF) == 5) {
    Measured();
    return 1;
  }
  // Both halves must match: the request number given to Push in the high word and this dialog's id
  // in the low word. Other closings go on to the base class.
  if (message == UIM_DLGCLOSED && (wParam >> 16) == (uint32_t)kEntryRequest &&
      (wParam & 0xFFFF) == (uint32_t)kDialogId) {
    if (lParam == UI_RESULT_OK)
      Distance(g_EntryText);
    else
      StartMeasurement();  // "Do Over"
    return 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}
