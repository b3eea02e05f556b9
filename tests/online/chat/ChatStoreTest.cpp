// The chat store with the baked fonts: typing, wrapping, links, the ring,
// the history, rewrapping and recent text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/online/chat/ChatTestSupport.h"

namespace {
using chattest::ChatFixture;

TEST_F(ChatFixture, TypingHelloAddsOneOwnColouredLineAndClosesTheInput) {
  Type("hello");
  ASSERT_EQ(chat->LineCount(), 1);
  EXPECT_STREQ(chat->LineAt(0).text, "<Me>  hello");
  // Own lines have a grey of their own.
  EXPECT_EQ(chat->LineAt(0).colour, 0xFFC0C0C0u);
  EXPECT_STREQ(chat->Input(), "");
  EXPECT_FALSE(chat->IsInputOpen());
  // The host is told once that the input has ended, so the shell can drop its own flag.
  EXPECT_EQ(host.inputFlagCleared, 1);
  // Enter on an empty line only closes it; keep-open leaves it open.
  Type("");
  EXPECT_EQ(chat->LineCount(), 1);
  chat->SetKeepOpen(true);
  Type("again");
  EXPECT_EQ(chat->LineCount(), 2);
  EXPECT_TRUE(chat->IsInputOpen());
  // Escape ends the input without sending.
  chat->SetKeepOpen(false);
  // The second argument leaves out the Enter, so the text still stands in the input when Escape
  // comes.
  Type("dropped", false);
  chat->OnChar(27);
  EXPECT_EQ(chat->LineCount(), 2);
  EXPECT_FALSE(chat->IsInputOpen());
}

TEST_F(ChatFixture, TypingStopsAt511CharactersAndEditsAtTheCaret) {
  Type(std::string(600, 'a'), false);
  // The other 89 characters are dropped; what was typed first stays.
  EXPECT_EQ(std::strlen(chat->Input()), 511u);
  chat->ClearInput();
  Type("abd", false);
  // With abd typed the caret stands behind the d. One step left puts it before the d, so the c
  // goes in between and gives abcd; one step right reaches the end and the second changes nothing.
  chat->DoKeyCommand(88);  // caret left
  chat->OnChar('c');
  chat->DoKeyCommand(89);
  chat->DoKeyCommand(89);  // not past the end
  chat->OnChar('e');
  EXPECT_STREQ(chat->Input(), "abcde");
  // 8 is Backspace, which takes the character before the caret.
  chat->OnChar(8);
  EXPECT_STREQ(chat->Input(), "abcd");
  // Closed, the line takes nothing.
  chat->SetInputOpen(false);
  chat->OnChar('x');
  EXPECT_STREQ(chat->Input(), "abcd");
}

TEST_F(ChatFixture, CharactersWithinASixteenthOfASecondOfTheStampAreDropped) {
  chat->SetInputOpen(true);
  // Records the present tick as the stamp the wait below is counted from.
  chat->ClearInputAndStamp();
  // A sixteenth of 1000 ticks is 62.5, cut to 62. At 61 ticks the character is still dropped, at
  // 62 it is taken.
  host.tick += 61;  // 1000 ticks a second: the wait is 62
  chat->OnChar('a');
  EXPECT_STREQ(chat->Input(), "");
  host.tick += 1;
  chat->OnChar('b');
  // Comes at the same tick as the b and is taken too: the wait runs from the stamp, not from the
  // last character.
  chat->OnChar('c');
  EXPECT_STREQ(chat->Input(), "bc");
}

TEST_F(ChatFixture, ThousandCharactersWithoutBlanksWrapWithHyphens) {
  const std::string text(1000, 'x');
  chat->AddMessage("Me", text.c_str(), 0xFF102030u, false);
  const std::vector<std::string> lines = Lines();
  ASSERT_GT(lines.size(), 3u);
  // The name goes first on a line of its own, the word it cannot hold follows.
  EXPECT_EQ(Plain(lines[0]), "<Me>  ");
  std::string joined = Plain(lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string p = Plain(lines[i]);
    // Every line but the last ends in a hyphen that wrapping put there. Taking it off again must
    // give back the text without a lost or doubled character.
    if (i + 1 < lines.size()) {
      ASSERT_EQ(p.back(), '-') << i;
      joined += p.substr(0, p.size() - 1);
    } else {
      joined += p;
    }
    // The colour of the message goes to each line it is wrapped into.
    EXPECT_EQ(chat->LineAt((int)i).colour, 0xFF102030u);
  }
  EXPECT_EQ(joined, "<Me>  " + text);
  // Each wrapped line fills the width: one more character would not fit.
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    int w = 0, h = 0;
    display.MeasureText(g_ChatFont, lines[i].c_str(), &w, &h, false);
    EXPECT_LT(w + 1, ChatMessageArea().right);
  }
}

