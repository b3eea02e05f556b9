/*
 * Keeps its own chain of two-way nodes and leaves the base class's private head and cursor unused;
 * only the count and the reference flag are shared with the base. Insertions keep head, tail and
 * both link directions in step, and deletions go through Unlink, which also repairs the cursor.
 * The cursor is a pair: the node to be returned next and the node returned last.
 */
#include "engine/containers/geLinkDouble.h"

#include <cstdlib>

#include "engine/log/geMessageLogger.h"

namespace {

geLinkDoubleNode* NewNode(void* data, geLinkDoubleNode* next, geLinkDoubleNode* prev) {
  geLinkDoubleNode* node = new geLinkDoubleNode;
  node->data = data;
  node->next = next;
  node->prev = prev;
  return node;
}

}  // namespace

geLinkDouble::geLinkDouble(bool referenceList)
    : geLinkSingle(referenceList),
      m_dHead(nullptr),
      m_dTail(nullptr),
      m_dCursor(nullptr),
      m_dCurrent(nullptr),
      m_dBackwards(false) {}

// Frees this class's nodes itself, as the base destructor walks only its own head, which stays
// null here.
geLinkDouble::~geLinkDouble() {
  while (m_dHead) Unlink(m_dHead, true);
}

// Walks from the head; a negative index or one past the end gives null.
geLinkDoubleNode* geLinkDouble::NodeAt(int index) const {
  if (index < 0) return nullptr;
  geLinkDoubleNode* node = m_dHead;
  for (int i = 0; node && i < index; ++i) node = node->Following();
  return node;
}

// Takes out a node that must belong to this list. A missing neighbour means the node was the head
// or tail, so that end moves instead.
void geLinkDouble::Unlink(geLinkDoubleNode* node, bool freeData) {
  geLinkDoubleNode* following = node->Following();
  if (node->prev)
    node->prev->next = following;
  else
    m_dHead = following;
  if (following)
    following->prev = node->prev;
  else
    m_dTail = node->prev;
  // The cursor steps on in its direction of travel: with A, B, C and the cursor on B, deleting B
  // leaves it on A after a Prev, otherwise on C.
  if (m_dCursor == node) m_dCursor = m_dBackwards ? node->prev : following;
  // Cleared so that a second DeleteCurrent finds nothing instead of using a freed node.
  if (m_dCurrent == node) m_dCurrent = nullptr;
  --m_count;
  if (freeData && !m_referenceList) std::free(node->data);
  delete node;
}

void geLinkDouble::Add(void* data) {
  geLinkDoubleNode* node = NewNode(data, nullptr, m_dTail);
  if (m_dTail)
    m_dTail->next = node;
  else
    m_dHead = node;
  m_dTail = node;
  ++m_count;
}

geLinkDoubleNode* geLinkDouble::AddHead(void* data) {
  geLinkDoubleNode* node = NewNode(data, m_dHead, nullptr);
  if (m_dHead)
    m_dHead->prev = node;
  else
    m_dTail = node;
  m_dHead = node;
  ++m_count;
  return node;
}

void geLinkDouble::AddAfter(int index, void* data) {
  geLinkDoubleNode* at = NodeAt(index);
  if (!at) {
    geLogPrintf(g_MessageLogger, 0, 0, "geLinkDouble::AddAfter - There are less than %d elements", index);
    return;
  }
  // The new node takes over the old follower, so at->next may only be overwritten after the
  // follower's back link is set.
  geLinkDoubleNode* node = NewNode(data, at->Following(), at);
  if (at->next)
    at->Following()->prev = node;
  else
    m_dTail = node;
  at->next = node;
  ++m_count;
}

bool geLinkDouble::DeleteIf(Predicate predicate) {
  if (!predicate) return false;
  for (geLinkDoubleNode* node = m_dHead; node; node = node->Following()) {
    if (predicate(node->data)) {
      Unlink(node, true);
      // Returning at once matters, as the node is freed and the loop could not step on from it.
      return true;
    }
  }
  return false;
}

bool geLinkDouble::DeleteAt(int index) {
  geLinkDoubleNode* node = NodeAt(index);
  if (!node) return false;
  Unlink(node, true);
  return true;
}

bool geLinkDouble::DeleteNode(geLinkSingleNode* target) {
  for (geLinkDoubleNode* node = m_dHead; node; node = node->Following()) {
    if (node == target) {
      Unlink(node, true);
      return true;
    }
  }
  geLogPrintf(g_MessageLogger, 0, 0,
              "geLinkDouble::GESAFE_DELETE - Delete with node pointer, Element not Found");
  return false;
}

bool geLinkDouble::DeleteData(void* data) {
  for (geLinkDoubleNode* node = m_dHead; node; node = node->Following()) {
    if (node->data == data) {
      Unlink(node, true);
      return true;
    }
  }
  geLogPrintf(g_MessageLogger, 0, 0,
              "geLinkDouble::GESAFE_DELETE - Delete with data pointer, Element not Found");
  return false;
}

// The qualified call stays with this class's DeleteNode even if a derived class overrides it. A
// null current node matches nothing, so the call logs and returns false.
bool geLinkDouble::DeleteCurrent() { return geLinkDouble::DeleteNode(m_dCurrent); }

// On an owning list the old head's data is freed; the pointer returned still belongs to the list.
void* geLinkDouble::RemoveHeadNext() {
  if (!m_dHead) return nullptr;
  Unlink(m_dHead, true);
  return m_dHead ? m_dHead->data : nullptr;
}

// The data pointer is saved before the node goes, and passing false keeps the data alive for the
// caller.
void* geLinkDouble::RemoveHead() {
  if (!m_dHead) return nullptr;
  void* data = m_dHead->data;
  Unlink(m_dHead, false);
  return data;
}

void* geLinkDouble::GetAt(int index) {
  geLinkDoubleNode* node = NodeAt(index);
  return node ? node->data : nullptr;
}

// Returns the cursor's node before moving. Once the cursor has run off either end, Next and Prev
// both return null until a Rewind.
void* geLinkDouble::Next() {
  if (!m_dCursor) return nullptr;
  m_dCurrent = m_dCursor;
  m_dCursor = m_dCursor->Following();
  m_dBackwards = false;
  return m_dCurrent->data;
}

// Also returns first and moves afterwards, so turning round does not repeat the last element: in
// A, B, C, Rewind(0) and Next give A, then Prev gives B and the following Prev gives A.
void* geLinkDouble::Prev() {
  if (!m_dCursor) return nullptr;
  m_dCurrent = m_dCursor;
  m_dCursor = m_dCursor->prev;
  m_dBackwards = true;
  return m_dCurrent->data;
}

geLinkDoubleNode* geLinkDouble::Rewind(int index) {
  m_dCursor = NodeAt(index);
  m_dCurrent = m_dCursor;
  m_dBackwards = false;
  return m_dCursor;
}

void geLinkDouble::DeleteAll() {
  while (m_dHead) Unlink(m_dHead, true);
}
