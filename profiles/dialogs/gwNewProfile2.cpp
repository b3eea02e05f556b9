/*
 * Collects a nickname, a game, a difficulty and perhaps a picture, and turns them into a stored
 * profile whose career is then started. WM_INITDIALOG fills the lists, and clicks and focus
 * changes update the help panel through NotifyMsg. A chosen picture waits under a temporary file
 * name until OnOK knows the profile's name. OnOK validates the name, creates the profile, settles
 * the picture and starts the career, in that order. The career kind decides the list of games,
 * whether the advice shows and how the dialog ends.
 */
#include "profiles/dialogs/gwNewProfile2.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/setup/SetupLink.h"
#include "engine/log/geMessageLogger.h"
#include "platform/fs/PlatformFileSystem.h"
#include "profiles/dialogs/ProfileDialogParts.h"
#include "profiles/dialogs/ProfileDialogsLink.h"
#include "profiles/profile/PlayerProfile.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"
#include "ui/toolkit/uiTextList.h"

using namespace profdlg;

namespace {
// The three arrays share one index, the row in the difficulty list, and that row is also the value
// passed to the profile. Reordering one means reordering the others, and it changes what a row
// number means to the profile.
constexpr const char* kDifficulties[5] = {"Easy", "Normal", "Hard", "Extra Hard", "Good Luck"};
constexpr const char* kDifficultyIcons[5] = {"icons/Easy_Icon.tga", "icons/Normal_Icon.tga",
                                             "icons/Hard_Icon.tga", "icons/ExtraHard_Icon.tga",
                                             "icons/GoodLuck_Icon.tga"};
constexpr const char* kDescriptions[5] = {
    "Easy is a great way to introduce you to Rackhall. It offers generous handicaps and uses a 'ghost ball' "
    "to "
    "aid you in your shooting. You'll find your opponents generally weak in their ability.",
    "Normal level is for players who are familiar with Rackhall and wish to raise their game with the aid of "
    "a "
    "handicap. Your opponents' skill levels are improved and more concentration is needed the further you "
    "go.",
    "Hard is for very good, accomplished players, and not recommended for players who have not completed a "
    "Normal career. With a small handicap, battle your way through the gauntlet. Your skills will have to be "
    "finely tuned to reach Quill, let alone beat him!",
    "Extra Hard is for top players! There is no handicapping, early rooms are going to play easy, but once "
    "you "
    "get to the later rooms you better be able to play or you are getting thrashed.",
    "You must either be a World Champ or just love losing to try 'Good Luck' mode! No handicaps and few "
    "mistakes is only half the problem; your opponents are at the top of their game and so must you be... "
    "Good Luck!!!"};

// A folder that is found ends in a slash, so a file name can be appended directly. An empty result
// stays empty, and the callers take it to mean that there is no folder.
std::string PicturesFolder() {
  std::string folder = IFGetFolderPath(3, true, 0, kIFPicturesSubFolder);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// A profile name is built from a legal nickname and fixed texts; anything that
// could leave the pictures folder is refused all the same.
bool SafeFileTitle(const std::string& name) {
  // A title of 199 characters passes and one of 200 does not. A leading dot is refused along with
  // any slash, so neither ".." nor a name with a folder in it gets through.
  return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos && name.size() < 200;
}
}  // namespace

const char* gwNewProfile2::HelpText() const { return m_helpText ? m_helpText->GetCaption() : ""; }

bool gwNewProfile2::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateFullScreen(this, display, input, lang, kDialogId, "Hardtimes01.tga", 0xFFFFFFFF)) return false;
  bool ok = MakeHeader(display, this, 40, 41, "NewProfile_Title.tga", {46688, 3370, 64288, 8490});
  // The argument is evaluated before the call, so each control is attempted even after an earlier
  // one failed; ok stays false once one is missing.
  auto need = [&](const void* w) { ok = ok && w != nullptr; };
  need(MakePicture(display, this, 0, "Divider.tga", {1952, 20437, 40608, 21717}, 0x10000B11));
  need(MakePicture(display, this, 0, "Information_Window.tga", {26144, 41258, 64288, 57130}, 0x10000B11));
  need(MakeText(display, this, 0, "Information", {26592, 41514, 33632, 43306}, 0x10000200, 0xFFFFFFFF));
  m_helpPicture =
      MakePicture(display, this, ID_HELP_ICON, "1_large.tga", {27296, 44672, 35680, 55850}, 0x10000B11);
  m_helpText =
      MakeText(display, this, ID_HELP_TEXT, "", {36448, 44330, 63712, 56362}, 0x10000001, 0xFFFFFFFF);
  need(m_helpPicture), need(m_helpText);
  need(MakePicture(display, this, 0, "GreenGlassyTextBoxSmall.tga", {864, 14890, 8032, 17536}, 0x10000B11,
                   IFText("Nickname"), "Verdana11K0_AA"));
  uiPicture* frame =
      MakePicture(display, this, 0, "OvalTextBox.tga", {8096, 14976, 31776, 17536}, 0x10000A01);
  if (frame) frame->SetStretchedMiddle(true);
  need(frame);
  m_nickname = Make<uiEditBox>(display, this, UI_TYPE_EDITBOX, {10656, 14549, 31456, 17877}, ID_NICKNAME, "",
                               "Verdana11K0_AA", nullptr, 0x10018000, 0x900020);
  need(m_nickname);
  setup::Row game = setup::MakeRow(display, this, IFText("Game"), 0, 0, ID_GAME, {3104, 25000, 24800, 27560});
  setup::Row difficulty =
      setup::MakeRow(display, this, IFText("Difficulty"), 0, 0, ID_DIFFICULTY, {3104, 31500, 24800, 34060});
  m_game = game.list;
  m_difficulty = difficulty.list;
  need(m_game), need(m_difficulty);
  m_advice = MakeText(display, this, ID_ADVICE,
                      "If you are not a skilled Rackhall player yet, we recommend you start with the Zararor "
                      "Career. The Pro Tour Career is harder and may not be suitable for novices.",
                      {28000, 30762, 63712, 40576}, 0x10000001, 0xFFF9BB4A, "Verdana14K0_AA");
  need(m_advice);
  m_picture =
      MakePicture(display, this, ID_PICTURE, "silhouette.tga", {50848, 18645, 58912, 29397}, 0x10800B11);
  need(m_picture);
  uiWnd* setPicture = setup::MakeButton(display, this, ID_SET_PICTURE, IFText("Set Picture"),
                                        {50144, 14549, 59424, 17109}, "Small_Button.tga");
  uiWnd* okButton = MakeGlassButton(display, this, ID_OK, "OK", {51296, 58496, 59552, 62506});
  uiWnd* cancel = MakeGlassButton(display, this, ID_CANCEL, "Cancel", {31328, 58496, 39584, 62506});
  need(setPicture), need(okButton), need(cancel);
  uiWnd* const ring[] = {m_nickname, m_game, m_difficulty, setPicture, okButton, cancel};
  setup::LinkRing(ring, 6);
  return ok;
}

