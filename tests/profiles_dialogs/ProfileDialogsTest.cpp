// The new-profile, profile load and profile delete dialogs over a temporary profile folder.
#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/setup/SetupLink.h"
#include "profiles/dialogs/gwNewProfile2.h"
#include "profiles/dialogs/gwProfileDelete.h"
#include "profiles/dialogs/gwProfileLoad.h"
#include "tests/profiles_dialogs/ProfileDialogsTestSupport.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiTextList.h"

using namespace profdlgtest;

namespace {

// Runs the profile dialogs without a user: a test opens a dialog through the fixture, which
// creates and pushes it, then sets its controls and calls its handlers directly. Results are read
// from the dialog's m_result, which stays 0 until the dialog ends, from the recorded message
// boxes, and from the global g_PlayerProfile with its folder. Boxes are only recorded, so a test
// plays the user's answer by sending the closing message to the dialog itself.
class PictureLink : public SetupLink {
 public:
  // Writes four bytes to the path it is given and reports success. That is enough because the test
  // checks only whether picture files exist, not what they hold.
  bool ChoosePlayerPicture(const char* outPath) override {
    std::ofstream(outPath, std::ios::binary) << "jpeg";
    return true;
  }
  ScopedLink<SetupLink> installed{this};
};

class ProfileDialogs : public DialogFixture {
 protected:
  // The tuples hold nickname, career kind and game, while Create takes the game before the kind.
  // Difficulty is fixed at 0, which the lists show as "Easy". The profile created last is left as
  // the loaded one.
  void MakeProfiles(std::initializer_list<std::tuple<const char*, int, int>> list) {
    for (auto [nick, kind, game] : list)
      ASSERT_TRUE(g_PlayerProfile->Create(nick, game, 0, kind)) << log.Text();
  }
  // Copies the row texts in list order, so one comparison checks the content, the order and the
  // number of rows.
  static std::vector<std::string> Rows(const uiListBox* list) {
    std::vector<std::string> out;
    char text[260];
    for (int i = 0; i < list->GetCount(); ++i) list->GetText(i, text, sizeof(text)), out.push_back(text);
    return out;
  }
  // First argument of the closing message: 512 shifted above the low 16 bits, with the delete
  // dialog's own id below. The box's answer goes in the second argument.
  static constexpr uint32_t kClosedDelete = (512u << 16) | gwProfileDelete::kDialogId;
  std::string PicturesFolder() { return folders.Product(folders.Local()) + "/dezoriv/local/images/pictures"; }
};

TEST_F(ProfileDialogs, NewProfileNameRules) {
  auto* d = Open(new gwNewProfile2(CAREER_ZARAROR));
  EXPECT_EQ(d->GameList()->GetCount(), IFGetGameTypeCount(1));
  EXPECT_EQ(d->DifficultyList()->GetCount(), 5);
  EXPECT_EQ(d->HelpIcon(), "icons/Nickname_Icon.tga");
  // Only spaces, a trailing dot and a slash are refused. A dot inside the name is fine, as
  // "Sh.ooter" shows in the next test.
  const std::pair<const char*, const char*> refused[] = {
      {"    ", "Nickname Required"}, {"Shooter.", "Illegal Name"}, {"Sho/oter", "Illegal Name"}};
  for (auto [name, title] : refused) {
    // BoxTitles returns everything recorded so far, so without clearing, the second name would be
    // compared with two titles.
    dialogs.boxes.clear();
    d->Nickname()->SetText(name);
    d->OnOK();
    EXPECT_EQ(BoxTitles(), std::vector<std::string>{title}) << name;
  }
  EXPECT_EQ(g_PlayerProfile->io().count(), 0);
  EXPECT_EQ(d->m_result, 0);
}

TEST_F(ProfileDialogs, NewProfileIsStoredAndACareerThatCannotStartSaysSo) {
  auto* d = Open(new gwNewProfile2(CAREER_ZARAROR));
  // A picture left by an earlier profile of the same name is not taken over.
  char profileName[128];
  // The stale picture must carry exactly the name the dialog will compose, so this uses the
  // dialog's preselected game and difficulty 0. The nickname is given without the spaces typed
  // below, because the dialog trims them.
  PlayerProfile::MakeProfileName("Sh.ooter", CAREER_ZARAROR, d->SelectedGame(), 0, profileName,
                                 sizeof(profileName));
  const std::string stale = PicturesFolder() + "/" + profileName + ".jpg";
  Write(stale, "old");
  d->Nickname()->SetText("  Sh.ooter ");
  d->OnOK();
  EXPECT_FALSE(Exists(stale));
  // The dialog still ends with OK: the profile is stored even though its career could not start.
  EXPECT_EQ(d->m_result, UI_RESULT_OK);
  ASSERT_EQ(BoxTitles(), std::vector<std::string>{"Career Not Started"});
  EXPECT_NE(dialogs.LastBox().body.find("Zararor Career"), std::string::npos);
  g_PlayerProfile->io().Scan();
  ASSERT_EQ(g_PlayerProfile->io().count(), 1);
  // rfind with position 0 is a starts-with test. Only nickname and career are compared, since the
  // rest of the name follows the preselected game and difficulty.
  EXPECT_EQ(g_PlayerProfile->io().Name(0).rfind("Sh.ooter! Zararor Career! ", 0), 0u);
  EXPECT_GE(g_PlayerProfile->playerId(), 0);
  // No picture chosen: none is made for the profile.
  EXPECT_TRUE(!Exists(PicturesFolder()) || std::filesystem::is_empty(PicturesFolder()));

  // The same nickname in another difficulty is another profile; the same combination is refused.
  dialogs.boxes.clear();
  auto* other = Open(new gwNewProfile2(CAREER_ZARAROR));
  other->DifficultyList()->SetCurSel(2);
  other->Nickname()->SetText("Sh.ooter");
  other->OnOK();
  EXPECT_EQ(other->m_result, UI_RESULT_OK);
  dialogs.boxes.clear();
  // The selections are left as preselected, so nickname, career, game and difficulty match the
  // first profile and the names collide.
  auto* same = Open(new gwNewProfile2(CAREER_ZARAROR));
  same->Nickname()->SetText("Sh.ooter");
  same->OnOK();
  EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Player Name Error"});
  EXPECT_EQ(same->m_result, 0);
}

TEST_F(ProfileDialogs, AChosenPictureBecomesTheProfilesPicture) {
  PictureLink pictures;
  auto* d = Open(new gwNewProfile2(CAREER_PRO_TOUR));
  EXPECT_TRUE(d->FindChild(gwNewProfile2::ID_ADVICE)->GetStyle() & UI_WS_VISIBLE);
  d->OnSetPicture();
  EXPECT_TRUE(d->PictureChosen());
  d->Nickname()->SetText("Snap");
  d->OnOK();
  const std::string picture = PicturesFolder() + "/" + g_PlayerProfile->GetProfileName() + ".jpg";
  EXPECT_TRUE(Exists(picture)) << picture;
  // After OK the picture exists under the profile's name only; a leftover temporary file would
  // fail here.
  EXPECT_FALSE(Exists(PicturesFolder() + "/" + kIFTemporaryPictureName));
}

TEST_F(ProfileDialogs, DeleteListsOneCareerKindInFolderOrderAndDeletesTheRowsProfile) {
  // Folder order is name order: a Pro Tour file stands between the two Zararor ones.
  MakeProfiles({{"Alpha", CAREER_ZARAROR, 2}, {"Beta", CAREER_PRO_TOUR, 2}, {"Gamma", CAREER_ZARAROR, 2}});
  // MakeProfiles leaves Gamma loaded. Loading Alpha, the first in the folder, makes the later
  // deletion of Gamma one of a profile that is not loaded.
  ASSERT_TRUE(g_PlayerProfile->LoadByName(g_PlayerProfile->io().Name(0).c_str()));
  auto* d = Open(new gwProfileDelete(CAREER_ZARAROR));
  EXPECT_EQ(Rows(d->List()), (std::vector<std::string>{"Alpha, Zararor Career, 9-Ball, Easy",
                                                       "Gamma, Zararor Career, 9-Ball, Easy"}));
  EXPECT_EQ(d->List()->GetCurSel(), 0);  // the loaded profile's row
  // Gamma is row 1 here but entry 2 in the store, because Beta is not listed. Using the row number
  // as the store index would delete Beta.
  d->List()->SetCurSel(1);
  d->OnOK();
  ASSERT_EQ(BoxTitles(), std::vector<std::string>{"Confirm Delete"});
  const MessageBoxSpec& box = dialogs.LastBox();
  EXPECT_EQ(box.body,
            "Press START to DELETE the \"Gamma, Zararor Career, 9-Ball, Easy\" profile. Press B to cancel");
  EXPECT_EQ(box.third, "Delete");
  EXPECT_EQ(box.second, "Cancel");
  EXPECT_TRUE(box.first.empty());
  // Any answer but the Delete button's own (11) deletes nothing.
  for (uint32_t result : {2u, 1u, 10u}) {
    // Each pass selects Gamma and asks again, so every answer is tested against a fresh
    // confirmation.
    d->List()->SetCurSel(1);
    d->OnOK();
    d->NotifyMsg(UIM_DLGCLOSED, kClosedDelete, result);
    EXPECT_EQ(d->List()->GetCount(), 2) << result;
  }
  EXPECT_EQ(g_PlayerProfile->io().count(), 3);
  d->List()->SetCurSel(1);
  d->OnOK();
  d->NotifyMsg(UIM_DLGCLOSED, kClosedDelete, UI_RESULT_THIRD);
  EXPECT_EQ(Rows(d->List()), std::vector<std::string>{"Alpha, Zararor Career, 9-Ball, Easy"});
  EXPECT_EQ(g_PlayerProfile->io().count(), 2);
  // With Gamma gone the store holds Alpha at 0 and Beta at 1.
  EXPECT_EQ(g_PlayerProfile->io().Find("Beta! Pro Tour Career! 9-Ball! Easy"), 1);
  EXPECT_LT(g_PlayerProfile->io().Find("Gamma! Zararor Career! 9-Ball! Easy"), 0);
  // The loaded profile stays loaded.
  EXPECT_EQ(g_PlayerProfile->GetProfileName(), "Alpha! Zararor Career! 9-Ball! Easy");
  EXPECT_EQ(d->m_result, 0);
}

TEST_F(ProfileDialogs, DeletingTheLastLoadedProfileOpensTheNewProfileDialog) {
  MakeProfiles({{"Solo", CAREER_ZARAROR, 2}});
  auto* d = Open(new gwProfileDelete(CAREER_ZARAROR));
  d->OnOK();
  d->NotifyMsg(UIM_DLGCLOSED, kClosedDelete, UI_RESULT_THIRD);
  EXPECT_EQ(g_PlayerProfile->io().count(), 0);
  ASSERT_NE(man.GetTop(), nullptr);
  EXPECT_EQ(man.GetTop()->GetId(), gwNewProfile2::kDialogId);
  // The delete confirmation was recorded first, so only the last title is compared.
  EXPECT_EQ(BoxTitles().back(), "Profile Required");
  EXPECT_EQ(g_PlayerProfile->playerId(), -1);
  // The dialog is read after it has ended. The test neither ticks the manager nor calls
  // DeleteDeferred; TearDown does both.
  EXPECT_EQ(d->m_result, UI_RESULT_CANCEL);
}

TEST_F(ProfileDialogs, AnEmptyFolderListsNothingAndLoadAndDeleteDoNothing) {
  auto* load = Open(new gwProfileLoad());
  EXPECT_EQ(load->List()->GetCount(), 0);
  load->OnOK();
  auto* del = Open(new gwProfileDelete(CAREER_PRO_TOUR));
  del->OnOK();
  // Both dialogs report to the same recorder, so this one check covers both OnOK calls.
  EXPECT_TRUE(dialogs.boxes.empty());
  del->OnCancelButton();
  EXPECT_EQ(del->m_result, UI_RESULT_CANCEL);
  load->OnCancelButton();
  EXPECT_EQ(load->m_result, UI_RESULT_CANCEL);
}

TEST_F(ProfileDialogs, ADamagedProfileIsReportedAndCancelRestoresThePreviousOne) {
  MakeProfiles({{"Good", CAREER_ZARAROR, 2}});
  // The file name is well formed, so the profile is listed; only loading its content fails.
  Write(ProfileFolder() + "/Bad! Zararor Career! 9-Ball! Easy.ppf", "junk");
  auto* d = Open(new gwProfileLoad());
  ASSERT_EQ(d->List()->GetCount(), 2);
  EXPECT_EQ(d->List()->GetCurSel(), 1);  // "Good" is loaded and sorts after "Bad"
  d->List()->SetCurSel(0);
  d->OnOK();
  ASSERT_EQ(BoxTitles(), std::vector<std::string>{"Damaged Profile"});
  EXPECT_NE(dialogs.LastBox().body.find("\"Bad, Zararor Career, 9-Ball, Easy\""), std::string::npos);
  EXPECT_TRUE(d->LoadFailed());
  EXPECT_EQ(d->m_result, 0);
  // The failed load left the dialog open. Cancelling must bring back the profile that was loaded
  // before, player record included.
  d->OnCancelButton();
  EXPECT_EQ(d->m_result, UI_RESULT_CANCEL);
  EXPECT_EQ(g_PlayerProfile->GetProfileName(), "Good! Zararor Career! 9-Ball! Easy");
  EXPECT_GE(g_PlayerProfile->playerId(), 0);
}

TEST_F(ProfileDialogs, TheListLeavesOnlyOnItsBackKey) {
  MakeProfiles({{"Good", CAREER_ZARAROR, 2}});
  auto* d = Open(new gwProfileLoad());
  // The last argument is the key that made the list lose focus. With 0 the dialog stays open; only
  // the B key below cancels it.
  d->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_LISTKILLFOCUS, ProfileListDialog::ID_LIST), 0);
  EXPECT_EQ(d->m_result, 0);
  d->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_LISTKILLFOCUS, ProfileListDialog::ID_LIST), UI_KEY_DEFAULT_B);
  EXPECT_EQ(d->m_result, UI_RESULT_CANCEL);
}

}  // namespace
