/*
 * Shows the product's name, version and build on a full-screen page, with a way to the credits.
 * CreateDlg lays out the controls with default captions and keeps pointers to those that change.
 * When WM_INITDIALOG arrives, NotifyMsg asks the front-end host for the real texts and writes them
 * in. Clicks on the two buttons close the page or push the credits dialog.
 */
#include "ui/frontend/gwAbout.h"

#include <string>

#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/feBuild.h"
#include "ui/frontend/gwCredits.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

bool gwAbout::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  const geRect all = fe::Frac(0, 0, 1, 1);
  if (!Create(display, parent, &all, "Dialog", UI_TYPE_DIALOG, UI_WS_VISIBLE | UI_DS_CENTER, 0, 1042, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", fe::kArtFolder, fe::kArtArchive);
  SetBitmap("Vovarazova03.tga", fe::kArtFolder, fe::kArtArchive, 0);
  using fe::Frac;
  fe::MakeHeader(display, this, "About-Title.tga", 13, 12);
  fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, Frac(0.27, 0.22, 0.75, 0.65), 0, "", nullptr,
                      "MessageBox_Window.tga");
  m_title =
      fe::Make<uiText>(display, this, UI_TYPE_TEXT, Frac(0.29, 0.23, 0.73, 0.28), 34, "", "Verdana20K0_AA");
  // The product name in white like the values: the text's default dark is lost on the dark panel.
  if (m_title) m_title->SetTextColor(0xFFFFFFFF);
  const char* labels[3] = {"Version", "Build", "Built For"};
  const int labelIds[3] = {27, 0, 37}, valueIds[3] = {33, 35, 38};
  const char* values[3] = {"1.0.0.0", "Online Build", "Me"};
  // Pointers to the members let one loop create each value control and store it in its own field.
  uiWnd** out[3] = {&m_version, &m_build, &m_builtFor};
  for (int i = 0; i < 3; ++i) {
    // Rows are 0.04 high, starting at 0.29, 0.33 and 0.37. Each divider straddles the border below
    // its row, and the last row has none.
    const double t = 0.29 + 0.04 * i;
    uiWnd* l =
        fe::Make<uiText>(display, this, UI_TYPE_TEXT, Frac(0.29, t, 0.38, t + 0.04), labelIds[i], labels[i]);
    if (l) l->SetTextColor(0xFF60D060);
    *out[i] =
        fe::Make<uiText>(display, this, UI_TYPE_TEXT, Frac(0.40, t, 0.75, t + 0.04), valueIds[i], values[i]);
    if (*out[i]) (*out[i])->SetTextColor(0xFFFFFFFF);
    if (i < 2)
      fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, Frac(0.29, t + 0.038, 0.73, t + 0.042), 0, "",
                          nullptr, "FadeDivider.tga");
  }
  // The two lines fill 0.47 to 0.58, which leaves them clear of the credits button at 0.60.
  for (int i = 0; i < 2; ++i)
    m_legal[i] =
        fe::Make<uiText>(display, this, UI_TYPE_TEXT, Frac(0.29, 0.47 + 0.055 * i, 0.73, 0.525 + 0.055 * i),
                         i ? 49 : 47, "", "Verdana10K0_AA");
  for (uiWnd* l : m_legal)
    if (l) l->SetTextColor(0xFFD8D8D0);
  uiWnd* credits =
      fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, Frac(0.58, 0.60, 0.72, 0.64), 45,
                                "Credits", "Verdana11K0_AA", "Small_Button.tga");
  uiWnd* ok =
      fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, Frac(0.78, 0.89, 0.91, 0.95), 3, "OK",
                                "Times New Roman20K0_AA", "Glassy_Button.tga", UI_WS_VISIBLE, UI_WSX_TABSTOP);
  uiWnd* cycle[2] = {ok, credits};
  // With only two entries, each button is both the previous and the next of the other.
  fe::LinkCycle(cycle, 2);
  // Labels, pictures and the legal lines are not part of the result, so a page without them still
  // counts as built; NotifyMsg checks the legal lines for null.
  return m_title && m_version && m_build && m_builtFor && credits && ok;
}

int32_t gwAbout::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    FrontEndHost& h = FEHost();
    h.PlayRackSound();
    // The strings are held in locals so that the c_str pointers below stay valid while they are
    // used.
    const std::string name = h.ProductName(), version = h.ProductVersion(), build = h.PrivateBuild();
    // Without the build's configured texts the creation captions stay.
    if (!name.empty() && !version.empty()) {
      if (m_title) m_title->SetWindowText(name.c_str());
      if (m_version) m_version->SetWindowText(version.c_str());
      // The private build text goes under "Built For". It is not tested for being empty, so an
      // empty one clears the default caption.
      if (m_builtFor) m_builtFor->SetWindowText(build.c_str());
      if (m_build) m_build->SetWindowText("Rackhall 4 Offline");
    }
    if (m_legal[0]) m_legal[0]->SetWindowText("Rackhall 4 is free software built from its own sources.");
    if (m_legal[1])
      m_legal[1]->SetWindowText("All art, sounds and texts are made by the project's own tools.");
  }
  // There is no return after the initialisation above, so uiDlg also receives WM_INITDIALOG at the
  // end.
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED) {
    const int id = (int)(wParam & 0xFFFF);
    if (id == 3) return uiDlg::EndDialog(UI_RESULT_OK), 1;
    if (id == 45) {
      auto* roll = new gwCredits();
      // The manager that holds this dialog is preferred, with the global one as the fallback.
      uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
      // The credits dialog is deleted here only if it was never pushed: either there is no manager
      // or CreateDlg failed. After Push this code no longer touches it.
      if (man && roll->CreateDlg(GetDisplay(), m_input, m_lang, nullptr))
        man->Push(roll, 0);
      else
        delete roll;
      return 1;
    }
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}