TEST_F(ChatFixture, WordsWrapAtBlanksAndKeepTheirColourOnTheNextLine) {
  // Split after \x02, as the hex escape would otherwise take in the digits of the colour.
  std::string text =
      "\x02"
      "ff00ff00";
  // 300 characters, enough to need a second line.
  for (int i = 0; i < 60; ++i) text += "word ";
  chat->AddMessage("Me", text.c_str(), 0xFF102030u, false);
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 2u);
  // The blank at the break stays at the end of the upper line, so the next one begins with a word.
  EXPECT_EQ(lines[0].back(), ' ');
  // The colour was opened on the first line only. Wrapping repeats its nine-character code at the
  // start of the next one, so each line can be drawn without looking at the line above.
  EXPECT_EQ(lines[1].substr(0, 9),
            "\x02"
            "ff00ff00");
  EXPECT_EQ(Plain(lines[1]).substr(0, 5), "word ");
}

// The point over segment seg of the line row lines above the bottom.
struct Point {
  int x, y;
};
// Row 0 is the newest line, which lies at the bottom only while the view is not scrolled, and the
// line must have a segment seg. Segment edges count from the start of the text, 4 pixels inside
// the area. The area's bottom serves as a height here, so top + bottom is its lower edge, and
// every row lies one line height further up.
Point Over(const Chat* c, int row, int seg) {
  const geRect& a = ChatMessageArea();
  const ChatLine* l = &c->LineAt(c->LineCount() - 1 - row);
  const ChatLinkSegment& s = l->segments[seg];
  return {a.left + 4 + (s.left + s.right) / 2, a.top + a.bottom - row * g_ChatLineHeight - 1};
}

TEST_F(ChatFixture, LinksArePickedWholeFromEachOfTheirLines) {
  // The longest link spreads over several lines, and all of them have to be within the visible
  // rows to be picked.
  g_ChatVisibleLines = 9;
  // The part before the filler has 20 characters, so the addresses are 40, 170 and 350 long: one
  // line, at least two and at least three.
  for (int length : {20, 150, 330}) {
    chat->ClearHistory();
    const std::string address = "http://example.test/" + std::string((size_t)length, 'p');
    const std::string text = "see " + address + " there";
    chat->AddMessage("Me", text.c_str(), 0xFF102030u, false);
    const int lines = chat->LineCount();
    int linkLines = 0;
    for (int row = 0; row < lines && row < g_ChatVisibleLines; ++row) {
      const ChatLine& l = chat->LineAt(lines - 1 - row);
      // Lines that hold no part of the link have no segments and leave nothing to point at.
      if (l.segmentCount == 0) continue;
      ++linkLines;
      const Point p = Over(chat, row, 0);
      const char* picked = chat->PickURL(p.x, p.y);
      ASSERT_NE(picked, nullptr) << length << " row " << row;
      // Each part of a wrapped link gives the whole address, not just the piece on its own line.
      EXPECT_EQ(std::string(picked), address) << length << " row " << row;
      EXPECT_TRUE(chat->IsOverLink(p.x, p.y));
    }
    EXPECT_GE(linkLines, length == 20 ? 1 : length == 150 ? 2 : 3) << length;
    if (length == 20) {
      EXPECT_EQ(linkLines, 1);
    }
  }
  // Off the link: none.
  chat->ClearHistory();
  chat->AddMessage("Me", "no link here", 0xFF102030u, false);
  // A point on the bottom line, within the text but on no link.
  EXPECT_EQ(chat->PickURL(10, ChatMessageArea().top + ChatMessageArea().bottom - 2), nullptr);
  // Back to the three lines the fixture starts with.
  g_ChatVisibleLines = 3;
}

