#pragma once
// The trainer's texts, exactly as the boxes and the status display show them.
namespace trainer {

struct ExerciseText {
  const char* title;
  const char* file;                           // under "dezoriv/train"
  int ghostBall, trackingLines, cueBallOnly;  // 1 on, 0 off, -1 unchanged
  const char* body;
};
extern const ExerciseText kExercises[17];

enum Message {
  MSG_THICK,
  MSG_THIN,
  MSG_MISSED,
  MSG_EASY,
  MSG_HARD,
  MSG_FAR_RAIL,
  MSG_CENTRE,
  MSG_MISCUE,
  MSG_NOT_FORWARD,
  MSG_FORWARD_TOO_FAR,
  MSG_NOT_DRAWN,
  MSG_DREW_TOO_FAR,
  MSG_TOO_FAR_LEFT,
  MSG_NOT_LEFT,
  MSG_NOT_ZOOMED,
  MSG_NO_OVERHEAD,
  MSG_NO_WALK_BACK,
  MSG_NOT_ADJUSTED,
  MSG_NOT_BACK,
  MSG_TOO_MUCH_DRAW,
  MSG_COUNT
};
extern const char* const kMessages[MSG_COUNT];

struct PassedText {
  const char* text;
  const char* first;
  const char* second;  // null: none
};
// Exercises 0-16, then 12 and 13 when their aid was not used (17, 18).
extern const PassedText kPassed[19];

}  // namespace trainer
