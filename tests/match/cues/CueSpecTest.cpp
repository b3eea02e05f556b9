// The physics stick record, the top stroke speed and the contact offset
// of the cue on the table.
#include <cmath>
#include <string>
#include <vector>

#include "match/control/Control.h"
#include "match/links/ChatLink.h"
#include "physics/table/TableData.h"
#include "tests/match/cues/CueTestSupport.h"

using namespace cuetest;

namespace {

// The fixture gives the s400 shaft a thinner, blunter tip than the default shape, so a test can
// tell whether tip values come from the fitted shaft. The shape and the archives are in place
// before Open(), because the manager reads its catalogue there.
struct SpecWorld : CueWorld {
  SpecWorld() {
    AddStandardCues();
    StickShape thin;
    thin.tipHalfWidth = 0.18f;
    thin.tipRadius = 0.32f;
    meshes.shapes["s400"] = thin;
    Open();
    g_TableData.desc.feltType = 0;
  }
  // g_TableData is a global that outlives the world, so a felt type set by one row would otherwise
  // reach the next test.
  ~SpecWorld() { g_TableData.desc.feltType = 0; }
  // Selects the pair first, because -1 asks for the cue now on the table. The length is preset to
  // 42 so that the caller can see whether SetBDEStickSpec leaves that field alone.
  BDEStickSpec Spec(const char* cue, const char* shaft = "standard") {
    EXPECT_TRUE(cues->SelectCue(Index(cue), Index(shaft)));
    BDEStickSpec s{};
    s.length = 42.0f;
    cues->SetBDEStickSpec(-1, s);
    return s;
  }
};

}  // namespace

// The rows are chosen so that neighbours differ in one input. c100 has a miscue limit of 0.5 in
// game type 1 but 5/9 in 16, so the limit depends on the game as well as the cue. The deflections
// are the catalogue numbers over 22: 33 gives 1.5 for c120, and 11 gives 0.5 once s400 is fitted,
// which also brings its own boost of 1.4.
TEST(CueSpec, ValuesByCueTypeGameAndCloth) {
  struct Case {
    const char* cue;
    const char* shaft;
    int gameType, felt;
    int index;
    float pinch, miscue, deflection, boost;
  } cases[] = {
      {"c100", "standard", 1, 0, 1, 0.4f, 0.5f, 1.0f, 1.3f},
      {"c100", "standard", 16, 0, 1, 0.4f, 5.0f / 9.0f, 1.0f, 1.3f},
      {"c120", "standard", 1, 0, 1, 0.4f, 5.0f / 9.0f, 1.5f, 1.3f},
      {"c100", "s400", 1, 0, 1, 0.4f, 5.0f / 9.0f, 0.5f, 1.4f},
      {"c153", "standard", 15, 0, 1, 0.4f, 0.5f, 1.0f, 1.3f},
      {"b200", "standard", 0, 1, 0, 0.8f, 22.0f / 45.0f, 1.0f, 1.5f},
      {"j300", "standard", 0, 0, 0, 0.8f, 22.0f / 45.0f, 1.0f, 1.45f},
  };
  for (const Case& k : cases) {
    SpecWorld w;
    w.game->h_GameType = int16_t(k.gameType);
    // Set after the world is built, because its constructor puts the felt back to 0.
    g_TableData.desc.feltType = k.felt;
    const BDEStickSpec s = w.Spec(k.cue, k.shaft);
    const std::string what = std::string(k.cue) + "/" + k.shaft + " in " + std::to_string(k.gameType);
    EXPECT_EQ(s.index, k.index) << what;
    EXPECT_FLOAT_EQ(s.pinch, k.pinch) << what;
    EXPECT_FLOAT_EQ(s.miscue_limit, k.miscue) << what;
    EXPECT_FLOAT_EQ(s.deflection, k.deflection) << what;
    EXPECT_FLOAT_EQ(s.boost, k.boost) << what;
    EXPECT_FLOAT_EQ(s.length, 42.0f) << "length is the caller's";
    // The tip sizes are measured from the shaft's vertices, hence the tolerance. The butt radius
    // stays 0.55 in both cases, since the thin shape changes only the tip.
    const bool shaft = std::string(k.shaft) == "s400";
    EXPECT_NEAR(s.half_width, shaft ? 0.18f : 0.2f, 1e-5) << what;
    EXPECT_NEAR(s.radius, shaft ? 0.32f : 0.3f, 1e-5) << what;
    EXPECT_NEAR(s.butt_radius, 0.55f, 1e-5) << what;
  }
}

