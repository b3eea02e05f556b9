/*
 * Base input device: it stores the mode, answers state queries with fixed values and serves axes,
 * buttons and pairs from tables that derived classes can fill.
 */
#include "engine/input/geInput.h"

// The mode is stored before the virtual Update runs, so an override already sees the new one.
int geInput::SetMode(int mode) {
  m_mode = mode;
  return Update();
}

int geInput::Update() { return 0; }

int geInput::Acquire() { return 0; }

int geInput::Unacquire() { return 0; }

bool geInput::IsKeyDown(int) { return false; }

bool geInput::WasKeyPressed(int) { return false; }

bool geInput::IsButtonDown(int) { return false; }

bool geInput::WasButtonPressed(int) { return false; }

int geInput::Query(int, int) { return 0; }

// Indices outside the tables leave the result untouched.
int geInput::GetAxis(int index, int32_t* result) {
  if (result && index >= 0 && index < 4) *result = m_axes[index];
  return 0;
}

int geInput::GetButton(int index, int32_t* result) {
  if (result && index >= 0 && index < 4) *result = m_buttons[index];
  return 0;
}

// The return value is 0 whether or not anything was written, so a caller should set *result
// beforehand.
int geInput::GetPair(int32_t* result, int index, int which) {
  if (result && index >= 0 && index < 5 && (which == 0 || which == 1)) *result = m_pairs[index][which];
  return 0;
}
