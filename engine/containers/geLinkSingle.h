#pragma once

// A singly linked list of untyped data pointers with a built-in cursor.
//
// A reference list never frees its data. An owning list (referenceList
// false) frees each datum with std::free when its node is deleted, so its
// data must come from malloc/calloc/realloc (or geStrDup).
//
// Iteration: Rewind(0), then Next() until it returns null; DeleteCurrent()
// inside the loop removes the element just returned without disturbing the
// walk. Deleting any node by any operation keeps the cursor valid.
struct geLinkSingleNode {
  void* data;
  geLinkSingleNode* next;
};

class geLinkSingle {
 public:
  using Predicate = bool (*)(void* data);

  explicit geLinkSingle(bool referenceList);
  virtual ~geLinkSingle();

  geLinkSingle(const geLinkSingle&) = delete;
  geLinkSingle& operator=(const geLinkSingle&) = delete;

  // Appends at the tail.
  virtual void Add(void* data);
  // Inserts before the head; returns the new node.
  virtual geLinkSingleNode* AddHead(void* data);
  // Inserts behind the node at index (0 = behind the head). With no node
  // at index it logs "There are less than %d elements" and adds nothing.
  virtual void addafter(int index, void* data);
  // Deletes the first node whose data the predicate accepts.
  virtual bool DeleteIf(Predicate predicate);
  virtual bool DeleteAt(int index);
  // Deletes the given node; logs "Element not Found" when it is not here.
  virtual bool DeleteNode(geLinkSingleNode* node);
  // Deletes the first node holding data; logs "Element not Found" when none.
  virtual bool DeleteData(void* data);
  // Deletes the node the cursor returned last.
  virtual bool DeleteCurrent();
  // Deletes the head; returns the new head's data, or null.
  virtual void* RemoveHeadNext();
  // Unlinks the head and returns its data, or null when empty. On an owning
  // list the datum is handed to the caller (who frees it) instead of freed.
  virtual void* RemoveHead();
  virtual void* GetAt(int index);
  // The data of the cursor's next node, which becomes the current node;
  // null at the end.
  virtual void* Next();
  // Both cursor positions become the node at index (null past the end);
  // returns that node.
  virtual geLinkSingleNode* Rewind(int index);
  virtual void DeleteAll();

  int GetCount() const { return m_count; }

 protected:
  bool m_referenceList;
  int m_count;

 private:
  geLinkSingleNode* NodeAt(int index) const;
  // Unlinks node (whose predecessor is prev, or null for the head), moves
  // the cursor off it, frees it and, on an owning list, its data.
  void Unlink(geLinkSingleNode* prev, geLinkSingleNode* node, bool freeData);

  geLinkSingleNode* m_head;
  geLinkSingleNode* m_cursorNext;
  geLinkSingleNode* m_cursorCurrent;
};