// With no stick selected there is no mesh to measure, so the butt radius is 0.3 here and not the
// 0.55 of the test meshes. The second half covers the recorded spec that replaces the current
// cue's values.
TEST(CueSpec, NoCueAndTheOverride) {
  SpecWorld w;
  BDEStickSpec s{};
  w.cues->SetBDEStickSpec(-1, s);
  // One degree of squirt, as the catalogue's cues have, not forty.
  EXPECT_FLOAT_EQ(s.deflection, 1.0f);
  EXPECT_FLOAT_EQ(s.boost, 1.3f);
  EXPECT_FLOAT_EQ(s.half_width, 0.2f);
  EXPECT_FLOAT_EQ(s.radius, 0.3f);
  EXPECT_FLOAT_EQ(s.butt_radius, 0.3f);
  EXPECT_DOUBLE_EQ(w.cues->GetStrokeBoost(), 1.3);

  // A kibitzed shot takes every value from the recorded spec.
  const BDEStickSpec recorded{0, 0.25f, 0.35f, 1.9f, 0.75f, 2.0f, 0.45f, 7.0f, 0.6f};
  w.cues->SetOverride("b200", "standard", recorded, 1);
  EXPECT_EQ(w.game->h_PivotMode, 1);
  // The cue in hand differs from the overridden one on purpose: c120 alone would give a deflection
  // of 1.5, so the recorded 2.0 shows where the values come from.
  ASSERT_TRUE(w.cues->SelectCue(w.Index("c120"), w.Index("standard")));
  w.game->h_Flags = GF_KIBITZ;
  BDEStickSpec o{};
  w.cues->SetBDEStickSpec(-1, o);
  // A byte comparison covers the length too. In an ordinary shot that field is left to the caller,
  // but here it must become the recorded 7.
  EXPECT_EQ(std::memcmp(&o, &recorded, sizeof(o)), 0);
  // The spec holds floats, and 1.9f widened to double is not equal to the literal 1.9.
  EXPECT_DOUBLE_EQ(w.cues->GetStrokeBoost(), double(1.9f));
  EXPECT_TRUE(w.log.Contains(
      "Cue Stick Spec - Override = true, cue = c120, shaft = c120, index = 0, butt_radius = 0.60, "
      "half_width = 0.25, radius = 0.35, deflection = 2.00, stroke_boost = 1.90, "
      "stroke_pinch = 0.75, miscue_limit = 0.45"));

  // Saved and restored with the shot's undo.
  w.cues->SaveOverride();
  // Overwrites the live override after the save, so that b200 can come back only from the saved
  // copy.
  w.cues->SetOverride("x", "y", BDEStickSpec{}, 0);
  w.cues->RestoreOverride();
  EXPECT_STREQ(w.cues->Override().cueName, "b200");
  w.cues->SetSavedOverride("c100", "a-shaft-name-that-is-far-longer-than-32", recorded, 1);
  // The name is cut to 31 characters, which leaves room for the terminator in 32 bytes.
  EXPECT_EQ(std::strlen(w.cues->Saved().shaftName), 31u);
  EXPECT_EQ(w.game->h_Undo.h_PivotMode, 1);
}

// The expected speed for play and jump cues is the top speed times 0.4 * cos(angle) + 0.6. At 60
// degrees the factor is 0.8, so c120 reaches 184, and a jump cue falls from 150 when level to 90
// when upright. The default cues c100 and c153 take a further 0.85, the break cue ignores the
// angle, and game type 15 multiplies by about 1.0886.
TEST(CueSpec, TopStrokeSpeed) {
  struct Case {
    const char* cue;
    int gameType;
    double angle, speed;
  } cases[] = {
      {"j300", 1, 0.0, 150.0},
      {"j300", 1, M_PI / 2, 90.0},
      {"c153", 15, 0.0, 230.0 * 0.85 * 1.0885714285714283},
      {"c100", 1, M_PI / 3, (0.4 * 0.5 + 0.6) * 230.0 * 0.85},
      {"c120", 1, M_PI / 3, (0.4 * 0.5 + 0.6) * 230.0},
      {"b200", 1, 1.0, 250.0},
      {"b200", 15, 1.0, 250.0 * 1.0885714285714283},
  };
  for (const Case& k : cases) {
    SpecWorld w;
    w.game->h_GameType = int16_t(k.gameType);
    const int c = w.Index(k.cue);
    // Asked by index before anything is selected, then again with -1 after the selection, so both
    // ways of naming the cue must agree.
    EXPECT_NEAR(w.cues->GetMaxStrokeSpeed(c, k.angle), k.speed, 1e-9) << k.cue;
    ASSERT_TRUE(w.cues->SelectCue(c, w.Index("standard")));
    EXPECT_NEAR(w.cues->GetMaxStrokeSpeed(-1, k.angle), k.speed, 1e-9) << k.cue << " as the current cue";
  }
  SpecWorld w;
  // Without a cue the angle has no effect: the play cue's factor at 0.3 would have given about
  // 225.9.
  EXPECT_EQ(w.cues->GetMaxStrokeSpeed(-1, 0.3), 230.0);
}

