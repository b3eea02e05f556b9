// The lesson catalogue: captions, videos, practice titles, stems and bodies.
#include <cstdio>

#include "video/lessons/VideoLesson.h"

namespace {
// The bodies take this text in by the compiler's joining of neighbouring string literals, so it
// has to stay a macro: a const char* could not be joined that way. It brings no line break of its
// own, so a body that wants it on a separate line ends the text before it with \n, and the Trick
// Shots body consists of nothing but that break and this line. It is undefined again after the
// table, which keeps so short a name from reaching later code.
#define ESC "Press ESC to go back to the videos"
// Two entries, Stun Run and Kill Shot, point at this one string, so an edit here changes the
// instructions of both practices. The pieces are joined with nothing between them, so each source
// line has to keep its own space or \n at the seam or two words run together on the screen. The
// only line breaks in the resulting text are the \n marks, not the ends of the source lines.
const char* const kStunRunBody =
    "Sometimes just letting the cue ball roll forward is great but often it does not roll the distance "
    "needed "
    "or is hard to control.\nA stun and run shot allows greater control in many situations.\nStun and run is "
    "dependent on both tip position and speed so retry the shot varying both to see what happens.\n" ESC;

// An entry's position is its identity. The list uses the same index for its button and status ids,
// for the bit it hands to the lesson and for the bit it tests in the saved preference. Draw Shot
// is index 4, so it has button 55, status 56 and bit 0x10. Moving or inserting an entry would
// therefore attach players' saved completion to other lessons. Too many entries fail to compile,
// but too few leave empty ones with a null caption. The codes are spelled out because they cannot
// be counted up: Draw Shot goes from 204c to 204e.
const LessonEntry kLessons[VideoLesson::kLessonCount] = {
    {"Introduction", {"101"}, nullptr, nullptr, nullptr},
    {"Aiming With Ghost Ball",
     {"201", "201b", "201c", "201d"},
     "Aiming With The Ghost Ball",
     "ghost",
     "The G key will toggle the ghost ball on and off.\nThe U key will undo the shot so you can "
     "retry.\n" ESC},
    {"Using Spin", {"202"}, nullptr, nullptr, nullptr},
    {"Stun Shot",
     {"203", "203b", "203c", "203d", "203e", "203f"},
     "Shooting A Stun Shot",
     "stun",
     "Shooting a stun shot requires the proper speed and cue tip position to get the cue ball to have no "
     "spin "
     "when it strikes the object ball.\nRetry this shot (U for undo) several times with different vertical "
     "tip "
     "positions and speeds to get an idea how to achieve stun.\n" ESC},
    {"Draw Shot",
     {"204", "204b", "204c", "204e"},
     "Shooting A Draw Shot",
     "draw",
     "Shooting a draw shot requires the cue tip to be below the center of the cue ball.\nNote that for "
     "non-straight shots, the speed, tip, position, and shot angle change when the cue ball starts drawing, "
     "and "
     "the curve it produces.\n" ESC},
    {"Follow Shot",
     {"205", "205b", "205c", "205d", "205e"},
     "Shooting A Follow Shot",
     "follow",
     "Shooting a follow shot requires the cue tip to be above the center of the cue ball.\nNote that for "
     "non-straight shots, the speed, tip, position, and shot angle change when the cue ball starts "
     "following, "
     "and the curve it produces.\n" ESC},
    {"Break Shot",
     {"206", "206b", "206c", "206d"},
     "Shooting A Break Shot",
     "break",
     "Hit the head ball solidly for the best ball action.\nTry different cue ball positions and see how that "
     "changes the break action and how many balls are made.\nIf you are having trouble getting full power, "
     "try "
     "pressing Amplify (default '.' key) to speed up the cue stick.\n" ESC},
    {"Playing Safe",
     {"207", "207b", "207c"},
     "Shooting A Safety Shot",
     "safe",
     "A safety play should leave your opponent either a snooker (balls blocking) or a very difficult "
     "shot.\nSafety play most often comes up when there is not a good offensive shot to be played.\nLearning "
     "to "
     "play safe will enable you to win more matches.\n" ESC},
    {"Kick Shot",
     {"301"},
     "Shooting A Kick Shot",
     "kick",
     "Kick shots come up a lot in pool, either from safety play from your opponent or just the rolls of the "
     "game.\nWhen kicking the first priority is hitting the ball so you don't foul. But as you get better at "
     "kick "
     "shots trying to make the ball or kicking for a safety, becomes a viable play.\n" ESC},
    {"English Intro",
     {"302", "302b", "302c", "302d", "302e", "302f", "302g"},
     "Introduction To English",
     "english",
     "English is primarily used in pool to change the angle of rebound when the cue ball hits a rail.\nRetry "
     "the "
     "shot with different tip positions and speed to see how the rebound angle is changed.\n" ESC},
    {"Snookers, kick angles",
     {"303", "303b", "303c", "303d", "303e", "303f"},
     "Angles and Multi-Rail Kicks",
     "angles",
     "Learning the angles of multiple rails shots comes in handy when kicking more than one rail.\nNote that "
     "rails can add or remove spin and you can see that in the angles in the paths you are trying.\nTry "
     "changing "
     "the English on the shot too see how it changes the path.\nEvery table plays a little different so "
     "slight "
     "adjustments may be needed, but the basic angles and path principles remain the same.\n" ESC},
    {"Bank Shots",
     {"304", "304b", "304c", "304d", "304e"},
     "Bank Shots",
     "bank",
     "Bank shots are when the object ball is played off one or more rails then into a pocket.\nRetry the "
     "shot at "
     "different speeds and note how the bank angle changes, shooting harder banks shorter.\n" ESC},
    {"English & Position",
     {"401", "402"},
     "Using English for Position Play",
     "englishu",
     "English changes the rebound angle off rails and this comes in handy when playing cue ball position off "
     "rails.\nEnglish makes shots harder because of the deflection and curve. It is best to use minimal to "
     "moderate English unless you very expert in its application.\n" ESC},
    {"Follow & Rails",
     {"403"},
     "Extreme Follow and Rails",
     "followrails",
     "A lot of follow when hitting the rail radically changes what the cue ball does.\nRetry the shot with "
     "different speeds and higher/lower cue tip positions to get an idea how the cue ball movement "
     "changes.\n" ESC},
    {"Stun Run", {"404"}, "Stun & Run", "stunrun", kStunRunBody},
    // The kill shot's practice shows the stun-and-run instructions.
    {"Kill Shot", {"405"}, "Kill Shot", "kill", kStunRunBody},
    {"Jump Shot",
     {"406"},
     "Jump Shot",
     "jump",
     "Jump shots can be a potent weapon but require the correct technique to pull off successfully.\nThe "
     "playing "
     "cue can not jump the cue ball much so unless the jump height required is small, it is best to use the "
     "jump "
     "cue (J key toggles).\nRetry the shot using different butt angles and speeds to see how it varies the "
     "jump "
     "height and carry distance. The cue tip position should be between center and where the contact point "
     "of "
     "the cue ball on the table is.\n" ESC},
    {"Swerve & Masse Shot",
     {"407", "408"},
     "Masse Shot",
     "masse",
     "Masse shots are difficult to control but many times are the best play if a jump or kick is too "
     "difficult.\nRetry the shot using different butt angles, cue tip position, and stroke speeds to see how "
     "the "
     "masse curve changes.\nTo see the shot better when aiming you can press W to walk back and stand up for "
     "a "
     "better view of the table.\n" ESC},
    {"Throw Effect",
     {"409"},
     "Object Ball Throw",
     "throw",
     "Object balls don't go on exactly the target line (line between ghost ball, contact point, and object "
     "ball)because of throw.\nShot speed and English will change how the object ball throws and the "
     "resulting "
     "line the ball takes and is enough to cause missed shots.\nRetry the shot with different speeds and "
     "English "
     "to see how it changest the object ball path.\nDirtier pool balls will be affected by throw more than "
     "clean "
     "balls.\n" ESC},
    {"Combo Shot",
     {"501", "501b"},
     "Combo Shot",
     "combo",
     "Combination shots are when two or more object balls are hit in sequence in a shot.\nCombination shots "
     "are "
     "difficult to visualize and setup, best to stick with shorter shots with the balls close together until "
     "you "
     "get the hang of them.\n" ESC},
    {"Carom Shot",
     {"502", "502b"},
     "Carom Shot",
     "carom",
     "Carom shots are when an object ball is hit off another object ball and into a pocket.\nCaroms are not "
     "too "
     "difficult if the balls are close together, especially if the ball caromed off is close to the "
     "pocket.\n" ESC},
    {"Billiard Shot",
     {"503", "503b", "503c"},
     "Billiard Shot",
     "billiard",
     "Billiard shots are when the cue ball is hit off another object ball and then strikes another object "
     "ball "
     "into a pocket.\nThe cue ball path can be manipulated a lot in a billiard shot by using spin and they "
     "can "
     "also be played off one or more rails.\nRetry the shot using different cue tip positions and speed to "
     "see "
     "how it changes the cue ball path.\n" ESC},
    {"Trick Shots", {"601", "602", "603", "604", "605", "606"}, "Trick Shots", "trick", "\n" ESC},
    {"Practice Drills",
     {"701", "702", "703", "704", "705", "706"},
     "Practice Drills",
     "practice",
     "To restart the practice drill press CTRL-Backspace\n" ESC},
};
#undef ESC
}  // namespace