TEST_F(ChatFixture, SecondLinkOnAWrappedLineAndTaggedLinks) {
  // 154 characters, too long for one line. Its tail shares the last line with the second link,
  // which is why two segments are expected there.
  const std::string first = "http://a.test/" + std::string(140, 'a');
  const std::string text = first + " http://b.test/x";
  chat->AddMessage("Me", text.c_str(), 0xFF102030u, false);
  const int lines = chat->LineCount();
  const ChatLine& last = chat->LineAt(lines - 1);
  ASSERT_EQ(last.segmentCount, 2);
  Point p = Over(chat, 0, 0);
  // Only the tail of the first link is under the point, yet the full address comes back.
  EXPECT_EQ(std::string(chat->PickURL(p.x, p.y)), first);
  p = Over(chat, 0, 1);
  EXPECT_EQ(std::string(chat->PickURL(p.x, p.y)), "http://b.test/x");
  // A tagged link shows its label and gives the tag's address; a bare one may follow.
  chat->ClearHistory();
  chat->AddMessage("Me", "<a href=\"http://tag.test/page\">the page</a> or http://bare.test end", 0xFF102030u,
                   false);
  ASSERT_EQ(chat->LineCount(), 1);
  ASSERT_EQ(chat->BottomLine().segmentCount, 2);
  // Kind 2 marks a link from a tag, whose address is not in the visible text.
  EXPECT_EQ(chat->BottomLine().segments[0].kind, 2);
  p = Over(chat, 0, 0);
  EXPECT_EQ(std::string(chat->PickURL(p.x, p.y)), "http://tag.test/page");
  p = Over(chat, 0, 1);
  EXPECT_EQ(std::string(chat->PickURL(p.x, p.y)), "http://bare.test");
  EXPECT_EQ(Plain(chat->BottomLine().text), "<Me>  the page or http://bare.test end");
  // A www. address counts after a blank only.
  chat->ClearHistory();
  chat->AddMessage("Me", "go www.site.test now", 0xFF102030u, false);
  EXPECT_EQ(chat->BottomLine().segmentCount, 1);
}

TEST_F(ChatFixture, RingKeepsTheNewest255LinesAndScrollingStopsAtTheOldest) {
  for (int i = 0; i < 300; ++i) chat->AddMessage("Me", std::to_string(i).c_str(), 0xFF102030u, false);
  // 300 lines went in and 255 are kept, so the first 45, numbers 0 to 44, are gone and 45 is the
  // oldest.
  EXPECT_EQ(chat->LineCount(), 255);
  EXPECT_EQ(Plain(chat->LineAt(0).text), "<Me>  45");
  EXPECT_EQ(Plain(chat->BottomLine().text), "<Me>  299");
  chat->Show();
  int moved = 0;
  while (chat->ScrollLines(1)) ++moved;
  // Scrolling ends when the oldest line stands at the top of the view: with 3 visible lines after
  // 252 steps.
  EXPECT_EQ(moved, 255 - g_ChatVisibleLines);
  EXPECT_EQ(Plain(chat->BottomLine().text), "<Me>  " + std::to_string(45 + g_ChatVisibleLines - 1));
  // A new line keeps the view where it stands; sending jumps back down.
  chat->AddMessage("Me", "300", 0xFF102030u, false);
  // The ring was full, so the new line pushed 45 out. The view was already at the oldest line,
  // which is now 46, and its lowest one is therefore 48.
  EXPECT_EQ(Plain(chat->BottomLine().text), "<Me>  " + std::to_string(46 + g_ChatVisibleLines - 1));
  // Asks for more steps than there are; the view stops at the newest line.
  chat->ScrollLines(-CHAT_RING);
  EXPECT_EQ(Plain(chat->BottomLine().text), "<Me>  300");
  chat->Hide(false);
}

