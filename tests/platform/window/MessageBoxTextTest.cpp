// The system box's text: it does not wrap by itself, so the text is broken
// into lines that keep the box narrower than the screen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/window/rhMessageBox.h"

namespace {

// A closing newline adds no extra entry and an empty text gives no lines at all, which is why the
// empty case below expects 0.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Puts one space after each word whatever separated them, so a space turned into a line break
// compares equal, while a lost, split or reordered word does not.
std::string Words(const std::string& text) {
  std::istringstream in(text);
  std::string all, word;
  while (in >> word) all += word + " ";
  return all;
}

}  // namespace

TEST(MessageBoxText, LongTextsBreakAtSpacesAndKeepEveryWord) {
  const std::string settings =
      "The settings could not be saved: \"/home/player/.config/Rackhall 4/Preferences/Game Settings\" "
      "cannot be written (Permission denied). The changes made in this session will not be there at the "
      "next start.";
  // The settings notice has about 200 characters, too many for two lines of 72, so three is the
  // fewest possible.
  struct Case {
    const char* what;
    std::string text;
    size_t lines;
  } const cases[] = {
      {"a short text stays one line", "Could not start.", 1},
      {"the settings notice", settings, 3},
      {"its own breaks stay", "First line.\nSecond line.", 2},
      {"a word longer than a line stands alone", std::string(90, 'x') + " end", 2},
      {"nothing", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string wrapped = rhWrapBoxText(c.text.c_str(), 72);
    const std::vector<std::string> lines = Lines(wrapped);
    EXPECT_EQ(lines.size(), c.lines) << wrapped;
    for (const std::string& line : lines) {
      // A line without a space is one word that cannot be broken, so the limit is not applied to
      // it: the 90 x's stay whole and "end" moves to the second line.
      if (line.find(' ') != std::string::npos) {
        EXPECT_LE(line.size(), 72u) << line;
      }
    }
    EXPECT_EQ(Words(wrapped), Words(c.text));
  }
  EXPECT_EQ(rhWrapBoxText(nullptr, 72), "");
}
