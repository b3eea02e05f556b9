/*
 * Runs the screen for choosing the next Pro Tour season. CreateDlg builds the controls, and
 * OnInitDialog then fills them from the qualified tour, the player's profile and the career. A
 * move of the chooser ends in UpdateChoice, which rewrites the button caption, icon and
 * description for the selected row. Play hands that row to the career, either to begin it or to
 * start a new season, while Career on Hold goes back to the career manager. The tour number, 0 to
 * 3, ties the rows, descriptions and icons together.
 */
#include "careers/protour/dialogs/gwProTourBetween.h"

#include <cstdio>

#include "careers/protour/ProTour.h"
#include "careers/protour/ProTourScreensLink.h"
#include "careers/protour/dialogs/ProTourLook.h"
#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/setup/SetupBuild.h"
#include "engine/display/geDisplay.h"
#include "engine/log/geMessageLogger.h"
#include "profiles/profile/PlayerProfile.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"
#include "ui/toolkit/uiTextList.h"

using namespace protourui;

namespace {
// The index is the tour number: kDescriptions, the icons in TourIcon, m_qualified and the value
// passed to the career use the same order, so a reordering here must be made in all of them.
const char* const kTourRows[4] = {"Local Tour", "Regional Tour", "National Tour", "World Tour"};
const char* const kDescriptions[4] = {
    "The Local Tour is the lowest level tour and the starting point for a Pro Tour career. It draws players "
    "from the local city/town.",
    "The Regional Tour is a step up from the Local Tour, drawing players from the surrounding cities and "
    "towns.",
    "The National Tour is for very good pros. There are some top players in these events, but the fields are "
    "not as deep as the World Tour.",
    "The World Tour is the toughest tour, drawing players worldwide. There are no easy matches in these "
    "events.",
};
// UpdateChoice appends this to the description when the selected tour is harder than the qualified
// one.
const char* const kNotQualified =
    "You are not currently qualified for this tour. This will require playing a qualification tournament and "
    "finishing high enough to qualify.";
}  // namespace

// The display handed out the texture of the player's picture, so it has to go back there before
// the dialog disappears.
gwProTourBetween::~gwProTourBetween() { ReleasePicture(); }

// A number outside 0 to 3, such as the -1 of an empty selection, gives the Local Tour icon instead
// of reading past the table.
const char* gwProTourBetween::TourIcon(int tour) {
  static const char* const kIcons[4] = {"icons/TourLocal_Icon.tga", "icons/TourRegional_Icon.tga",
                                        "icons/TourNational_Icon.tga", "icons/TourInternational_Icon.tga"};
  return kIcons[tour >= 0 && tour < 4 ? tour : 0];
}