TEST_F(ChatFixture, HistoryDropsTheOldestMessagesWhenFull) {
  const std::string filler(200, 'h');
  for (int i = 0; i < 120; ++i)
    chat->AddMessage("Me", (std::to_string(i) + filler).c_str(), 0xFF102030u, false);
  EXPECT_LE(chat->HistoryUsed(), CHAT_HISTORY_BYTES);
  // An entry is shorter than 300 bytes, so a larger gap would mean that more messages were dropped
  // than the new one needed.
  EXPECT_GT(chat->HistoryUsed(), CHAT_HISTORY_BYTES - 300);
  // The history holds the newest messages, the last one last.
  std::vector<std::string> entries;
  for (int at = 0; at < chat->HistoryUsed(); at += (int)std::strlen(chat->History() + at) + 1)
    entries.push_back(Plain(chat->History() + at));
  ASSERT_GT(entries.size(), 50u);
  EXPECT_LT(entries.size(), 120u);
  EXPECT_EQ(entries.back().substr(0, 9), "<Me>  119");
  // The numbers run on without gaps, so the count of dropped messages is also the number of the
  // oldest one kept: with 70 entries left the first must be 50. The length compared is 6 for the
  // name and its blanks plus the digits of that number.
  EXPECT_EQ(entries.front().substr(0, 6 + std::to_string(120 - entries.size()).size()),
            "<Me>  " + std::to_string(120 - entries.size()));
}

TEST_F(ChatFixture, AFontChangeRewrapsFromTheHistory) {
  chat->AddMessage("Me", std::string(400, 'w').c_str(), 0xFF102030u, false);
  const int normal = chat->LineCount();
  // The lines are built again from the stored message, so the same text takes more lines in a
  // larger font and fewer in a smaller one.
  SetChatFont(12);
  const int large = chat->LineCount();
  SetChatFont(0);
  const int small = chat->LineCount();
  EXPECT_GT(large, normal);
  EXPECT_LT(small, normal);
  EXPECT_STREQ(g_ChatFont->GetName(), "Verdana7K0_AA");
  EXPECT_EQ(GetChatLineHeight(), g_ChatFont->GetHeight() + 2);
}

TEST_F(ChatFixture, RecentTextIsTheNewestLinesThatFitStripped) {
  chat->AddMessage("Ann", "first", 0xFF102030u, false);
  chat->AddMessage("Bob", "second <a href=\"http://x.test\">x</a>", 0xFF102030u, false);
  chat->AddMessage("Cy", "third", 0xFF102030u, false);
  char big[512];
  chat->CopyRecentText(big, sizeof big);
  // Angle brackets become round ones, around names as well as tags, and a tag loses its content:
  // the link keeps only its label between two empty pairs. The lines stand oldest first, each with
  // a line break.
  EXPECT_STREQ(big, "(Ann)  first\n(Bob)  second ()x()\n(Cy)  third\n");
  char small[32];
  // Lines are taken from the newest back and only whole. Cy's line has 12 characters and Bob's 20;
  // together they fill 32 bytes and leave no room for the terminator, so Bob's is left out.
  chat->CopyRecentText(small, sizeof small);
  EXPECT_STREQ(small, "(Cy)  third\n");
}

TEST_F(ChatFixture, TextsFromOutsideCannotCarryCodes) {
  // The bytes 2, 3 and 4 and the line break are taken out, while the digits of the colour code
  // stay as ordinary text. The check below looks at the raw line, so a code that got through would
  // show.
  chat->AddFilteredMessage("Bob", true,
                           "a\x02"
                           "ff0000ffred\x04hidden\x04\nline\x03",
                           0xFF102030u);
  ASSERT_EQ(chat->LineCount(), 1);
  EXPECT_EQ(std::string(chat->BottomLine().text), "<Bob>  aff0000ffredhiddenline");
  // Ignore all passes only "Room"; ignore spectators passes players only.
  g_ChatIgnoreMode = 1;
  // The second argument tells whether the sender is a player. In mode 1 that does not help Bob, in
  // mode 2 it decides. Of these four messages two pass, which makes three lines with the first.
  chat->AddFilteredMessage("Bob", true, "x", 0xFF102030u);
  chat->AddFilteredMessage("Room", false, "room line", 0xFF102030u);
  g_ChatIgnoreMode = 2;
  chat->AddFilteredMessage("Spec", false, "y", 0xFF102030u);
  chat->AddFilteredMessage("Player", true, "z", 0xFF102030u);
  EXPECT_EQ(chat->LineCount(), 3);
  EXPECT_EQ(LastPlain(), "<Player>  z");
}

