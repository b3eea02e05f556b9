// The cue catalogue read from cue archives in a program folder.
#include <algorithm>
#include <cmath>

#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "engine/mesh/geMesh.h"
#include "engine/mesh/geMeshStream.h"
#include "tests/match/cues/CueTestSupport.h"

using namespace cuetest;

// Tries all eight elements twice, once dropped and once renamed, so sixteen runs must each log the
// same error line naming the element, the member file and the archive.
TEST(CueCatalogue, EachMissingOrMisnamedElementIsLoggedAndAddsNothing) {
  const char* elements[] = {"cueName",  "baseName", "logoName", "price",
                            "rotation", "cueType",  "cueDesc",  "cueDeflect"};
  for (const char* e : elements)
    for (const bool rename : {false, true}) {
      // A new world for each run starts with its own log and folder, so a line logged for an
      // earlier element cannot satisfy the check for this one.
      CueWorld w;
      Desc bad{"bad"};
      (rename ? bad.rename : bad.drop) = e;
      // Archives are read in name order, so bad comes before good. A half-filled entry left behind
      // by bad would show up as position 0.
      w.folder.Add(bad);
      w.folder.Add({"good"});
      CueManager& c = w.Open();
      const std::string line = std::string("*** ERROR - CueManager::ReadCueFile - ") + e +
                               " element error, file bad.xml, ark bad.ark";
      EXPECT_TRUE(w.log.Contains(line)) << e << (rename ? " misnamed" : " missing");
      ASSERT_EQ(c.Count(), 1) << e;
      EXPECT_STREQ(c.GetCueName(0), "good") << "the next good archive fills the same position";
    }
}

// Five archives fail at different stages: wrong root, cut-off tag, absent member, extreme nesting
// and a bad value. They share one world because each logs its own line, and because one failure
// must not stop the reading of the rest.
TEST(CueCatalogue, BrokenDocumentsAreSkipped) {
  CueWorld w;
  w.folder.Add("noroot", "<Other><cueName>x</cueName></Other>");
  w.folder.Add("broken", "<RH4CueDesc><cueName>x</cueName");
  // The last argument names the member inside the archive. The reader looks for the archive's own
  // name with .xml, here nomember.xml, so other.xml is not accepted in its place.
  w.folder.Add("nomember", "<RH4CueDesc/>", "other.xml");
  // Nested far deeper than any cue file: refused before the recursive parser sees it.
  std::string deep;
  // Sixty thousand open tags of three characters give 180000 characters of pure nesting. A parser
  // that recurses once per level would need a stack frame for each of them.
  for (int i = 0; i < 60000; ++i) deep += "<a>";
  w.folder.Add("deep", "<RH4CueDesc>" + deep);
  w.folder.Add({"zero", "CUE_TYPE_PLAY", "0"});
  CueManager& c = w.Open();
  EXPECT_EQ(c.Count(), 0);
  EXPECT_TRUE(w.log.Contains(
      "*** ERROR - CueManager::ReadCueFile - Not an proper XML cue file, file noroot.xml, ark noroot.ark"));
  EXPECT_TRUE(w.log.Contains("*** ERROR - CueManager::ReadCueFile - cue broken.xml did not parse correctly"));
  EXPECT_TRUE(w.log.Contains("*** ERROR - CueManager::ReadCueFile - cue deep.xml did not parse correctly"));
  EXPECT_TRUE(w.log.Contains(
      "*** ERROR - CueManager::ReadCueFile - file nomember.xml not found in ark file nomember.ark"));
  EXPECT_TRUE(w.log.Contains("cueDeflect 0 is not positive, file zero.xml, ark zero.ark"));
  // With nothing read, the lookups answer -1, and the name of index -1 is an empty string that can
  // still be compared as text.
  EXPECT_EQ(c.DefaultPlayCue(), -1);
  EXPECT_EQ(c.DefaultUKCue(), -1);
  EXPECT_EQ(c.FindCue("zero"), -1);
  EXPECT_STREQ(c.GetCueName(-1), "");
}