// Stops with false at the first control that cannot be made, so the later handlers may use the
// member pointers without checking them. The captions that depend on the player are placeholders
// until OnInitDialog runs.
bool gwProTourBetween::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateScreen(this, display, input, lang, kDialogId, "Vaderaviviv02.tga", 0xFFC0C0C0)) return false;
  geDisplay* d = display;
  if (!MakeHeader(d, this, 23, 30, "TourSelection_Title.tga")) return false;
  if (!(m_play =
            MakeLargeButton(d, this, ID_PLAY, "Play Tour", Px(802, 686, 996, 733), "GlassyLarge_Button.tga")))
    return false;
  if (!MakeFrame(d, this, 0, "Information_Window.tga", Px(409, 484, 1004, 670))) return false;
  if (!MakeText(d, this, 0, "Information", Px(419, 488, 700, 506), 0xFF7EE477)) return false;
  if (!(m_icon = MakePicture(d, this, ID_ICON, "Computer_Icon.tga", Px(425, 520, 553, 648)))) return false;
  if (!(m_info =
            MakeText(d, this, ID_INFO,
                     "You are just starting your Pro Tour career. You are initially qualified to play on "
                     "the Local Tour. If you wish to try and qualify for a harder tour, you can select "
                     "the tour below and play in a tour qualifier. Otherwise you will start out on the "
                     "Local Tour.",
                     Px(570, 516, 990, 660), 0xFFFFFFFF, "Verdana11K0_AA", 0x10000000)))
    return false;
  if (!MakeFrame(d, this, 0, "Divider.tga", Px(20, 313, 1004, 317))) return false;
  if (!(m_picture = MakePicture(d, this, ID_PICTURE, "silhouette.tga", Px(750, 118, 876, 244)))) return false;
  if (!(m_hold = MakeLargeButton(d, this, ID_HOLD, "Career on Hold", Px(427, 686, 666, 733),
                                 "GlassyLarge_Button.tga")))
    return false;
  if (!(m_line = MakeText(d, this, ID_QUALIFIED, "You are currently qualified on the World Tour",
                          Px(40, 259, 1000, 291), 0xFFF9BB4A, "Verdana20K0_AA", 0x10000201, UI_WSX_SHADOW)))
    return false;
  m_line->SetShadowColor(0xA6000000);
  // The window picture is wider than the chooser: its ends kept, its middle narrowed.
  if (!MakeFrame(d, this, 0, "QuickPlay_Window.tga", Px(150, 368, 400, 429), true)) return false;
  // Sits inside the frame made just before it: 160 to 390 across within 150 to 400. It has no rows
  // yet; OnInitDialog adds them.
  m_chooser = setup::Make<uiTextList>(d, this, UI_TYPE_TEXTLIST, Px(160, 380, 390, 416), ID_CHOOSER, "",
                                      "Verdana11K0_AA", nullptr, 0x10010041, 0xA11020);
  if (!m_chooser) return false;
  m_chooser->SetTextColor(0xFFFFFF00);
  m_chooser->SetBkColor(0xFFFFFF00);
  m_chooser->SetShadowColor(0xFF000000);
  m_chooser->SetShadowOffset(11, 15);
  m_chooser->SetShadowMode(1);
  m_chooser->SetBitmap("ButtonHighlight.tga", kArtFolder, kArtArchive, 0);
  m_chooser->SetBitmap("LeftArrow_Button.tga", kArtFolder, kArtArchive, 2);
  m_chooser->SetBitmap("RightArrow_Button.tga", kArtFolder, kArtArchive, 3);
  if (!MakePicture(d, this, 0, "GreenGlassyTextBoxSmall.tga", Px(30, 380, 140, 416), "Tour")) return false;
  if (!MakeFrame(d, this, 0, "OvalTextBox.tga", Px(150, 170, 500, 209), true)) return false;
  if (!MakePicture(d, this, 0, "GreenGlassyTextBoxSmall.tga", Px(30, 172, 140, 207), "Nickname"))
    return false;
  m_nickname = setup::Make<uiEditBox>(d, this, UI_TYPE_EDITBOX, Px(165, 174, 490, 205), ID_NICKNAME, "",
                                      "Verdana11K0_AA", nullptr, 0x10018000, 0x900020);
  if (!m_nickname) return false;
  // Play, chooser, nickname, Career on Hold.
  uiWnd* const ring[] = {m_play, m_chooser, m_nickname, m_hold};
  // Links each control to the one before and the one after, wrapping at both ends. For i = 0, (0 +
  // 3) % 4 = 3 makes Career on Hold the neighbour before Play, and 1 makes the chooser the one
  // after.
  for (int i = 0; i < 4; ++i) ring[i]->SetFocusLinks(ring[(i + 3) % 4], ring[(i + 1) % 4]);
  return true;
}

// The handlers return nothing, so the comma expressions call them and then report the message as
// handled with 1. Other messages go on to uiDlg.
int32_t gwProTourBetween::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    switch (wParam) {
      case uiCommand(UI_CODE_CLICKED, ID_PLAY):
        return OnPlay(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_HOLD):
        return OnCareerOnHold(), 1;
      case uiCommand(UI_CODE_ROWCLICK, ID_CHOOSER):
        return UpdateChoice(), 1;
      case uiCommand(UI_CODE_LISTSETFOCUS, ID_CHOOSER):
        return OnChooserFocus(), 1;
      default:
        break;
    }
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

// Takes the texture off the picture control before releasing it, so that the control is not left
// drawing a released texture. Clearing m_texture makes a second call harmless, which matters
// because both OnInitDialog and the destructor call this.
void gwProTourBetween::ReleasePicture() {
  if (m_picture && m_texture) m_picture->SetBitmapTexture(nullptr, false, 0);
  if (m_texture && GetDisplay()) GetDisplay()->ReleaseTexture(m_texture);
  m_texture = nullptr;
  m_pictureFile.clear();
}

