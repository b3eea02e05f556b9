/*
 * Presents an achievement at the end of a tour in a message box that OK closes. CreateDlg builds
 * the controls with no achievement in them; WM_INITDIALOG then fills them from the season's
 * achievements, looked up by the kind, career game and tour given to the constructor. The title
 * and message come from the caller instead, so they appear even when there is no season.
 */
#include "careers/protour/dialogs/gwProTourEnd.h"

#include <cstdio>

#include "careers/protour/RHSeason.h"
#include "careers/protour/dialogs/ProTourLook.h"
#include "careers/protour/dialogs/ProTourScreenHost.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using namespace protourui;

// Gives up with false at the first control that cannot be made, so after true the members that
// OnInitDialog uses are not null. The parent argument is ignored and the dialog is created without
// one.
bool gwProTourEnd::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  const geRect box = Px(123, 92, 901, 676);
  if (!Create(display, nullptr, &box, "Message Box", UI_TYPE_DIALOG, 0x10000000 | UI_DS_CENTER,
              0x200000 | UI_WSX_NOBACKGROUND, kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", kArtFolder, kArtArchive);
  SetTextColor(0xFFFFFFFF);
  SetShadowColor(0xFF000000);
  SetShadowMode(1);
  geDisplay* d = display;
  // Children's places are relative to the box.
  auto in = [](int l, int t, int r, int b) { return Px(l, t, r, b); };
  if (!MakeFrame(d, this, 0, "TournamentMessage_Window.tga", in(0, 0, 778, 583))) return false;
  m_title = MakeText(d, this, ID_TITLE, "Tour Completed", in(30, 20, 748, 54), 0xFFFFFFFF, "Verdana20K0_AA",
                     0x10000201, UI_WSX_SHADOW);
  m_message = MakeText(d, this, ID_MESSAGE, "", in(40, 70, 738, 160), 0xFFFFFFFF, "Verdana11K0_AA",
                       0x10000201, UI_WSX_SHADOW | UI_WSX_RICHTEXT);
  if (!m_title || !m_message) return false;
  m_title->SetShadowColor(0xFF000000);
  m_message->SetShadowColor(0xFF000000);
  if (!MakeFrame(d, this, 0, "Divider.tga", in(30, 58, 748, 62))) return false;
  uiPictureButton* ok = MakeLargeButton(d, this, ID_OK, "OK", in(610, 520, 760, 568), "Glassy_Button.tga",
                                        "Times New Roman18K0_AA");
  if (!ok) return false;
  m_achievementTitle = MakeText(d, this, ID_ACHIEVEMENT_TITLE, "", in(30, 440, 748, 476), 0xFFFFFFFF,
                                "Verdana20K0_AA", 0x10000201, UI_WSX_SHADOW);
  if (!m_achievementTitle) return false;
  m_achievementTitle->SetShadowColor(0xCC000000);
  // Both badges overlap corners of the icon, which spans 274 to 504 across: the discipline ends at
  // 334 and covers its left 60 units, the multiplier badge starts at 444 and covers its right 60.
  // If the icon moves, they must move with it.
  m_icon = MakePicture(d, this, ID_ICON, nullptr, in(274, 170, 504, 400));
  m_discipline = MakePicture(d, this, ID_DISCIPLINE, nullptr, in(254, 160, 334, 240));
  m_badge = MakePicture(d, this, ID_BADGE, nullptr, in(444, 340, 524, 420));
  if (!m_icon || !m_discipline || !m_badge) return false;
  for (uiWnd* w :
       {static_cast<uiWnd*>(m_icon), static_cast<uiWnd*>(m_discipline), static_cast<uiWnd*>(m_badge)})
    w->SetFocusLinks(ok, ok);
  return true;
}

int32_t gwProTourEnd::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND && wParam == uiCommand(UI_CODE_CLICKED, ID_OK)) return OnOK(), 1;
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwProTourEnd::OnOK() { EndDialog(UI_RESULT_OK); }

// The title and message are bare pointers kept since the constructor, so the caller's strings must
// stay alive until this has run.
void gwProTourEnd::OnInitDialog() {
  RHSeason* season = links::ProTourHost().Season();
  if (season) {
    const ProTourAchievements& a = season->m_achievements;
    char icon[260];
    std::snprintf(icon, sizeof icon, "icons/protour/256/%s", a.GetIcon(m_kind, m_careerGame, m_tour).c_str());
    // The name is recorded after SetBitmap succeeds, so IconFile() stays empty for a picture that
    // did not load. The other two names follow the same rule.
    if (m_icon->SetBitmap(icon, kArtFolder, kArtArchive, 0)) m_iconFile = icon;
    const std::string discipline = DisciplinePicture(m_careerGame, 256);
    if (m_discipline->SetBitmap(discipline.c_str(), kArtFolder, kArtArchive, 0))
      m_disciplineFile = discipline;
    // An achievement that is no multiplier gets an empty name, which skips the load below and
    // leaves the badge without a picture.
    const std::string badge = a.IsMultiplier(m_kind, m_careerGame, m_tour)
                                  ? MultiplierPicture(a.GetTarget(m_kind, m_careerGame, m_tour), 256)
                                  : std::string();
    if (!badge.empty() && m_badge->SetBitmap(badge.c_str(), kArtFolder, kArtArchive, 0)) m_badgeFile = badge;
    m_achievementTitle->SetWindowText(a.GetTitle(m_kind, m_careerGame, m_tour).c_str());
  }
  m_title->SetWindowText(m_titleText ? m_titleText : "");
  m_message->SetWindowText(m_messageText ? m_messageText : "");
}
