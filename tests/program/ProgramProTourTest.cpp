// The Pro Tour career as the program's links reach it: the careers entry
// starts and continues a career, the screens' plain boxes carry it from the
// first tour's choice to the bracket, the game procedure is asked for the
// human's match, the match, profile, dialogs and opponent links see the
// career, and a damaged save is refused without losing it.
#include <gtest/gtest.h>

#include <cstring>

#include "careers/protour/ProTour.h"
#include "careers/protour/ProTourScreensLink.h"
#include "match/links/CareerLink.h"
#include "opponent/search/OpponentSeams.h"
#include "profiles/dialogs/ProfileDialogsLink.h"
#include "program/ProgramCareers.h"
#include "program/ProgramDialogs.h"
#include "program/ProgramOnline.h"
#include "program/ProgramProTour.h"
#include "program/ProgramProfilesLink.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProTourCareer.h"

namespace {

class ProgramProTour : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program's links in place of the fixture's recording ones.
    InstallProgramCareers();
    InstallProgramProTour();
    InstallLink<ProfilesLink>(&profiles);
  }
  void TearDown() override {
    delete g_ProTour;
    g_ProTour = nullptr;
    InstallLink<ProfilesLink>(nullptr);
    RemoveProgramProTour();
    RemoveProgramCareers();
  }
  // The last box's "OK"; its title.
  std::string AnswerOK() {
    if (dialogs.boxes.empty()) return "";
    const MessageBoxSpec box = dialogs.boxes.back();
    dialogs.boxes.pop_back();
    EXPECT_EQ(box.first, "OK");
    if (box.callback) box.callback(1, box.userValue);
    return box.title;
  }
  std::string TopTitle() const { return dialogs.boxes.empty() ? "" : dialogs.boxes.back().title; }
  rhtest::ProTourCareer c;
  rhtest::RecordingDialogsLink dialogs;
  ProgramProfilesLink profiles;
};

TEST_F(ProgramProTour, TheCareersEntryStartsACareerAndCarriesItToTheHumansMatch) {
  links::ProScreens().ShowCareerManager();
  ASSERT_NE(g_ProTour, nullptr);
  EXPECT_EQ(c.season().m_state, -1);
  EXPECT_EQ(TopTitle(), "Pro Tour");
  EXPECT_EQ(dialogs.boxes.back().body, "The next season is played on the Local Tour.");
  AnswerOK();  // the first tour chosen: the career is set up
  ASSERT_NE(g_ProTour, nullptr);
  RHSeason& s = c.season();
  EXPECT_EQ(s.m_state, 1);
  EXPECT_TRUE(c.profile().IsCareerStarted());

  // The match model, the profiles, the dialogs and the opponent see the career.
  EXPECT_TRUE(links::Careers().IsProTourRunning());
  EXPECT_TRUE(profiles.ProTourRunning());
  ProgramDialogs d;
  EXPECT_TRUE(d.ProTourRunning());
  ProgramProfileDialogs pd;
  EXPECT_TRUE(pd.ProTourExists());
  int32_t level = -1;
  EXPECT_EQ(ProTourCareerLevel(&level), 2);
  EXPECT_EQ(level, 1);

  // The schedule's "OK" plays the next event; events without the human go by
  // with their "Not Playing" box, until the human's bracket opens.
  for (int guard = 0; guard < 30 && s.m_state == 1; ++guard) {
    ASSERT_TRUE(TopTitle() == "Schedule" || TopTitle() == "Not Playing") << TopTitle();
    AnswerOK();
  }
  ASSERT_EQ(s.m_state, 2);
  ASSERT_NE(s.m_currentEvent, nullptr);
  // "Need to Qualify" may lie over the bracket's box.
  if (TopTitle() == "Need to Qualify") AnswerOK();
  EXPECT_EQ(TopTitle(), s.m_currentEvent->m_name);
  // The bracket's "OK" asks the game procedure for the match; without one the
  // game cannot start, and the bracket stays where it was.
  rhtest::LogCapture log;
  AnswerOK();
  EXPECT_TRUE(log.Contains(" vs ")) << "the human against his draw";
  EXPECT_EQ(TopTitle(), "File Read Failed");
  EXPECT_EQ(s.m_state, 2);

  // Leaving for the main menu ends the career, which saves itself; the entry continues it.
  const std::vector<uint8_t> before = c.Blob();
  d.EndProTour();
  EXPECT_EQ(g_ProTour, nullptr);
  EXPECT_FALSE(links::Careers().IsProTourRunning());
  dialogs.boxes.clear();
  links::ProScreens().ShowCareerManager();
  ASSERT_NE(g_ProTour, nullptr);
  EXPECT_EQ(c.Blob(), before);
  EXPECT_EQ(c.season().m_state, 2);
  EXPECT_EQ(TopTitle(), c.season().m_currentEvent->m_name) << "the bracket again";
}

TEST_F(ProgramProTour, ADamagedSaveShowsFileReadFailedAndIsKept) {
  c.New();
  c.Drop();
  std::vector<char> blob(0xA00000);
  int size = 0;
  ASSERT_TRUE(c.profile().GetBlobData(1, blob.data(), static_cast<int>(blob.size()), &size));
  // The opponent count out of range.
  const int32_t bad = 5000;
  std::memcpy(blob.data() + 48, &bad, 4);
  ASSERT_TRUE(c.profile().SetBlobData(1, blob.data(), size));
  ASSERT_TRUE(c.profile().Save());
  rhtest::LogCapture log;
  links::ProScreens().ShowCareerManager();
  EXPECT_EQ(g_ProTour, nullptr);
  EXPECT_TRUE(log.Contains("RHSeason::ReadCareer - Whut Whoa - opponent count above 1,000"));
  EXPECT_EQ(TopTitle(), "File Read Failed");
  PlayerProfile again;
  ASSERT_TRUE(again.LoadByName(c.profileFile.c_str()));
  std::vector<char> kept(0xA00000);
  int keptSize = 0;
  ASSERT_TRUE(again.GetBlobData(1, kept.data(), static_cast<int>(kept.size()), &keptSize));
  EXPECT_EQ(keptSize, size);
  EXPECT_EQ(std::memcmp(kept.data(), blob.data(), static_cast<size_t>(size)), 0);
}

}  // namespace
