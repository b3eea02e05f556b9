// The exercises' titles, files, aids and instructions, the diagnoses and the
// passed boxes' texts.
#include "training/TrainerText.h"

namespace trainer {

// Holds the wording and setup of the exercises as constant data: the row number is the exercise
// number, and rows 0-16 of kPassed follow the same order, so moving a row here means moving its
// passed text too. Position files are shared: train-aim1.rhp serves exercises 1, 3, 4 and 9,
// train-aim2.rhp 2 and 15, train-over1.rhp 10 and 13, so editing one changes each of them. The
// three numbers are ghost ball, tracking lines and cue ball only; exercise 2's 1, 1, -1 turns the
// first two on and leaves the third as it was, which is 1 when exercise 1 came before.
const ExerciseText kExercises[17] = {
    {"Basic Aiming and Controls - Easy shot", "train-aim0.rhp", 0, 0, 1,
     "The goal is to pocket the 1 ball into the corner pocket. Move the mouse left and right to aim. Move "
     "the mouse back and forth to pivot your view up and down. Pivoting your view up and down can help you "
     "see the shot angle better.  When you are ready to shoot hold the S key down and move the mouse back "
     "and forth to stroke the cue. The faster you move the mouse forward the harder the shot is struck. You "
     "can access the game menu by pressing ESC."},
    {"Basic Aiming and Control - Aiming Aids", "train-aim1.rhp", 1, 1, 1,
     "Here is a shot with more angle. Seeing the angle properly in 3D takes some practice just like in real "
     "life. There are a couple training aids turned on to assist in your learning. Ghost ball is a "
     "translucent ball that shows where the cue ball needs to be when it strikes the object ball. Tracking "
     "lines show ball paths but this aid only shows the aim path to the first object ball hit. Put the aim "
     "path in the center of the ghost ball to make the shot."},
    {"Basic Aiming and Control - Long Cut Shot", "train-aim2.rhp", 1, 1, -1,
     "The goal is to pocket the 1 ball into the corner pocket. This shot is longer and that makes the angle "
     "look different. Try looking at the line from the cue ball to the 1 ball and the line from the 1 ball "
     "to the pocket. The natural tendency is to hit long shots too thin. Remember, put the white aim path "
     "into the center of the ghost ball."},
    {"Basic Aiming and Control - One Aiming Aid", "train-aim1.rhp", 1, 0, -1,
     "Let's go back and try a shot you made before using the ghost ball and the aim path aid, but this time "
     "shoot it with only the ghost ball. To see the direction of the shot without the aim path aid look at "
     "the direction the cue stick is pointing. Visualizing a line from the cue stick shows where the shot "
     "line is."},
    {"Basic Aiming and Control - No Aiming Aids", "train-aim1.rhp", 0, 0, -1,
     "Now try shooting without any aiming aids. Imagine in your mind where the cue ball would have to go, "
     "like the ghost ball was really there. The ghost ball always is set on a line from the pocket through "
     "the object ball. See your cue stick line connecting to the imaginary ghost ball.  If you're still "
     "having some issues aiming, don't worry, just play a Career at the Easy level and the aiming aids will "
     "be present, or turn them on in the Quick Play menu for any Quick Play game."},
    {"Cue Ball Speed - Stroke Control", "train-stroke1.rhp", 0, 0, -1,
     "The goal is to strike the cue ball so it rebounds off the end rail and comes back to rest within two "
     "diamonds from the near end rail. Aim at the center of the opposite end rail.  When you are ready to "
     "shoot, stroke the cue by holding the S key down and moving the mouse back and forth. The faster you "
     "move the mouse forward the harder the shot is struck. A smooth stroke usually works better than "
     "jerking the mouse abruptly."},
    {"Cue Ball Spin - Forward Spin", "train-spin1.rhp", 1, 1, -1,
     "The goal is to pocket the 1 ball into the corner pocket and make the cue ball go forward to within a "
     "diamond of the end rail.  Move the cue tip towards the top of the cue ball by pressing the E key and "
     "moving the mouse forward. When the E key is held, moving the mouse can place the cue tip anywhere on "
     "the cue ball.  For this shot the tip should be in the center horizontally and near the top vertically. "
     " If the cue tip is too high it will miscue."},
    {"Cue Ball Spin - Draw Spin", "train-spin2.rhp", 1, 1, -1,
     "The goal is to pocket the 1 ball into the corner pocket and make the cue ball draw backwards to within "
     "a diamond of the end rail.  Move the cue tip towards the bottom of the cue ball by pressing the E key "
     "and moving the mouse back. For this shot the tip should be in the center horizontally and near the "
     "bottom vertically.  If the cue tip is too low it will miscue. Draw is more sensitive than follow so "
     "this shot is a little harder."},
    {"Cue Ball Spin - English", "train-spin3.rhp", 1, 1, -1,
     "English means hitting the cue ball with side spin. The goal is to pocket the 1 ball into the corner "
     "pocket and make the cue ball go left to within a diamond of the end rail.  Move the cue tip towards "
     "the left part of the cue ball by pressing the E key and moving the mouse to the left.  English is only "
     "good for moving the cue ball off rails as it does not affect cue ball direction much until a rail is "
     "struck.  English can be tricky to use as it makes the object ball harder to pocket."},
    {"More On Controls - Zoom", "train-aim1.rhp", 0, 0, -1,
     "The distance from the cue ball can be adjusted by holding the left mouse button and moving the mouse "
     "back and forth.  The distance set is remembered and returned to every time you aim.  Usually the best "
     "distance is around what you see in real life when shooting pool.  If you want to see more of the table "
     "so the next shot can be identified, there are better ways than using zoom which are covered later in "
     "this training.  Try zooming in/out and then shoot the shot."},
    {"More On Controls - Overhead View", "train-over1.rhp", 0, 0, -1,
     "The whole table can be seen by holding down the X key for a momentary overhead view.  When the X key "
     "is released the view goes back to your aim.  The X key works well for seeing other balls on the table. "
     " In this example the 2 ball is the next shot.  Press and hold X to see where it is."},
    {"More On Controls - Walk Back", "train-walk1.rhp", 0, 0, -1,
     "For some shots it is easier to line up by walking back to see more of the table.  Pressing W walks "
     "your view back a couple paces and stays there until the W key is released.  Walking back is useful for "
     "shots where the pocket is not visible, like a bank shot or a cut down the long rail.  In this shot we "
     "want to bank the 1 ball into the side pocket but can't see the pocket from our aim position.  Press W "
     "to see the side pocket which helps visualize the shot."},
    {"More On Controls - Replay", "train-ghost1.rhp", 1, 0, 1,
     "One cool feature of Rackhall is shot replay.  Any shot can be replayed by pressing the R key including "
     "games with another player or computer opponent.  The default replay speed is 1/2.  Adjust the replay "
     "speed faster by pressing the + key and slower by pressing the - key.  Shoot the 1 ball then replay it "
     "by using the R key."},
    {"Learning Aids - Undo", "train-over1.rhp", 0, 0, -1,
     "Rackhall has some nice features to help your practice and improve your game.  The first feature we are "
     "going to try is Undo.  Undo is the U key.  Undo puts everything back the way it was before you shot.  "
     "The shot can be tried again and again until you're happy with the result.  Try shooting the 1 ball and "
     "moving the cue ball for position on the 2 ball, then use Undo and shoot the shot again.  Undo is only "
     "available when playing Quick Play by yourself or Trick/Setup Shot."},
    {"Learning Aids - Ghost Ball", "train-longshot.rhp", 1, 0, -1,
     "One popular visualization technique in real life is imagining a 'ghost ball' where the cue ball must "
     "be to pocket an object ball. Now you don't have to imagine, Rackhall will show you the ghost ball!. "
     "The Ghost Ball can help you learn what the shot looks like at any angle. Shoot the 1-Ball into the top "
     "left pocket using the Ghost Ball. The Ghost Ball is a play option under 'Training Aids' in Quick Play "
     "and is always available in Trick/Setup Shot mode by pressing the G key."},
    {"Learning Aids - Ball Tracking", "train-aim2.rhp", 0, 1, 0,
     "Ball Tracking which shows where all the balls will go! Tracking lines are dynamic, so while changing "
     "aim, English, etc., it shows how the ball paths change.  Aim to pocket the one ball, the yellow "
     "tracking line should go into the pocket.  Shoot, with exactly the cue force shown, by pressing the "
     "space bar. If you stroke the cue yourself, the result may be different. Tracking is a play option "
     "under 'Training Aids' in Quick Play and is always available in Trick/Setup Shot mode by pressing the T "
     "key."},
    {"Learning Aids - Tracking Shot Force", "train-trackforce1.rhp", 0, 1, -1,
     "The shot force for Tracking can be adjusted by using F key and moving the mouse back and forth.  Move "
     "the mouse forward to increase the shot force and backwards to decrease the shot force.  Put some draw "
     "on the cue ball using the E key to move the cue tip lower on the cue ball. Then change the tracking "
     "force to draw the cue ball back for a shot on the 2 ball. The cue ball will stop where the white line "
     "ends, it must be within a diamond of the end rail.  Press the space bar to shoot."},
};

// Indexed by Message, so the strings must stay in the enum's order: MSG_FAR_RAIL is 5 and picks
// the sixth string. Adjacent literals join into one string and only a comma ends an entry.
// Dropping a comma between two entries would still compile, but it would merge them, shift the
// later diagnoses down by one and leave the last pointer null, because MSG_COUNT fixes the size at
// 20. The space before a closing quote keeps words apart where a text runs on to the next line.
// The literals live as long as the program, so a diagnosis can be kept as a bare pointer without
// copying or freeing it.
const char* const kMessages[MSG_COUNT] = {
    "You missed the shot. The aim is too thick. Rotate the aim to take less of the 1 ball.\n\nIf you are "
    "having trouble rotating the aim in small enough increments, try lowering the Rotate Mouse Sensitivity.  "
    "Press ESC to bring up the in game menu and select Settings/Mouse, then decrease the Rotate number.",
    "You missed the shot. The aim is too thin. Rotate the aim take more of the 1 ball.\n\nIf you are having "
    "trouble rotating the aim in small enough increments, try lowering the Rotate Mouse Sensitivity.  Press "
    "ESC to bring up the in game menu and select Settings/Mouse, then decrease the Rotate number.",
    "You missed the shot. Try again.",
    "The cue ball was struck too easy. Try again and hit it harder.\n\nIf you are having trouble hitting it "
    "hard enough, try raising the Shooting Mouse Sensitivity.  Press ESC to bring up the in game menu and "
    "select Settings/Mouse, then increase the Shooting number.",
    "The cue ball was struck too hard. Try again and hit it easier.\n\nIf you are having trouble hitting it "
    "easy, try lowering the Shooting Mouse Sensitivity.  Press ESC to bring up the in game menu and select "
    "Settings/Mouse, then decrease the Shooting number.",
    "The cue ball must hit the far end rail first and come straight back. Aim at the center of the opposite "
    "end rail.",
    "The cue ball must come back near the center of the rail. Try again and aim straighter.",
    "Miscue! The cue tip position was too extreme.  If the tip is too far from the cue ball center, it slips "
    "off the cue ball resulting in a miscue.  Try again.",
    "The cue ball did not go forward enough.  To adjust, hit the shot harder and/or place the cue tip "
    "higher.  Try the shot again.",
    "The cue ball went forward too far.  To adjust, hit the shot easier and/or place the cue tip lower.  Try "
    "the shot again.",
    "The cue ball did not draw back enough.  To adjust, hit the shot harder and/or place the cue tip lower.  "
    "Try the shot again.",
    "The cue ball drew back too far.  To adjust, hit the shot easier and/or place the cue tip higher.  "
    "Extremely low tip positions can be tricky to control and it is generally easier to control the cue ball "
    "with a harder hit to increase draw rather than using very low tip positions.  Try the shot again.",
    "The cue ball went too far left.  To adjust, hit the shot easier and/or place the cue close to the cue "
    "ball center.  Extremely English tip positions can be tricky to control and it is generally easier to "
    "control and make pocketing the ball much harder.  Try the shot again.",
    "The cue ball did not go left enough.  To adjust, hit the shot harder and/or place the cue tip further "
    "left.  Try the shot again.",
    "You did not use zoom to change the distance from the cue ball.  Try again holding the left mouse button "
    "and moving the mouse back and forth.",
    "You did not use momentary overhead to see the table.  Try again holding the X key to see the whole "
    "table.",
    "You did not walk back.  Try again holding the W key to see the side pocket.",
    "You did not adjust the Tracking Force.  Try again and turn adjust the Tracking Force with the F key and "
    "the mouse.",
    "The cue ball did not get back within a diamond from the end rail.  Apply more tracking force and/or a "
    "lower cue tip position. The cue ball tracking line should end within a diamond of the end rail.  Try "
    "again.",
    "The cue ball had too much draw.  Use less tracking force and/or a higher cue tip position.  The cue "
    "ball tracking line should end within a diamond of the end rail.  Try again.",
};

// Exercise 0-16, then 12 and 13 when their aid was not used.
const PassedText kPassed[19] = {
    {"You made the shot! Let's try something a little harder but with an aiming aid.", "Next Exercise",
     "Try Again"},
    {"Now your getting it! On to a harder shot...", "Next Exercise", "Try Again"},
    {"Good Shot! Now for a shot with only one training aid...", "Next Exercise", "Try Again"},
    {"Great! Now you know how to visualize the shot line without an aim path aid.", "Next Exercise",
     "Try Again"},
    {"Fantastic! You have learned how to aim and have completed the Basic Aiming and Controls Training.",
     "OK", "Try Again"},
    {"Congratulations, you have completed the Cue Ball Speed training!", "OK", "Try Again"},
    {"Good job! You made the shot and got the cue ball within a diamond of the end rail. Now on to draw "
     "shots.",
     "Next Exercise", "Try Again"},
    {"Nice draw shot! You made the shot and got the cue ball within a diamond of the end rail. Now on to "
     "English shots.",
     "Next Exercise", "Try Again"},
    {"Nice Shot! You made the shot and got the cue ball within a diamond of the end rail. You have completed "
     "the Cue Ball Spin training.",
     "OK", "Try Again"},
    {"Did you like the zoom level?  If not you can try again or go on to the next control.", "Next Exercise",
     "Try Again"},
    {"You can try again or go on to the next control.", "Next Exercise", "Try Again"},
    {"You can try again or or go on to the next control.", "Next Exercise", "Try Again"},
    {"Now you know how to replay shots and control the replay speed. You have completed the More On Controls "
     "training.",
     "Next Exercise", "Try Again"},
    {"You can try Undo again or go on to find out about more practice and training aids.", "OK", "Try Again"},
    {"You can try Ghost Ball again or go on to learn about Tracking", "Next Exercise", "Try Again"},
    {"You can try Ball Tracking again or go on to more tracking features.", "Next Exercise", "Try Again"},
    {"Now you know all about tracking and have completed the Learning Aids training.", "Next Exercise",
     "Try Again"},
    {"You did not replay the shot.  Shoot the shot again, then press the R key to Replay the shot.", "OK",
     nullptr},
    {"You did not use Undo.  Shoot the shot again, then press the U key to Undo the shot.", "OK", nullptr},
};

}  // namespace trainer