TEST_F(ChatFixture, TabsOpenSelectAndClose) {
  EXPECT_EQ(g_CurrentChat, g_GameChat);
  EXPECT_EQ(g_CurrentChatPlayerId, 0xFFFD);
  EXPECT_STREQ(GetChatName(1), "Game");
  // With -1 the first free slot is taken. Slot 1 already holds the game chat, so the PMs get 2 and
  // up until all are in use and the next call gives -1.
  for (int i = 2; i < CHAT_SLOTS; ++i)
    EXPECT_EQ(OpenChat(-1, ("pm" + std::to_string(i)).c_str(), (uint16_t)i, i * 10, 7), i);
  EXPECT_EQ(OpenChat(-1, "full", 1, 1, 1), -1);
  EXPECT_EQ(OpenChat(3, "again", 1, 1, 1), 3);
  // Asking for a slot in use returned that slot but did not rename its tab.
  EXPECT_STREQ(GetChatName(3), "pm3");
  EXPECT_EQ(FindPMChat(4, 40), GetChatByIndex(4));
  EXPECT_EQ(FindPMChatByKey(50), GetChatByIndex(5));
  SelectChat(4);
  EXPECT_EQ(g_CurrentChatKey, 40);
  MarkPMDisconnected(4);
  // 0xFFFF stands for no player. It replaces the id of the tab, and the copy for the current tab
  // follows.
  EXPECT_EQ(g_CurrentChatPlayerId, 0xFFFF);
  chat = g_CurrentChat;
  Type("anyone?");
  // The typed text is answered with an error line, as there is no player left to send it to.
  EXPECT_EQ(LastPlain(), "<Error>  The PM is disconnected");
  CloseChat(4, true);
  EXPECT_EQ(host.lobby.GetCalls().closePM, 1);
  // Closing the selected tab falls back to the game chat.
  EXPECT_EQ(g_CurrentChat, g_GameChat);
  EXPECT_EQ(GetChatByIndex(4), nullptr);
  // An empty slot has the key -1, and an index outside the table gives the id for no player
  // instead of reading past it.
  EXPECT_EQ(GetChatKey(4), -1);
  EXPECT_EQ(GetChatPlayerId(-1), 0xFFFF);
  SelectChat(5);
  EXPECT_TRUE(CloseCurrentPM());
  // The first call closed the PM and selected the game chat, which is not a PM, so there is
  // nothing more to close.
  EXPECT_FALSE(CloseCurrentPM());
  SendChatSelected(6);
  EXPECT_EQ(host.lobby.GetCalls().selectLink, 1);
}

TEST_F(ChatFixture, LayoutAtTheBottomTakesTheChatsLinesOffTheRectangle) {
  // Slot 36 holds the number of visible lines; the layout takes it up from there.
  host.prefs[36] = 4;
  chat->Show();
  geRect r = {0, 0, 1024, 768};
  chat->LayoutAtBottom(&r, 768);
  // The line height is 1.2 times the font height, cut to a whole number. For a font height of 16
  // that is 19, so four lines and the 2 pixels of margin take 78 and leave the rectangle's bottom
  // at 690.
  const int lh = (int)(1.2 * g_ChatFont->GetHeight());
  EXPECT_EQ(g_ChatVisibleLines, 4);
  EXPECT_EQ(r.bottom, 768 - 4 * lh - 2);
  // The chat begins exactly where the shortened rectangle ends, so the two do not overlap.
  EXPECT_EQ(ChatMessageArea().top, 768 - 4 * lh - 2);
  EXPECT_EQ(ChatMessageArea().right, 1024);
  EXPECT_FALSE(chat->layoutChanged);
  // The height keys change the lines within the maximum and store them.
  for (int i = 0; i < 100; ++i) chat->DoKeyCommand(45);
  EXPECT_EQ(g_ChatVisibleLines, g_ChatMaxLines);
  EXPECT_EQ(host.prefs[36], g_ChatMaxLines);
  for (int i = 0; i < 100; ++i) chat->DoKeyCommand(46);
  EXPECT_EQ(g_ChatVisibleLines, 1);
  chat->Hide(true);
  EXPECT_EQ(chat->LineCount(), 0);
}

}  // namespace