int32_t gwNewProfile2::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    // The high word is the notification code and the low word the id of the control that sent it.
    const uint32_t code = wParam >> 16;
    const int id = (int)(wParam & 0xFFFF);
    if (code == UI_CODE_CLICKED && id == ID_OK) return OnOK(), 1;
    if (code == UI_CODE_CLICKED && id == ID_CANCEL) return EndDialog(UI_RESULT_CANCEL), 1;
    if (code == UI_CODE_CLICKED && id == ID_SET_PICTURE) return OnSetPicture(), 1;
    // Taking the focus and picking a row both refresh the help, so the panel follows the user even
    // when the selection stays the same.
    if ((code == UI_CODE_ROWCLICK || code == UI_CODE_LISTSETFOCUS) && id == ID_GAME) return ShowGameHelp(), 1;
    if ((code == UI_CODE_ROWCLICK || code == UI_CODE_LISTSETFOCUS) && id == ID_DIFFICULTY)
      return ShowDifficultyHelp(), 1;
    if (code == UI_CODE_EDITACTIVATED && id == ID_NICKNAME) return ShowNicknameHelp(), 1;
    // Answered here so that the end of editing does not go on to uiDlg.
    if (code == UI_CODE_EDITDONE && id == ID_NICKNAME) return 1;
    if (code == UI_CODE_EDITFULL && id == ID_NICKNAME)
      return Help("icons/Nickname_Icon.tga", IFNicknameFullText()), 1;
    if (code == UI_CODE_SETFOCUS && id == ID_SET_PICTURE) return ShowPictureHelp(), 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwNewProfile2::OnInitDialog() {
  setup::Show(m_advice, CareerKind() == CAREER_PRO_TOUR);
  if (m_game) {
    m_game->ResetContent();
    const int list = CareerGameList();
    for (int i = 0; i < IFGetGameTypeCount(list); ++i) {
      const int code = IFGetGameType(i, list);
      const int row = m_game->AddString(IFGetGameNameOrUnknown(code));
      // A row counts within this career's own list and need not equal the game code. The code is
      // kept as item data, and SelectedGame reads it back from there.
      m_game->SetItemData(row, code);
    }
    m_game->SetCurSel(0);
  }
  if (m_difficulty) {
    m_difficulty->ResetContent();
    for (const char* d : kDifficulties) m_difficulty->AddString(IFText(d));
    m_difficulty->SetCurSel(0);
  }
  if (m_nickname) {
    const int width = links::Setup().NameFieldWidth();
    // A width of zero or less sets no width limit, while the limit of 32 is set either way. OnOK
    // reads the text into a buffer of 64 bytes.
    if (width > 0) m_nickname->SetLimitWidth(width);
    m_nickname->SetLimitText(32);
    m_nickname->SetText("");
    m_nickname->Click();
  }
}