void gwProTourBetween::OnInitDialog() {
  for (int i = 0; i < 4; ++i) m_descriptions[i] = IFText(kDescriptions[i]);
  // Indexes kTourRows and sets the first selection, so a qualified tour outside 0 to 3 falls back
  // to the Local Tour.
  const int q = m_qualified >= 0 && m_qualified < 4 ? m_qualified : 0;
  m_chooser->ResetContent();
  for (const char* row : kTourRows) m_chooser->AddString(IFText(row));
  m_chooser->SetCurSel(q);
  // The arrows step from the qualified tour up to the World Tour only.
  m_chooser->m_lowest = q;
  char line[256];
  // The text returned by IFText serves as the format here, so any wording of this sentence must
  // keep exactly one %s for the tour name.
  std::snprintf(line, sizeof line, IFText("You are currently qualified on the %s."), IFText(kTourRows[q]));
  m_line->SetWindowText(line);
  // A profile object without data counts as no profile: the nickname stays empty and the
  // silhouette from CreateDlg stays in place.
  PlayerProfile* profile = g_PlayerProfile && g_PlayerProfile->HasData() ? g_PlayerProfile : nullptr;
  m_nickname->SetText(profile ? profile->GetNickname() : "");
  // The edit box only displays the nickname; changing it is not part of this screen.
  m_nickname->SetStyle(m_nickname->GetStyle() | UI_ES_READONLY);
  ReleasePicture();
  if (profile) {
    m_texture = LoadHumanPicture(GetDisplay(), profile->GetPlayerName(), &m_pictureFile);
    if (m_texture) m_picture->SetBitmapTexture(m_texture, false, 0);
  }
  // A season state of -1 means the career has not been started, the same test OnPlay uses to
  // choose between starting and continuing. With nothing to put on hold, the button is hidden.
  const bool firstSeason = !g_ProTour || g_ProTour->GetSeason()->m_state == -1;
  m_hold->ShowWindow(firstSeason ? 0 : 5);
  // Comes last because it reads the selection and the descriptions set above.
  UpdateChoice();
}

// Compares the selected row with the qualified tour. With m_qualified = 1, row 1 reads "Play Tour"
// with the plain description, and row 3 reads "Play Qualifier" with the qualification notice
// added.
void gwProTourBetween::UpdateChoice() {
  const int c = m_chooser->GetCurSel();
  const int q = m_qualified;
  m_play->SetWindowText(IFText(q < c ? "Play Qualifier" : "Play Tour"));
  m_icon->SetBitmap(TourIcon(c), kArtFolder, kArtArchive, 0);
  const std::string& description = m_descriptions[c >= 0 && c < 4 ? c : 0];
  if (q >= c) {
    m_info->SetWindowText(description.c_str());
  } else {
    char text[512];
    // A description and notice longer than 511 characters together would be cut off by snprintf,
    // not overflow the buffer.
    std::snprintf(text, sizeof text, "%s %s", description.c_str(), IFText(kNotQualified));
    m_info->SetWindowText(text);
  }
}

// A career in state -1 is initialized with the player's id, or -1 without a profile, and the
// chosen tour; a running career gets a new season on that tour instead. A missing career or a
// failed initialization is logged, and the player is sent back to the careers list with a message.
void gwProTourBetween::OnPlay() {
  uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
  if (man) man->PopAll(true);
  const int chosen = m_chooser->GetCurSel();
  ProTour* career = g_ProTour;
  bool ok = career != nullptr;
  if (career && career->GetSeason()->m_state == -1) {
    const int player = g_PlayerProfile ? g_PlayerProfile->playerId() : -1;
    ok = career->InitializeCareer(player, chosen, true);
  } else if (career) {
    career->NewSeason(chosen, false);
  }
  if (!ok) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "gwProTourBetween::OnPlay - Whut Whoa - the career could not be set up");
    BackToCareers("Pro Tour", IFText("The Pro Tour career could not be set up."));
  }
}

void gwProTourBetween::OnCareerOnHold() {
  links::ProScreens().ShowCareerManager();
  OnCancel();
}
