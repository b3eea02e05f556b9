/*
 * Feeds ReadTableFile altered copies of the HawgPen table file and checks how it treats bad and
 * good input. Bad input must be refused with a message that starts with the file name and line
 * number. Good input must end up in TableMeasurements and TableLook, which Description then turns
 * into XML. The variants are made in memory from the real file, so its contents take part in the
 * expected line numbers and values.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/tools/tabledesign/TableLook.h"
#include "physics/table/TableParameters.h"
#include "tests/support/TestSupport.h"

using tabledesign::TableLook;

namespace {

std::string HawgPen() { return rhtest::ReadWholeFile(rhtest::SourceDir() + "/content/tables/HawgPen.txt"); }

// The file with `line` put in as line 2.
std::string WithLine(const std::string& line) {
  std::string text = HawgPen();
  const size_t first = text.find('\n') + 1;
  return text.insert(first, line + "\n");
}

TEST(TableLook, ABadLookOrMeasurementLineIsRefusedWithItsFileAndLine) {
  const struct {
    const char* line;
    const char* why;
  } cases[] = {
      {"#= feltDetailAlpha = 1.5", "feltDetailAlpha 1.5 must be from 0 to 1"},
      {"#= feltDetailAlpha = 0.3x", "not a number"},
      {"#= bottomBrightness = 0.1 0.1", "needs 3 numbers"},
      {"#= bedShadowBrightness = 0.1 0.1 0.1 0.1", "needs 3 numbers"},
      {"#= bottomBrightness = 0.1 -0.2 0.1", "-0.2 must be from 0 to 1"},
      {"#= bedSpecularAdjust = 0", "0 must be above 0 and at most 4"},
      {"#= bedSpecularPowerAdjust = nan", "not a number"},
      {"#= bottomContrast = 5", "5 must be above 0 and at most 4"},
      {"#= useProCue = 2", "useProCue must be 0 or 1"},
      {"#= feltDetail = 0.3", "unknown look key feltDetail"},
      {"#= bedShadowContrast", "expected #= key = value"},
      {"#=", "expected #= key = value"},
      {"shinyness = 1.3", "shinyness 1.3 must be from 0 to 1.275"},
      {"shinyness = shiny", "shinyness not a number"},
      {"condition = BALL_CONDITION_MUDDY", "unknown ball condition BALL_CONDITION_MUDDY"},
      {"ballType = BALL_POOL_STYLE9", "unknown ball type BALL_POOL_STYLE9"},
      {"bedSpecularAdjust = 1.0", "unknown key bedSpecularAdjust"},  // a look key needs its "#="
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Fresh objects for each case, so nothing read by one can affect the next.
    TableMeasurements m;
    TableLook look;
    std::string error;
    EXPECT_FALSE(tabledesign::ReadTableFile("HawgPen.txt", WithLine(c.line), &m, &look, &error));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind("HawgPen.txt: line 2: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
  // A key given twice names the second line.
  TableMeasurements m;
  TableLook look;
  std::string error;
  EXPECT_FALSE(tabledesign::ReadTableFile(
      "HawgPen.txt", WithLine("#= bottomContrast = 1.2\n#= bottomContrast = 1.3"), &m, &look, &error));
  EXPECT_EQ(error, "HawgPen.txt: line 3: bottomContrast given twice");
  // A ball set another table type is built for names the ballType line.
  std::string text = HawgPen();
  const size_t at = text.find("BALL_POOL_STYLE3");
  ASSERT_NE(at, std::string::npos);
  // 16 is the length of BALL_POOL_STYLE3. The check before it is needed since replace throws when
  // given npos.
  text.replace(at, 16, "BALL_SNOOKER");
  int line = 1;
  // The line number is counted from the file, so the test still holds when lines are added above
  // ballType.
  for (size_t i = 0; i < at; ++i) line += text[i] == '\n';
  EXPECT_FALSE(tabledesign::ReadTableFile("HawgPen.txt", text, &m, &look, &error));
  EXPECT_EQ(error, "HawgPen.txt: line " + std::to_string(line) +
                       ": BALL_SNOOKER does not suit a TABLE_POOL_CHAMP table");
}

TEST(TableLook, AFileWithoutLookLinesGetsTheDefaultsAndTheDescriptionCarriesThem) {
  // Hawg Pen's file with its look lines and shinyness taken out, turned into the snooker kind.
  std::string text;
  for (size_t pos = 0; pos < HawgPen().size();) {
    const std::string all = HawgPen();
    size_t end = all.find('\n', pos);
    // A last line without a line break ends at the size; pos then becomes size + 1 and the loop
    // stops.
    if (end == std::string::npos) end = all.size();
    const std::string line = all.substr(pos, end - pos);
    pos = end + 1;
    if (line.rfind("#=", 0) == 0 || line.rfind("shinyness", 0) == 0) continue;
    if (line == "tableType = TABLE_POOL_CHAMP") {
      // The one line becomes three: the snooker kind brings its two jaw radii along.
      text += "tableType = TABLE_SNOOKER\ncornerJawRadius = 0.5\nsideJawRadius = 0.6\n";
      continue;
    }
    // The ball set has to change with the table type, as an unsuited pair is refused. Only an
    // exact match is replaced.
    text += line == "ballType = BALL_POOL_STYLE3" ? "ballType = BALL_SNOOKER" : line;
    text += "\n";
  }
  TableMeasurements m;
  TableLook look;
  std::string error;
  ASSERT_TRUE(tabledesign::ReadTableFile("HawgPen.txt", text, &m, &look, &error)) << error;
  const std::string xml = tabledesign::Description(m, look);
  for (const char* expected :
       {"<feltDetailAlpha>0.35</feltDetailAlpha>", "shinyness=\"1\" useProCue=\"1\"",
        "<bottomBrightness r=\"0.1\" g=\"0.1\" b=\"0.1\"/>", "<bottomContrast>1.25</bottomContrast>",
        "<bedShadowContrast>1</bedShadowContrast>", "<bedShadowBrightness r=\"0\" g=\"0\" b=\"0\"/>",
        "<bedSpecularAdjust>1</bedSpecularAdjust>", "<bedSpecularPowerAdjust>1</bedSpecularPowerAdjust>"})
    EXPECT_NE(xml.find(expected), std::string::npos) << expected << "\n" << xml;

  // The file's own values, in the reader's order; a comment after a value is allowed.
  ASSERT_TRUE(tabledesign::ReadTableFile("HawgPen.txt", WithLine("#= useProCue = 1  # the pro cue ball"), &m,
                                         &look, &error))
      << error;
  // m and look were first filled by the snooker read, so the checks from here on also need the
  // second read to replace the earlier values.
  EXPECT_EQ(look.ProCue(TABLE_POOL_CHAMP), 1);
  const std::string own = tabledesign::Description(m, look);
  const char* order[] = {"<feltType>FELT_TYPE_SMOOTH</feltType>",
                         "<feltDetailAlpha>0.5</feltDetailAlpha>",
                         "<ballInfo type=\"BALL_POOL_STYLE3\" condition=\"BALL_CONDITION_NORMAL\" "
                         "shinyness=\"0.5\" useProCue=\"1\"/>",
                         "<bottomBrightness r=\"0.07\" g=\"0.055\" b=\"0.045\"/>",
                         "<bottomContrast>1.1</bottomContrast>",
                         "<bedShadowContrast>1.15</bedShadowContrast>",
                         "<bedShadowBrightness r=\"0\" g=\"0\" b=\"0\"/>",
                         "<bedSpecularAdjust>0.8</bedSpecularAdjust>",
                         "<bedSpecularPowerAdjust>0.75</bedSpecularPowerAdjust>"};
  size_t at = 0;
  for (const char* expected : order) {
    // Each search starts at the last hit, so an element that stands too early is not found. After
    // a miss the position stays, and the rest are still checked.
    const size_t found = own.find(expected, at);
    EXPECT_NE(found, std::string::npos) << expected << "\n" << own;
    if (found != std::string::npos) at = found;
  }
}

}  // namespace