// p1 covers the fallback type and the plain fields, p2 the optional elements, and p3 to p5 the
// other types. Without a strokeBoost element the boost follows the type: 1.3 for play, 1.5 for
// break, 1.45 for jump.
TEST(CueCatalogue, FieldsTypesAndStrokeBoosts) {
  CueWorld w;
  // Type names are case sensitive. The lower-case one is logged as bad, yet the cue is still
  // added, as a play cue.
  w.folder.Add({"p1", "cue_type_play", "11"});
  w.folder.Add({"p2", "CUE_TYPE_BREAK", "22",
                "<other>x</other><URL>http://a</URL><strokeBoost>1.7</strokeBoost>"
                "<URL>http://b</URL>"});
  w.folder.Add({"p3", "CUE_TYPE_BREAK"});
  w.folder.Add({"p4", "CUE_TYPE_JUMP"});
  w.folder.Add({"p5", "CUE_TYPE_PLAY_UK"});
  CueManager& c = w.Open();
  ASSERT_EQ(c.Count(), 5);
  const CueEntry& p1 = c.Entry(c.FindCue("p1"));
  EXPECT_TRUE(w.log.Contains("Bad cue type = cue_type_play"));
  EXPECT_EQ(p1.type, CUE_TYPE_PLAY);
  EXPECT_FLOAT_EQ(p1.strokeBoost, 1.3f);
  EXPECT_FLOAT_EQ(p1.deflection, 0.5f);
  EXPECT_EQ(p1.price, 150);
  EXPECT_FLOAT_EQ(p1.rotation, 0.5f);
  EXPECT_STREQ(p1.cueName, "Cue p1");
  EXPECT_STREQ(p1.logoName, "p1.tga");
  EXPECT_STREQ(p1.url, "");
  EXPECT_EQ(p1.loadedShaft, -1);
  const CueEntry& p2 = c.Entry(c.FindCue("p2"));
  // The element in the file overrides the 1.5 a break cue gets by default, and the unknown element
  // before it does not end the reading.
  EXPECT_FLOAT_EQ(p2.strokeBoost, 1.7f);
  EXPECT_STREQ(p2.url, "http://b") << "the last URL wins";
  EXPECT_FLOAT_EQ(c.Entry(c.FindCue("p3")).strokeBoost, 1.5f);
  EXPECT_FLOAT_EQ(c.Entry(c.FindCue("p4")).strokeBoost, 1.45f);
  EXPECT_EQ(c.GetCueType(c.FindCue("p5")), CUE_TYPE_PLAY_UK);
}

TEST(CueCatalogue, TemplateKnownTitlesDuplicatesAndDefaults) {
  CueWorld w;
  // Catalogue order is the archives' name order.
  w.folder.Add("a_template", Desc{"cueTemplate"}.Xml());
  w.folder.Add("cueTemplate", Desc{"tmpl"}.Xml());
  w.folder.Add({"c100"});
  w.folder.Add("c100b", Desc{"c100"}.Xml());  // another title, same base name: added again
  w.folder.Add({"j1", "CUE_TYPE_JUMP"});
  w.folder.Add({"j2", "CUE_TYPE_JUMP"});
  w.folder.Add({"standard", "CUE_TYPE_SHAFT"});
  // Titled as a cue already read: never opened (its member does not even match).
  w.folder.Add("aa", Desc{"known"}.Xml());
  w.folder.Add("known", "broken", "nothing.xml");
  CueManager& c = w.Open();
  EXPECT_EQ(c.FindCue("tmpl"), -1) << "the template archive is never read";
  EXPECT_EQ(c.FindCue("cueTemplate"), 0) << "a description named so in another archive is";
  EXPECT_EQ(c.FindCue("known"), 1);
  EXPECT_FALSE(w.log.Contains("nothing")) << w.log.Text();
  // Nine archives give seven entries: a_template 0, aa 1, c100 2, c100b 3, j1 4, j2 5 and standard
  // 6. The archives cueTemplate and known add none.
  EXPECT_EQ(c.Count(), 7);
  // Entries 2 and 3 share the name c100, and the search returns the first.
  EXPECT_EQ(c.FindCue("c100"), 2);
  EXPECT_STREQ(c.GetCueName(3), "c100");
  EXPECT_EQ(c.DefaultPlayCue(), 2);
  EXPECT_EQ(c.DefaultJumpCue(), c.FindCue("j2")) << "the last jump cue";
  EXPECT_EQ(c.DefaultUKCue(), 2) << "without c153 the default play cue";
  EXPECT_EQ(c.DefaultShaft(), c.FindCue("standard"));
  const char* first = c.GetCueImageName(2);
  const char* second = c.GetCueImageName(c.FindCue("j2"));
  // This compares the pointers, not the text. Both calls return one shared buffer, so the second
  // name overwrites the first and a caller must copy a name it wants to keep.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(second, "j2.tga");
}

