/*
 * Keeps untyped pointers in one malloc'ed array that grows by a fixed step when a push finds it
 * full. The stack owns the array but not the objects pointed to: popping, removing and destroying
 * the stack do not free them.
 */
#include "engine/containers/geStackPtr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/log/geMessageLogger.h"

geStackPtr::geStackPtr(int capacity, int growthStep)
    : m_capacity(std::max(capacity, 0)), m_growthStep(growthStep), m_elements(nullptr), m_count(0) {
  if (m_growthStep < 1) {
    // A stack that cannot grow would overrun its array on the first
    // push past capacity.
    geLogPrintf(g_MessageLogger, 0, 0, "geStackPtr::geStackPtr - ERROR - growth step %d, using 1",
                growthStep);
    m_growthStep = 1;
  }
  // Capacity 0 still allocates one slot, as malloc may return null for size 0; the first push then
  // grows the array.
  m_elements = static_cast<void**>(std::malloc(sizeof(void*) * std::max(m_capacity, 1)));
}

geStackPtr::~geStackPtr() { std::free(m_elements); }

// Null means an empty stack or a stored null pointer.
void* geStackPtr::Top() const { return m_count > 0 ? m_elements[m_count - 1] : nullptr; }

void geStackPtr::Push(void* value) {
  if (m_count >= m_capacity) {
    const int capacity = m_capacity + m_growthStep;
    // m_elements is replaced only on success, so a failed realloc loses the new pointer but none
    // of the old ones.
    void* grown = std::realloc(m_elements, sizeof(void*) * capacity);
    if (!grown) {
      geLogPrintf(g_MessageLogger, 0, 0, "geStackPtr::Push - ERROR - out of memory at %d elements", m_count);
      return;
    }
    m_elements = static_cast<void**>(grown);
    m_capacity = capacity;
  }
  m_elements[m_count++] = value;
}

void* geStackPtr::Pop() { return m_count > 0 ? m_elements[--m_count] : nullptr; }

bool geStackPtr::Remove(void* value) {
  // Searches from the bottom, so of equal pointers the one pushed earliest goes, and the order of
  // the rest is kept.
  for (int i = 0; i < m_count; ++i) {
    if (m_elements[i] == value) {
      std::memmove(m_elements + i, m_elements + i + 1, sizeof(void*) * (m_count - i - 1));
      --m_count;
      return true;
    }
  }
  return false;
}
