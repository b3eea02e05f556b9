// The entry box: each answer's result and g_EntryText, the cut label, Escape ignored.
#include <cstring>
#include <string>

#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/gwEntryMsgBox.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiMessages.h"

using namespace uitest;

namespace {

class EntryMsgBoxTest : public UiFixture {};

TEST_F(EntryMsgBoxTest, AnswersLeaveTheEntryInTheSharedBuffer) {
  struct Case {
    const char* name;
    uint32_t command;  // WM_COMMAND wParam, 0: Escape key
    const char* typed;
    uint32_t result;  // 0: still open
    const char* entry;
  };
  const Case cases[] = {
      {"first", uiCommand(UI_CODE_CLICKED, 32), "1.5", 1, "1.5"},
      {"first empty", uiCommand(UI_CODE_CLICKED, 32), "", 1, ""},
      {"enter in field", uiCommand(UI_CODE_EDITDONE, 41), "2", 1, "2"},
      {"second empties", uiCommand(UI_CODE_CLICKED, 31), "typed", 2, ""},
      {"third", uiCommand(UI_CODE_CLICKED, 38), "x", 11, "x"},
      {"escape ignored", 0, "y", 0, "stale"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Seeded so that an untouched buffer differs from an emptied one: the second button must leave
    // "", Escape must leave "stale".
    std::strcpy(g_EntryText, "stale");
    uiDlgMan man(nullptr);
    // Stands under the box to record the closing message, which is where the result is read from.
    RecordingDlg* below = MakeDialog({0, 0, 1024, 768}, UI_WS_VISIBLE, 0, 1071);
    man.Push(below, 0);
    gwEntryMsgBox* box = new gwEntryMsgBox();
    ASSERT_TRUE(box->CreateDlg(&display, nullptr, nullptr, nullptr)) << log.Text();
    box->SetMessage("Enter Mouse Distance", "Body", "A label far longer than fifteen", "OK", "Third",
                    "Do Over", 1);
    man.Push(box, 513);
    // Fifteen characters are kept, the space after "A" and those between the words counted.
    EXPECT_STREQ(box->Label(), "A label far lon");
    box->Entry()->SetText(k.typed);
    uiInputEvent e;
    e.time = 10;
    if (k.command) {
      box->NotifyMsg(WM_COMMAND, k.command, 0);
    } else {
      // Escape travels as a key-up through the manager's tick, while the other cases send their
      // command straight to the box.
      e.message = WM_KEYUP, e.wParam = UI_KEY_ESCAPE;
    }
    man.Tick(&e);
    // A second tick with a blank event, so that a closing under way is done before the messages
    // are read.
    e = {};
    man.Tick(&e);
    uint32_t result = 0;
    for (const auto& m : below->msgs)
      if (m.message == UIM_DLGCLOSED) {
        // The high word is the 513 given to Push, the low word the 1071 the dialog below was made
        // with.
        EXPECT_EQ(m.wParam, (513u << 16) | 1071u);
        result = m.lParam;
      }
    // Without a closing message the result stays 0, which is what the Escape case expects.
    EXPECT_EQ(result, k.result);
    EXPECT_STREQ(g_EntryText, k.entry);
    man.PopAll(true);
    man.Tick(&e);
  }
}

}  // namespace
