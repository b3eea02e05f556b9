/*
 * Builds a three-cell version of the ball-spotting dialog and applies its result to the balls.
 * CreateDlg pairs the On Table and Off Table cells by index, OnInitDialog reorders both lists for
 * the side at the table, and OnOK hands m_flags to the game procedure and then settles ball 0
 * itself.
 */
#include "dialogs/status/gwSpotPocketEB.h"

#include "match/game/Game.h"
#include "match/game/GameSpot.h"
#include "match/links/GameProcLink.h"

bool gwSpotPocketEB::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiWnd* parent) {
  if (!BuildFrame(display, input, lang, parent, kDialogId, {48608, 3370, 64288, 8490})) return false;
  const bool ok =
      Picture(display, 0, {5792, 15317, 25632, 27264}, "SpotPocket3Ball_Window.tga", 0x10000A40) &&
      Label(display, {6944, 15573, 13984, 17365}, "On Table") &&
      Picture(display, 0, {12704, 17621, 12960, 26666}, "VerticalDivider.tga", 0x10000A10) &&
      Picture(display, 0, {18464, 17621, 18720, 26666}, "VerticalDivider.tga", 0x10000A10) &&
      Picture(display, 0, {35296, 15317, 55136, 27264}, "SpotPocket3Ball_Window.tga", 0x10000A40) &&
      Label(display, {36192, 15573, 43232, 17365}, "Off Table") &&
      Picture(display, 0, {42336, 17621, 42592, 26666}, "VerticalDivider.tga", 0x10000A10) &&
      Picture(display, 0, {48096, 17621, 48352, 26666}, "VerticalDivider.tga", 0x10000A10) &&
      Cell(display, 2, 7328, 18986, "SpotPocketWhite.tga") &&
      Cell(display, 3, 13216, 18986, "BallEnglishSolids.tga") &&
      Cell(display, 4, 18976, 18986, "BallEnglishStripes.tga") &&
      Cell(display, 18, 36896, 18986, "GlassBall.tga") && Cell(display, 19, 42720, 18986, "GlassBall.tga") &&
      Cell(display, 20, 48544, 18986, "GlassBall.tga") && Buttons(display);
  if (!ok) return false;
  m_on = {2, 3, 4};
  m_off = {18, 19, 20};
  LinkFocus({2, 3, 4, 18, 19, 20});
  return true;
}

void gwSpotPocketEB::OnInitDialog() {
  // The white cell follows the shooter, in step with the swapped drawing of the
  // two cue balls (the swap owner is kept in the called-pocket byte).
  bool swapped = false;
  if (g_Game) {
    // In team play two shooter numbers share a side: 2 and 3 both give side 1.
    const int side = g_Game->h_TeamPlay ? g_Game->h_Shooter >> 1 : g_Game->h_Shooter;
    swapped = side == g_Game->h_CalledPocket;
  }
  // Both lists trade their first two entries together, so the pairs survive: when swapped, index 0
  // holds cell 3 with its partner 19.
  m_on = swapped ? std::vector<int32_t>{3, 2, 4} : std::vector<int32_t>{2, 3, 4};
  m_off = swapped ? std::vector<int32_t>{19, 18, 20} : std::vector<int32_t>{18, 19, 20};
  // Runs last so that the base class starts from the reordered lists.
  SpotPocketDlg::OnInitDialog();
}

void gwSpotPocketEB::OnOK() {
  links::GameProc().SpotBalls(m_flags);
  if (g_Game) {
    // Read after SpotBalls, so the steps below act only if ball 0 still disagrees with its flag. A
    // ball already on the table is not spotted again and keeps its place.
    const bool onTable = g_BallStates[0].d_status != BALL_OFF_TABLE;
    if (m_flags[0] == 1 && !onTable) {
      if (g_GameSpot) g_GameSpot->SpotBall(0);
    } else if (m_flags[0] == 0 && onTable)
      g_BallStates[0].d_status = BALL_OFF_TABLE;
  }
  uiDlg::EndDialog(1);
}
