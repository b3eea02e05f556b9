#pragma once

#include <cstdint>

// The input-device interface handed to the dialogs. The base class answers
// every query with 0 or false: the game's mouse and keys arrive through the
// frame application's rings; devices derived from it fill the tables.
class geInput {
 public:
  geInput() = default;
  virtual ~geInput() = default;

  virtual int SetMode(int mode);
  virtual int Update();
  virtual int Acquire();
  virtual int Unacquire();
  virtual bool IsKeyDown(int key);
  virtual bool WasKeyPressed(int key);
  virtual bool IsButtonDown(int button);
  virtual bool WasButtonPressed(int button);
  virtual int Query(int a, int b);
  virtual int GetAxis(int index, int32_t* result);
  virtual int GetButton(int index, int32_t* result);
  virtual int GetPair(int32_t* result, int index, int which);

  int GetMode() const { return m_mode; }

 protected:
  int32_t m_mode = 0;
  int32_t m_buttons[4] = {};
  int32_t m_axes[4] = {};
  int32_t m_pairs[5][2] = {};
};
