/*
 * Stores the list as a chain from the head with no tail pointer, so appending and index access
 * walk the nodes. Deletions find the node together with its predecessor and pass both to Unlink,
 * the one place that relinks, adjusts the cursor, lowers the count and frees. The cursor remembers
 * both the next node and the one last returned, which lets the current element be deleted during a
 * walk.
 */
#include "engine/containers/geLinkSingle.h"

#include <cstdlib>

#include "engine/log/geMessageLogger.h"

geLinkSingle::geLinkSingle(bool referenceList)
    : m_referenceList(referenceList),
      m_count(0),
      m_head(nullptr),
      m_cursorNext(nullptr),
      m_cursorCurrent(nullptr) {}

geLinkSingle::~geLinkSingle() {
  // Not through the virtual DeleteAll: a derived list is already gone here.
  while (m_head) Unlink(nullptr, m_head, true);
}

// Counts links from the head; a negative index, an empty list or an index past the end gives null.
geLinkSingleNode* geLinkSingle::NodeAt(int index) const {
  if (index < 0) return nullptr;
  geLinkSingleNode* node = m_head;
  for (int i = 0; node && i < index; ++i) node = node->next;
  return node;
}

void geLinkSingle::Unlink(geLinkSingleNode* prev, geLinkSingleNode* node, bool freeData) {
  if (prev)
    prev->next = node->next;
  else
    m_head = node->next;
  // The cursor is moved before the node is deleted, while its next link can still be read. After
  // Next returned A from A, B, C it already waits on B, so deleting A leaves it alone, while
  // deleting B moves it to C.
  if (m_cursorNext == node) m_cursorNext = node->next;
  // Prevents DeleteCurrent from comparing against a freed node.
  if (m_cursorCurrent == node) m_cursorCurrent = nullptr;
  --m_count;
  // A reference list leaves the data untouched here, whatever freeData says.
  if (freeData && !m_referenceList) std::free(node->data);
  delete node;
}

void geLinkSingle::Add(void* data) {
  geLinkSingleNode* node = new geLinkSingleNode{data, nullptr};
  // An empty list has no last node to link from, so the head is set directly.
  if (!m_head) {
    m_head = node;
  } else {
    geLinkSingleNode* tail = m_head;
    while (tail->next) tail = tail->next;
    tail->next = node;
  }
  ++m_count;
}

geLinkSingleNode* geLinkSingle::AddHead(void* data) {
  m_head = new geLinkSingleNode{data, m_head};
  ++m_count;
  return m_head;
}

void geLinkSingle::addafter(int index, void* data) {
  geLinkSingleNode* at = NodeAt(index);
  if (!at) {
    geLogPrintf(g_MessageLogger, 0, 0, "geLinkSingle::addafter - There are less than %d elements", index);
    return;
  }
  // The new node picks up the old follower before at->next is replaced, so the rest of the chain
  // is kept.
  at->next = new geLinkSingleNode{data, at->next};
  ++m_count;
}

bool geLinkSingle::DeleteIf(Predicate predicate) {
  if (!predicate) return false;
  geLinkSingleNode* prev = nullptr;
  // prev trails one node behind because nodes have no back link; it is null while node is the
  // head, which is how Unlink recognises that case.
  for (geLinkSingleNode* node = m_head; node; prev = node, node = node->next) {
    if (predicate(node->data)) {
      Unlink(prev, node, true);
      return true;
    }
  }
  return false;
}

bool geLinkSingle::DeleteAt(int index) {
  // Without this check a negative index would skip the loop and delete the head.
  if (index < 0) return false;
  geLinkSingleNode* prev = nullptr;
  geLinkSingleNode* node = m_head;
  for (int i = 0; node && i < index; ++i) {
    prev = node;
    node = node->next;
  }
  if (!node) return false;
  Unlink(prev, node, true);
  return true;
}

bool geLinkSingle::DeleteNode(geLinkSingleNode* target) {
  geLinkSingleNode* prev = nullptr;
  for (geLinkSingleNode* node = m_head; node; prev = node, node = node->next) {
    // Compares addresses only, so target is never dereferenced and may be null or a node of
    // another list.
    if (node == target) {
      Unlink(prev, node, true);
      return true;
    }
  }
  geLogPrintf(g_MessageLogger, 0, 0,
              "geLinkSingle::GESAFE_DELETE - Delete with node pointer, Element not Found");
  return false;
}

bool geLinkSingle::DeleteData(void* data) {
  geLinkSingleNode* prev = nullptr;
  for (geLinkSingleNode* node = m_head; node; prev = node, node = node->next) {
    // Matches the pointer itself, not what it points to. If the same pointer was added twice, only
    // the node nearer the head goes.
    if (node->data == data) {
      Unlink(prev, node, true);
      return true;
    }
  }
  geLogPrintf(g_MessageLogger, 0, 0,
              "geLinkSingle::GESAFE_DELETE - Delete with data pointer, Element not Found");
  return false;
}

bool geLinkSingle::DeleteCurrent() {
  // With no current node (none returned yet, or already deleted) the node
  // delete fails and logs like any other unknown node.
  return geLinkSingle::DeleteNode(m_cursorCurrent);
}

// A null result can mean that the list is now empty or that the new head holds a null pointer;
// GetCount tells them apart.
void* geLinkSingle::RemoveHeadNext() {
  if (!m_head) return nullptr;
  Unlink(nullptr, m_head, true);
  return m_head ? m_head->data : nullptr;
}

void* geLinkSingle::RemoveHead() {
  if (!m_head) return nullptr;
  // Must be read before Unlink deletes the node that holds it.
  void* data = m_head->data;
  Unlink(nullptr, m_head, false);
  return data;
}

void* geLinkSingle::GetAt(int index) {
  geLinkSingleNode* node = NodeAt(index);
  return node ? node->data : nullptr;
}

// The cursor moves past the node before its data is returned. At the end the current node is left
// as it was, so DeleteCurrent can still remove the last element.
void* geLinkSingle::Next() {
  if (!m_cursorNext) return nullptr;
  m_cursorCurrent = m_cursorNext;
  m_cursorNext = m_cursorNext->next;
  return m_cursorCurrent->data;
}

geLinkSingleNode* geLinkSingle::Rewind(int index) {
  geLinkSingleNode* node = NodeAt(index);
  // Next returns this same node first; DeleteCurrent called before Next would delete it and move
  // the cursor to its follower.
  m_cursorNext = node;
  m_cursorCurrent = node;
  return node;
}

void geLinkSingle::DeleteAll() {
  while (m_head) Unlink(nullptr, m_head, true);
}
