// The new- and edit-player dialogs: nickname checks, pictures in the
// pictures folder, deleting, and the reports to the quick-play dialog.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "dialogs/interface/IFFolders.h"
#include "dialogs/setup/gwEditPlayer.h"
#include "dialogs/setup/gwNewPlayer.h"
#include "dialogs/setup/gwQuickPlay2.h"
#include "tests/dialogs/setup/QuickPlayTestSupport.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiTextList.h"

using namespace qptest;

namespace {

// Puts a quick-play dialog at the bottom of the stack and opens the new- and edit-player dialogs
// above it. A test can then read from quick's lists what the upper dialog reported, and from link
// what reached the player database.
class PlayerDialogs : public SetupFixture {
 protected:
  void SetUp() override {
    SetupFixture::SetUp();
    AddPlayers({"Player 1", "Player 2", "Amy"});
    quick = new gwQuickPlay2();
    ASSERT_TRUE(quick->CreateDlg(&display, nullptr, nullptr, nullptr));
    man.Push(quick, 0);
  }
  // The list number says which of the quick-play dialog's player lists the dialog was opened for.
  // EXPECT is used here because gtest's ASSERT cannot return from a function that has a result.
  gwNewPlayer* New(int list = 1) {
    auto* d = new gwNewPlayer(list);
    EXPECT_TRUE(d->CreateDlg(&display, nullptr, nullptr, nullptr));
    man.Push(d, 0);
    return d;
  }
  gwEditPlayer* Edit(const char* name, int list = 1) {
    auto* d = new gwEditPlayer(list, name);
    EXPECT_TRUE(d->CreateDlg(&display, nullptr, nullptr, nullptr));
    man.Push(d, 0);
    return d;
  }
  static void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path) << bytes; }
  // Joins the rows of the first player list, each closed by a semicolon, so that a whole list can
  // be compared as one string such as "Player 1;".
  static std::string Players1(gwQuickPlay2* q) {
    std::string out;
    char b[64];
    uiTextList* l = q->List(gwQuickPlay2::ID_PLAYER1);
    for (int i = 0; i < l->GetCount(); ++i) l->GetText(i, b, sizeof b), out += std::string(b) + ";";
    return out;
  }
  gwQuickPlay2* quick = nullptr;
};

TEST_F(PlayerDialogs, NicknamesAreCheckedBeforeAnythingIsWritten) {
  // Three blanks count as no name, and Amy is already taken by SetUp. The last case holds each
  // allowed sign inside the name and blanks at both ends, which are trimmed off before it is
  // stored.
  const struct {
    const char* typed;
    const char* box;  // "" accepted
  } cases[] = {{"   ", "Nickname Required"},
               {"Bad.", "Illegal Name"},
               {"../x", "Illegal Name"},
               {"Amy", "Player Name Error"},
               {"  Jo-e_2.b c  ", ""}};
  for (const auto& c : cases) {
    // The recorded boxes pile up, so they are cleared for each case; otherwise an earlier title
    // would spoil the comparison.
    dialogs.boxes.clear();
    gwNewPlayer* d = New();
    d->Nickname()->SetText(c.typed);
    d->OnOK();
    if (*c.box) {
      EXPECT_EQ(BoxTitles(), std::vector<std::string>{c.box}) << c.typed;
      // A result of 0 means the dialog has not been ended and the user can correct the name; 1
      // means it was accepted.
      EXPECT_EQ(d->m_result, 0) << c.typed;
    } else {
      EXPECT_TRUE(dialogs.boxes.empty());
      EXPECT_EQ(d->m_result, 1);
      EXPECT_GE(link.FindPlayer("Jo-e_2.b c"), 0);  // trimmed
    }
    // The checks read d after OnOK, so the dialog is popped only now. The pop also removes a
    // refused dialog before the next one opens.
    man.Pop(true);
  }
  // The new player is offered in list 1 at once.
  EXPECT_NE(Players1(quick).find("Jo-e_2.b c;"), std::string::npos);
}

