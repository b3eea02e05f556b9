// geDisplay: recording, sorting, drawing and deleting display-list sets.
#include <algorithm>

#include "engine/display/geDisplay.h"
#include "engine/display/geDisplayList.h"

// Starts recording into the given set, or into a new one that is added to m_sets when null is
// passed. EndDisplayLists hands the set back for drawing.
int geDisplay::BeginDisplayLists(DisplayListSet* set, float depth) {
  if (!set) {
    set = new DisplayListSet;
    set->capacity = 8;
    set->lists = new geDisplayList*[8];
    DisplayListSet** grown = new DisplayListSet*[m_setCount + 1];
    std::copy(m_sets, m_sets + m_setCount, grown);
    grown[m_setCount++] = set;
    delete[] m_sets;
    m_sets = grown;
  }
  m_currentSet = set;
  set->current = nullptr;
  m_baseDepth = depth;
  m_recording = true;
  return 0;
}

geDisplayList* geDisplay::GetDisplayList(int primitiveType, uint32_t vertexFormat, int capacity,
                                         void* texture, float depth, int listValue) {
  DisplayListSet* set = m_currentSet;
  if (!set) return nullptr;
  // A depth of -1 means "same as the list in use", or the base depth if there is none. Other
  // values are offsets: base 0.5 and depth 0.25 give 0.75.
  float listDepth =
      depth == -1.0f ? (set->current ? set->current->m_depth : m_baseDepth) : m_baseDepth + depth;
  geDisplayList* found = nullptr;
  // Searches from the newest list back. m_capacity is the total size, not the room left, so an
  // append to the list found can still return -1.
  for (int i = set->count - 1; i >= 0; --i) {
    geDisplayList* l = set->lists[i];
    if (l->m_primitiveType == primitiveType && l->m_vertexFormat == vertexFormat && l->m_texture == texture &&
        l->m_sizeValue == listValue && l->m_capacity >= capacity) {
      found = l;
      break;
    }
  }
  if (!found) {
    found = CreateDisplayList(primitiveType, vertexFormat, capacity, texture, listValue);
    if (!found) return nullptr;
    if (set->count == set->capacity) {
      geDisplayList** grown = new geDisplayList*[set->capacity + 8];
      std::copy(set->lists, set->lists + set->count, grown);
      delete[] set->lists;
      set->lists = grown;
      set->capacity += 8;
    }
    set->lists[set->count++] = found;
  }
  set->current = found;
  // Also applies to a reused list, so what it already holds moves to the new depth.
  found->m_depth = listDepth;
  return found;
}

DisplayListSet* geDisplay::EndDisplayLists() {
  m_recording = false;
  return m_currentSet;
}

void geDisplay::DrawDisplayLists(DisplayListSet* set) {
  if (!set) return;
  for (int i = 0; i < set->count; ++i) set->lists[i]->Render();
}

// Keeps the list objects, so the next recording can reuse them.
void geDisplay::ResetDisplayLists(DisplayListSet* set) {
  if (!set) return;
  for (int i = 0; i < set->count; ++i) set->lists[i]->Reset(m_baseDepth);
  set->current = nullptr;
}

// The set owns its lists, so their pointers die with it.
void geDisplay::DeleteDisplayLists(DisplayListSet* set) {
  if (!set) return;
  for (int i = 0; i < set->count; ++i) delete set->lists[i];
  delete[] set->lists;
  for (int i = 0; i < m_setCount; ++i)
    if (m_sets[i] == set) {
      std::copy(m_sets + i + 1, m_sets + m_setCount, m_sets + i);
      --m_setCount;
      break;
    }
  // Without this, GetDisplayList would go on adding to a deleted set.
  if (m_currentSet == set) m_currentSet = nullptr;
  delete set;
}

// DrawDisplayLists follows array order, so the greatest depth is drawn first: 0.2, 0.9, 0.5 become
// 0.9, 0.5, 0.2. Lists of equal depth may change places.
void geDisplay::SortDisplayLists(DisplayListSet* set) {
  if (!set || set->count < 2) return;
  std::sort(set->lists, set->lists + set->count,
            [](const geDisplayList* a, const geDisplayList* b) { return a->m_depth > b->m_depth; });
}