// Hands out a pointer into the static table, so the caller must not delete it and may keep it for
// the rest of the run. The table holds vectors and is built during program start, before main, so
// the static initialisers of other source files must not call this: their order relative to the
// table is not fixed.
const LessonEntry* VideoLesson::Entry(int index) {
  // Both ends are tested before the table is indexed: 0 and 23 give an entry, -1 and 24 give null.
  // A caller whose index may come from outside the range has to test the result, while the list
  // dialog dereferences it directly because its loop runs only from 0 to 23.
  return index >= 0 && index < kLessonCount ? &kLessons[index] : nullptr;
}

// Gives a bare file name without a folder; the path is put in front of it elsewhere, as PlayMovie
// in the movie frame does with movie/lesson. Code "201b" becomes rh4_201b_Complete.mp4, which is
// 21 characters, so out needs at least 22 bytes for it with the closing zero. The code goes in
// unchanged and is not checked against the catalogue.
void VideoLesson::VideoFileName(const char* code, char* out, int size) {
  // A null code is replaced by an empty string because %s must not be given null; the name is then
  // rh4__Complete.mp4. A buffer that is too small gets a cut but terminated name, and the cut is
  // not reported. The size must not be negative, since the cast would turn it into a huge one and
  // lift the limit.
  std::snprintf(out, size_t(size), "rh4_%s_Complete.mp4", code ? code : "");
}
