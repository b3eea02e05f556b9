/*
 * Holds the values in one malloc'ed array with the top at index m_count - 1. Push enlarges the
 * array when count reaches capacity, while Pop, Remove and Clear lower only the count, so capacity
 * does not shrink.
 */
#include "engine/containers/geStack.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/log/geMessageLogger.h"

geStack::geStack(int capacity, int growthStep)
    : m_capacity(std::max(capacity, 0)), m_growthStep(growthStep), m_elements(nullptr), m_count(0) {
  if (m_growthStep < 1) {
    // A stack that cannot grow would overrun its array on the first
    // push past capacity.
    geLogPrintf(g_MessageLogger, 0, 0, "geStack::geStack - ERROR - growth step %d, using 1", growthStep);
    m_growthStep = 1;
  }
  // At least one element is requested, since malloc may return null for size 0.
  m_elements = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * std::max(m_capacity, 1)));
}

geStack::~geStack() { std::free(m_elements); }

// A stored 0 looks the same as an empty stack; IsEmpty tells them apart.
uint32_t geStack::Top() const { return m_count > 0 ? m_elements[m_count - 1] : 0; }

void geStack::Push(uint32_t value) {
  if (m_count >= m_capacity) {
    const int capacity = m_capacity + m_growthStep;
    // The result goes into a separate pointer because a failed realloc leaves the old array valid;
    // the stack then stays intact and the value is dropped. With capacity 4 and step 2, the fifth
    // push makes room for 6.
    void* grown = std::realloc(m_elements, sizeof(uint32_t) * capacity);
    if (!grown) {
      geLogPrintf(g_MessageLogger, 0, 0, "geStack::Push - ERROR - out of memory at %d elements", m_count);
      return;
    }
    m_elements = static_cast<uint32_t*>(grown);
    m_capacity = capacity;
  }
  m_elements[m_count++] = value;
}

uint32_t geStack::Pop() { return m_count > 0 ? m_elements[--m_count] : 0; }

bool geStack::Remove(uint32_t value) {
  for (int i = 0; i < m_count; ++i) {
    if (m_elements[i] == value) {
      // The ranges overlap, hence memmove. Removing index 1 of 4 moves 2 values down.
      std::memmove(m_elements + i, m_elements + i + 1, sizeof(uint32_t) * (m_count - i - 1));
      --m_count;
      return true;
    }
  }
  return false;
}
