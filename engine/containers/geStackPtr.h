#pragma once

// A growable stack of pointers; what they point to is not owned. When full,
// a push grows the capacity by the growth step (at least 1).
class geStackPtr {
 public:
  geStackPtr(int capacity, int growthStep);
  ~geStackPtr();

  geStackPtr(const geStackPtr&) = delete;
  geStackPtr& operator=(const geStackPtr&) = delete;

  bool IsEmpty() const { return m_count == 0; }
  // The last pointer pushed, left on the stack; null when empty.
  void* Top() const;
  void Push(void* value);
  // Removes and returns the top pointer; null when empty.
  void* Pop();
  int GetCount() const { return m_count; }
  int GetCapacity() const { return m_capacity; }
  // Removes the first element equal to value, moving the later ones down.
  bool Remove(void* value);
  // Empties the stack; the storage is kept.
  void Clear() { m_count = 0; }

 private:
  int m_capacity;
  int m_growthStep;
  void** m_elements;
  int m_count;
};
