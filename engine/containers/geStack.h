#pragma once

#include <cstdint>

// A growable stack of 32-bit values. When full, a push grows the capacity by
// the growth step (at least 1).
class geStack {
 public:
  geStack(int capacity, int growthStep);
  ~geStack();

  geStack(const geStack&) = delete;
  geStack& operator=(const geStack&) = delete;

  bool IsEmpty() const { return m_count == 0; }
  // The last value pushed, left on the stack; 0 when empty.
  uint32_t Top() const;
  void Push(uint32_t value);
  // Removes and returns the top value; 0 when empty.
  uint32_t Pop();
  int GetCount() const { return m_count; }
  int GetCapacity() const { return m_capacity; }
  // Removes the first value equal to value, moving the later ones down.
  bool Remove(uint32_t value);
  // Empties the stack; the storage is kept.
  void Clear() { m_count = 0; }

 private:
  int m_capacity;
  int m_growthStep;
  uint32_t* m_elements;
  int m_count;
};