// With no list or no selected row, the first game of the career's list is used.
int gwNewProfile2::SelectedGame() const {
  if (!m_game || m_game->GetCurSel() < 0) return IFGetGameType(0, CareerGameList());
  return m_game->GetItemData(m_game->GetCurSel());
}

int gwNewProfile2::SelectedDifficulty() const {
  const int sel = m_difficulty ? m_difficulty->GetCurSel() : 0;
  // Anything outside 0 to 4 becomes 0, so the result can index the difficulty arrays directly: a
  // selection of -1 gives 0, which is Easy.
  return sel >= 0 && sel < 5 ? sel : 0;
}

void gwNewProfile2::Help(const char* icon, const char* text) {
  // A null icon leaves the picture as it was but empties m_helpIcon, so the two can differ. A null
  // text is passed on as an empty one.
  m_helpIcon = icon ? icon : "";
  if (m_helpPicture && icon) m_helpPicture->SetBitmap(icon, kArtFolder, kArtArchive, 0);
  if (m_helpText) m_helpText->SetWindowText(IFText(text ? text : ""));
}

void gwNewProfile2::ShowGameHelp() {
  const int code = SelectedGame();
  Help(IFGetGameIcon(code), IFGetGameDescription(code));
}

void gwNewProfile2::ShowDifficultyHelp() {
  const int d = SelectedDifficulty();
  Help(kDifficultyIcons[d], kDescriptions[d]);
}

void gwNewProfile2::ShowNicknameHelp() { Help("icons/Nickname_Icon.tga", "Select to enter a nickname"); }

void gwNewProfile2::ShowPictureHelp() {
  Help("icons/HeadShot_Icon.tga",
       "Sets your player picture to a picture of your choice! A square picture or close to square will work "
       "better. You can select any jpeg format (.jpg) picture on your computer.");
}