// The field takes 32 characters and the check takes what the field took;
// a refused name is told what is wrong with it, never changed.
TEST_F(PlayerDialogs, TheNicknameLimitAndTheCheckAgreeAndTheRefusalSaysWhy) {
  gwNewPlayer* d = New();
  const std::string longest(32, 'n');
  d->Nickname()->SetText(longest.c_str());
  d->OnOK();
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_EQ(d->m_result, 1);
  EXPECT_GE(link.FindPlayer(longest.c_str()), 0);
  man.Pop(true);
  dialogs.boxes.clear();
  d = New();
  // SetText puts in 33 characters, which typing cannot do, so here the check made by OK has to
  // catch the length.
  d->Nickname()->SetText((longest + "n").c_str());
  d->OnOK();
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].title, "Name Too Long");
  EXPECT_EQ(dialogs.boxes[0].body, "A nickname can hold at most 32 characters.");
  man.Pop(true);
  const struct {
    const char* typed;
    const char* body;
  } refused[] = {
      {"Zo\xC3\xAB \xC3\x9Cnal",
       "A name can not hold \"\xC3\xAB\". A legal name must be alphanumeric and can also contain ' ', '_', "
       "'-', or "
       "'.' but can not end with '.'"},
      {"Bad.",
       "A name can not end with '.'. A legal name must be alphanumeric and can also contain ' ', '_', '-', "
       "or '.' "
       "but can not end with '.'"},
  };
  // The first name holds two letters outside the allowed set, each two bytes long in UTF-8. The
  // box must name the first one as a whole character, not as a single byte.
  for (const auto& c : refused) {
    dialogs.boxes.clear();
    d = New();
    d->Nickname()->SetText(c.typed);
    d->OnOK();
    ASSERT_EQ(dialogs.boxes.size(), 1u) << c.typed;
    EXPECT_EQ(dialogs.boxes[0].title, "Illegal Name");
    EXPECT_EQ(dialogs.boxes[0].body, c.body);
    EXPECT_EQ(d->m_result, 0);
    EXPECT_LT(link.FindPlayer(c.typed), 0);
    man.Pop(true);
  }
}

TEST_F(PlayerDialogs, ANewPlayerNeverTakesAnOlderPictureOfTheName) {
  // File names are appended directly, so the folder text ends with its separator. An empty one
  // would send the files below to the working directory, hence the ASSERT.
  const std::string folder = PlayerDialogBase::PicturesFolder();
  ASSERT_FALSE(folder.empty());
  WriteFile(folder + "Zoe.jpg", "old picture");
  gwNewPlayer* d = New();
  d->Nickname()->SetText("Zoe");
  d->OnOK();
  // The leftover file must go when Zoe is created without a picture, or list 1 would show somebody
  // else's picture for her.
  EXPECT_FALSE(std::filesystem::exists(folder + "Zoe.jpg"));
  EXPECT_EQ(quick->PictureFile(1), "silhouette.tga");

  // A chosen picture is taken over under the nickname.
  link.pictureBytes = "new picture";
  gwNewPlayer* withPicture = New();
  // The chosen picture waits under the temporary name, as the nickname is not known yet. OK turns
  // it into Max.jpg and leaves no temporary file behind.
  withPicture->OnSetPicture();
  EXPECT_TRUE(withPicture->PictureChosen());
  withPicture->Nickname()->SetText("Max");
  withPicture->OnOK();
  EXPECT_TRUE(std::filesystem::exists(folder + "Max.jpg"));
  EXPECT_FALSE(std::filesystem::exists(folder + kIFTemporaryPictureName));
}