TEST(CueCatalogue, NoFolderLeavesAnEmptyCatalogueAndTheDefaultTypes) {
  CueWorld w;
  std::filesystem::remove_all(w.folder.Cues());
  const auto before = std::filesystem::current_path();
  CueManager& c = w.Open();
  // Opening must leave the process's working directory as it was, even when the cue folder does
  // not exist.
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_EQ(c.Count(), 0);
  EXPECT_EQ(c.FindCue("c100"), -1);
  // Zero is also the answer when there is no cue at all, so the result is not proof that an entry
  // exists.
  EXPECT_EQ(c.GetRandomCue(CUE_TYPE_PLAY), 0);
  // Index -1 has no entry, so the type comes from the game: 15 is among the UK games, 1 is not.
  w.game->h_GameType = 15;
  EXPECT_EQ(c.GetCueType(-1), CUE_TYPE_PLAY_UK);
  w.game->h_GameType = 1;
  EXPECT_EQ(c.GetCueType(-1), CUE_TYPE_PLAY);
  EXPECT_TRUE(w.log.Contains("CueManager::GetCueType - using default cue type for game"));
}

TEST(CueCatalogue, RandomCueAndGrowth) {
  CueWorld w;
  // Three-digit numbers keep name order equal to number order, so p100 to p139 take positions 0 to
  // 39 and zb comes last at 40.
  for (int i = 0; i < 40; ++i) w.folder.Add({"p" + std::to_string(100 + i)});
  w.folder.Add({"zb", "CUE_TYPE_BREAK"});
  CueManager& c = w.Open();
  ASSERT_EQ(c.Count(), 41) << "the array grows past 32 entries";
  EXPECT_STREQ(c.GetCueName(0), "p100");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(c.GetRandomCue(CUE_TYPE_BREAK), 40);
  EXPECT_EQ(c.GetRandomCue(CUE_TYPE_JUMP), 0);
  bool seen[41] = {};
  for (int i = 0; i < 400; ++i) {
    const int k = c.GetRandomCue(CUE_TYPE_PLAY);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 40);
    seen[k] = true;
  }
  // With even draws, 400 picks give each of the 40 cues about ten, so a correct generator stays
  // far above this bound.
  EXPECT_GT(std::count(seen, seen + 40, true), 30);
}

TEST(CueCatalogue, GameTypeRules) {
  // The range runs past both ends of the listed types, so values outside them are checked too. The
  // UK and no-break sets overlap only at 15 and 22, so neither rule can be derived from the other,
  // while the jump cue and shaft rules are exactly the opposite of the UK rule.
  for (int t = -1; t <= 32; ++t) {
    const bool uk = t == 15 || t == 20 || t == 22 || t == 26 || t == 27 || t == 28;
    const bool noBreak =
        t == 7 || t == 11 || t == 13 || t == 15 || t == 16 || t == 17 || (t >= 22 && t <= 25);
    EXPECT_EQ(CueManager::GameUsesUKCue(t), uk) << t;
    EXPECT_EQ(CueManager::GameUsesBreakCue(t), !noBreak) << t;
    EXPECT_EQ(CueManager::GameUsesJumpCue(t), !uk) << t;
    EXPECT_EQ(CueManager::GameUsesShaft(t), !uk) << t;
  }
}
