#pragma once
// The layout and answer rules shared by every message box: a panel with a
// title, a divider, a body and three answers, each shown on a small or a
// large button by the width of its text.
#include <cstdint>

class geDisplay;
class uiDlg;
class uiText;
class uiPictureButton;

namespace fe {

enum MsgAnswer { ANSWER_NONE = 0, ANSWER_FIRST = 1, ANSWER_SECOND = 2, ANSWER_THIRD = 11 };

struct MsgBoxIds {
  int firstSmall, firstLarge, secondSmall, secondLarge, thirdSmall, thirdLarge;
};
constexpr MsgBoxIds kMsgBoxIds{32, 36, 31, 34, 38, 30};
constexpr MsgBoxIds kLargeMsgBoxIds{36, 33, 35, 34, 38, 37};

struct MsgBoxControls {
  uiText* title = nullptr;
  uiText* body = nullptr;
  // [answer][0 small, 1 large], answers first, second, third.
  uiPictureButton* buttons[3][2] = {};
  MsgBoxIds ids = kMsgBoxIds;

  // The answer a click on this control id gives, or ANSWER_NONE.
  int AnswerFor(int id) const;
};

// Builds the box window and its controls; false when one cannot be created.
// entryRow: the body is shorter, leaving room for the entry row.
bool BuildMsgBox(uiDlg* box, geDisplay* display, uiDlg* parent, int dialogId, bool large, bool entryRow,
                 MsgBoxControls* out);
// How the threshold is taken: the front end's boxes cut it to whole pixels,
// the chat box compares against the exact product.
enum class ThresholdRounding { kTruncated, kExact };
// Places the answers: each non-null text on the small button when it measures
// below threshold pixels, else on the large one; the others hidden.
void PlaceAnswers(MsgBoxControls& c, const char* first, const char* second, const char* third,
                  double thresholdFactor, ThresholdRounding rounding);
// The small first button's client width times the factor, truncated to whole
// pixels or exact as asked.
double AnswerThreshold(const MsgBoxControls& c, double factor, ThresholdRounding rounding);
// Copies text into a buffer of the given size, cut to fit.
void CopyCut(char* out, int size, const char* text);
// Replaces the two alignment bits of the body's style.
void SetBodyAlignment(uiText* body, int align);

}  // namespace fe