// The stored bytes are no real picture, so the dialog falls back to the silhouette. OK must still
// leave the file as it is: what is shown does not decide what is kept.
TEST_F(PlayerDialogs, EditingKeepsThePictureUnlessOneIsChosen) {
  const std::string folder = PlayerDialogBase::PicturesFolder();
  WriteFile(folder + "Amy.jpg", "amy");
  gwEditPlayer* d = Edit("Amy");
  // A picture file that cannot be decoded shows the silhouette.
  EXPECT_EQ(d->PictureFile(), "silhouette.tga");
  d->OnOK();
  std::ifstream in(folder + "Amy.jpg");
  // The empty braces stand for the end-of-stream iterator, so the whole file is read.
  std::string kept((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(kept, "amy");
}

TEST_F(PlayerDialogs, TheDefaultPlayersCannotBeDeletedAndNoKeepsThePlayer) {
  for (const char* name : {"Player 1", "Player 2"}) {
    gwEditPlayer* d = Edit(name);
    EXPECT_FALSE(d->DeleteShown()) << name;
    man.Pop(true);
  }
  gwEditPlayer* d = Edit("Amy");
  EXPECT_TRUE(d->DeleteShown());
  d->OnDelete();
  ASSERT_EQ(BoxTitles(), std::vector<std::string>{"Confirm Delete"});
  EXPECT_EQ(dialogs.LastBox().body, "Are you sure you want to DELETE Amy?");
  // The recorded box is answered by calling its callback: 2 is No and 1 is Yes. After No the
  // player stays and the result is still 0, so the dialog remains open for a second try.
  dialogs.LastBox().callback(2, 0);
  EXPECT_GE(link.FindPlayer("Amy"), 0);
  EXPECT_EQ(d->m_result, 0);
  d->OnDelete();
  dialogs.LastBox().callback(1, 0);
  EXPECT_LT(link.FindPlayer("Amy"), 0);
  // Result 2 tells a deletion apart from the 1 of an accepted OK.
  EXPECT_EQ(d->m_result, 2);
  // The quick-play dialog rebuilt its lists from the database.
  EXPECT_EQ(Players1(quick), "Player 1;");
}

}  // namespace

// Keys typed as the frame sends them (the key in the high word, its character
// in the low one): a character whose code is also a navigation key's is typed,
// so OK refuses it as it refuses any other; a full field says so.
class TypedNickname : public PlayerDialogs {
 protected:
  void Type(uint32_t key, uint32_t character) {
    uiInputEvent e;
    e.message = WM_KEYUP;
    e.wParam = key << 16 | character;
    man.Tick(&e);
  }
  void TypeName(const char* s) {
    for (; *s; ++s) {
      const char c = *s;
      // A key code is that of the capital letter: 'a' is 0x61 and its key 0x41. The signs need
      // their own table, since '&' (0x26) sits on the 7 key and its character code equals that of
      // the up arrow key.
      const uint32_t key = c >= 'a' && c <= 'z' ? (uint32_t)(c - 32) : (uint32_t)(unsigned char)c;
      Type(c == '\''  ? 0xDEu
           : c == '&' ? 0x37u | 0x400u
           : c == '(' ? 0x39u | 0x400u
           : c == '!' ? 0x31u | 0x400u
                      : key,
           (unsigned char)c | (c >= 'A' && c <= 'Z' ? 0x400u : 0u));
    }
  }
  void ClickOk(gwNewPlayer* d) {
    const geRect r = d->FindChild(gwNewPlayer::ID_OK)->GetScreenRect();
    const uint32_t at = uitest::Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // Sends a move, a press and a release at the button's centre, as a real mouse would, so OK is
    // reached through the manager and not by a direct call to OnOK.
    for (uint32_t message : {(uint32_t)WM_MOUSEMOVE, (uint32_t)WM_LBUTTONDOWN, (uint32_t)WM_LBUTTONUP}) {
      uiInputEvent e;
      e.message = message;
      e.wParam = message == WM_LBUTTONDOWN ? 1 : 0;
      e.lParam = at;
      man.Tick(&e);
    }
  }
};

TEST_F(TypedNickname, ACharacterANameCannotHoldIsTypedAndRefusedLikeTheOthers) {
  const struct {
    const char* typed;
    const char* refused;
  } cases[] = {{"O'Neil", "'"}, {"Tom&Jo", "&"}, {"Al(x", "("}, {"Ann!", "!"}};
  for (const auto& c : cases) {
    dialogs.boxes.clear();
    gwNewPlayer* d = New();
    TypeName(c.typed);
    // Checked before OK is clicked: the sign must be in the field, neither dropped nor taken as a
    // caret movement.
    EXPECT_STREQ(d->Nickname()->Text(), c.typed);
    ClickOk(d);
    ASSERT_EQ(BoxTitles(), std::vector<std::string>{"Illegal Name"}) << c.typed;
    EXPECT_EQ(dialogs.boxes[0].body, IFIllegalNameText(c.typed)) << c.typed;
    EXPECT_NE(dialogs.boxes[0].body.find(std::string("\"") + c.refused + "\""), std::string::npos);
    EXPECT_EQ(link.FindPlayer(c.typed), -1);
    man.Pop(true);
  }
  // The arrow keys themselves still move the caret and type nothing.
  gwNewPlayer* d = New();
  TypeName("ab");
  // Here the high word is the left arrow's own key, so the '%' that 0x25 would be as a character
  // is not typed. The caret moves between a and b, and c lands there.
  Type(0x25, 0x25);
  TypeName("c");
  EXPECT_STREQ(d->Nickname()->Text(), "acb");
}

TEST_F(TypedNickname, AFullFieldSaysItsLimit) {
  gwNewPlayer* d = New();
  TypeName(std::string(31, 'n').c_str());
  EXPECT_STRNE(d->HelpText(), IFNicknameFullText());
  // The first n is the 32nd character and fits; the second finds the field full and is dropped,
  // and by then the help text states the limit.
  TypeName("nn");
  EXPECT_EQ(std::strlen(d->Nickname()->Text()), 32u);
  EXPECT_STREQ(d->HelpText(), IFNicknameFullText());
  ClickOk(d);
  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_GE(link.FindPlayer(std::string(32, 'n').c_str()), 0);
}
