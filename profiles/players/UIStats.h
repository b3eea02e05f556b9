#pragma once
// The statistics hooks the rules call after every shot and game, the ratings
// and the win expectancy and handicap of two ratings.
#include "profiles/players/UIPlayerInfo.h"

// Point games (all other codes are ball games here).
bool UI_IsPointGame(int gameCode);
// The statistics gate: whether a hook counts now.
bool UI_StatsGate();

void UI_Stats_Shot(int p, int c);
void UI_Stats_EndTurn(int p, int c, bool keepRun, bool skip);
void UI_Stats_UndoTurn(int p, int c);
void UI_Stats_BallsMade(int p, int c, int n);
void UI_Stats_NotAttempt(int p, int c);
void UI_Stats_Foul(int p, int c);
void UI_Stats_Points(int p, int c, int n);
void UI_Stats_MoneyBallShot(int p, int c);
void UI_Stats_MoneyBallMade(int p, int c);
void UI_Stats_BreakMoneyBall(int p, int c);
void UI_Stats_ComboShot(int p, int c);
void UI_Stats_CaromShot(int p, int c);
void UI_Stats_BilliardShot(int p, int c);
void UI_Stats_BankShot(int p, int c);
void UI_Stats_KickShot(int p, int c);
void UI_Stats_CaromPoints(int p, int c, int n);
void UI_Stats_CribbagesMade(int p, int c, int n);
void UI_Stats_CribbageChances(int p, int c, int n);
void UI_Stats_Strike(int p, int c);
void UI_Stats_Spare(int p, int c);
void UI_Stats_BowlingGame(int p, int c);
void UI_Stats_SecondBallChance(int p, int c);
void UI_Stats_SecondBallPoints(int p, int c, int n);

void UI_Stats_GameOver(UIPlayerInfo* a, UIPlayerInfo* b, int c, int winner);
void UI_Stats_Save();
void UI_Stats_Restore();
void UI_Stats_SettleTurn(int c);
// The two new ratings of a finished game (the rating step of UI_Stats_GameOver).
void UI_Stats_Rate(UIPlayerInfo* a, UIPlayerInfo* b, int c, int winner, bool moneyCareer);

double UI_WinExpectancy(int a, int b);
int UI_CalcHandicap(int a, int b, int ignored, int n, int cap);

// Turn accumulators.
extern int g_StatsTurnBalls;
extern int g_StatsTurnPoints;