// With a tip half width of 0.2 and radius of 0.3, the rule changes at 1.3 * 0.2 / 0.3, about
// 0.867. A round tip divides by 1.3 below that and subtracts 0.2 above it. A flat tip gives 0 up
// to 0.2, subtracts 0.2 up to 0.867 and divides by 1.3 beyond. No cue counts as a round tip in the
// row given.
TEST(CueSpec, ContactOffsetOnRoundAndFlatTips) {
  SpecWorld w;
  ASSERT_TRUE(w.cues->SelectCue(w.Index("c120"), w.Index("standard")));
  ASSERT_TRUE(w.cues->SelectCue(w.Index("b200"), w.Index("standard")));
  struct Case {
    const char* cue;
    double offset, scale;
  } cases[] = {
      {"c120", 0.5, 1.0 / 1.3}, {"c120", 0.9, 0.7 / 0.9}, {"b200", 0.15, 0.0},
      {"b200", 0.5, 0.3 / 0.5}, {"b200", 0.9, 1.0 / 1.3}, {nullptr, 0.5, 1.0 / 1.3},
  };
  for (const Case& k : cases) {
    const int c = k.cue ? w.Index(k.cue) : -1;
    // The offset split over both axes: the rule goes by its length.
    const double in[3] = {k.offset * 0.6, k.offset * 0.8, 2.5};
    double out[3];
    w.cues->GetContactOffset(c, in, out);
    EXPECT_NEAR(out[0], in[0] * k.scale, 1e-6) << (k.cue ? k.cue : "none") << " " << k.offset;
    EXPECT_NEAR(out[1], in[1] * k.scale, 1e-6) << (k.cue ? k.cue : "none") << " " << k.offset;
    EXPECT_EQ(out[2], 2.5);
  }
}

// The shot readout asks the cue link, which the cue manager is in the game,
// for the contact offset of the cue in the player's hand: a break cue's flat
// tip takes 0.15 to 0, a play cue's dome to 0.15 / 1.3.
TEST(CueSpec, TheReadoutShowsTheContactOfTheCueInHand) {
  struct Chat : ChatLink {
    bool IsOpen() override { return true; }
    void Show() override {}
    void AddMessage(const char*, const char* text, uint32_t, bool) override { lines.push_back(text); }
    std::vector<std::string> lines;
  } chat;
  ScopedLink<ChatLink> chatLink(&chat);
  SpecWorld w;
  ScopedLink<CueLink> cueLink(w.cues.get());
  w.control->readout = 1;
  const double savedInches = g_TableData.inchesPerRadius;
  // One inch per radius makes the printed inches equal to the offset in ball radii.
  g_TableData.inchesPerRadius = 1.0;
  w.game->h_Stroke.englishX = 0.09;
  // The offset (0.09, -0.12) has length 0.15. Divided by 1.3 it prints as 0.07, 0.09 and 0.12,
  // with y shown positive for a negative englishY.
  w.game->h_Stroke.englishY = -0.12;
  const struct {
    const char* cue;
    const char* inches;  // the contact offset, in inches on the table
  } cases[] = {{"b200", "Tip Inches (x, y, total) = 0.00, 0.00, 0.00"},
               {"c120", "Tip Inches (x, y, total) = 0.07, 0.09, 0.12"}};
  for (const auto& k : cases) {
    ASSERT_TRUE(w.cues->SelectCue(w.Index(k.cue), w.Index("standard")));
    chat.lines.clear();
    w.control->ShowShotReadout();
    ASSERT_EQ(chat.lines.size(), 1u);
    EXPECT_NE(chat.lines[0].find(k.inches), std::string::npos) << k.cue << ": " << chat.lines[0];
  }
  g_TableData.inchesPerRadius = savedInches;
}