void gwNewProfile2::OnSetPicture() {
  const std::string folder = PicturesFolder();
  if (folder.empty()) return;
  const std::string tmp = folder + kIFTemporaryPictureName;
  // The picture gets a temporary name because the profile, and with it the final file name, does
  // not exist yet. A false return leaves m_pictureChosen and the picture on screen as they were.
  if (!links::Setup().ChoosePlayerPicture(tmp.c_str())) return;
  m_pictureChosen = true;
  if (!m_picture) return;
  // Successive choices share one file name, so the texture is cleared before the bitmap is set
  // again. If the file cannot be shown the silhouette comes back, but m_pictureChosen stays true
  // and OnOK still tries to move the file.
  m_picture->SetBitmapTexture(nullptr, true, 0);
  if (!m_picture->SetBitmap(kIFTemporaryPictureName, folder.c_str(), nullptr, 0))
    m_picture->SetBitmap("silhouette.tga", kArtFolder, kArtArchive, 0);
  m_picture->ShowWindow(5);
}

void gwNewProfile2::OnOK() {
  char name[64] = {};
  if (m_nickname) m_nickname->GetText(name, sizeof(name));
  // Trimming comes before the test, so a name made of spaces counts as empty.
  IFTrimSpaces(name);
  if (!*name) {
    IFMessageBoxOK("Nickname Required", "You must enter a nickname");
    return;
  }
  if (!IFIsLegalName(name)) {
    IFMessageBoxOK("Illegal Name", IFIllegalNameText(name).c_str());
    return;
  }
  if (!g_PlayerProfile) {
    geLogPrintf(g_MessageLogger, 0, 0, "gwNewProfile2::OnOK - profiles not available");
    return;
  }
  const int game = SelectedGame(), difficulty = SelectedDifficulty(), kind = CareerKind();
  g_PlayerProfile->io().Scan();
  // The test takes the nickname together with the game, difficulty and career kind, and follows a
  // fresh scan of the profiles.
  if (!g_PlayerProfile->IsNameFree(name, game, difficulty, kind)) {
    IFMessageBoxOK("Player Name Error", "A player already exists with this nickname");
    return;
  }
  // Runs before Create, and for a Zararor career alone.
  if (kind == CAREER_ZARAROR) links::ProfileDialogs().PrepareCareer(kind);
  if (!g_PlayerProfile->Create(name, game, difficulty, kind)) {
    geLogPrintf(g_MessageLogger, 0, 0, "gwNewProfile2::OnOK - Whut Whoa - the profile could not be created");
    IFMessageBoxOK("New Profile", "The profile could not be saved");
    return;
  }
  // The chosen picture becomes the profile player's; an older one of that name goes first.
  const std::string folder = PicturesFolder();
  // The title is that of the profile just created, not the nickname typed, so this has to follow
  // Create.
  const std::string title = g_PlayerProfile->GetProfileName();
  if (!folder.empty() && SafeFileTitle(title)) {
    // An older picture of the same profile name never passes to the new profile.
    const std::string target = folder + title + ".jpg";
    platform::RemoveFile(target.c_str());
  }
  if (m_pictureChosen && !folder.empty() && SafeFileTitle(title)) {
    const std::string target = folder + title + ".jpg";
    const std::string tmp = folder + kIFTemporaryPictureName;
    // A failed move is logged and goes no further: the profile already exists, and its career is
    // still started without the picture.
    if (const int e = platform::RenameReplace(tmp.c_str(), target.c_str()))
      geLogPrintf(g_MessageLogger, 0, 0, "gwNewProfile2::OnOK - cannot move the chosen picture (errno %d)",
                  e);
  }
  if (links::ProfileDialogs().StartCareer(kind, g_PlayerProfile->playerId())) {
    // A new Zararor career's own screens come up over this dialog; the Pro Tour's replace it.
    if (kind == CAREER_PRO_TOUR) EndDialog(UI_RESULT_OK);
    return;
  }
  char body[256];
  // The profile is already stored at this point, so a failed start is reported and the dialog
  // still ends with OK.
  std::snprintf(body, sizeof(body), IFText("Your profile has been saved. The %s could not be started."),
                PlayerProfile::CareerName(kind));
  IFMessageBoxOK("Career Not Started", body);
  EndDialog(UI_RESULT_OK);
}
