#pragma once

#include "engine/containers/geLinkSingle.h"

// The doubly linked variant of geLinkSingle: head, tail and a cursor that
// moves both ways. Every operation of the base class acts on the double
// list's own nodes, so the class can be used through a geLinkSingle pointer.
// The next link (of the base node) always points to a geLinkDoubleNode.
struct geLinkDoubleNode : geLinkSingleNode {
  geLinkDoubleNode* prev;

  geLinkDoubleNode* Following() const { return static_cast<geLinkDoubleNode*>(next); }
};

class geLinkDouble : public geLinkSingle {
 public:
  explicit geLinkDouble(bool referenceList);
  ~geLinkDouble() override;

  void Add(void* data) override;
  geLinkDoubleNode* AddHead(void* data) override;
  void addafter(int index, void* data) override { AddAfter(index, data); }
  void AddAfter(int index, void* data);
  bool DeleteIf(Predicate predicate) override;
  bool DeleteAt(int index) override;
  bool DeleteNode(geLinkSingleNode* node) override;
  bool DeleteData(void* data) override;
  bool DeleteCurrent() override;
  void* RemoveHeadNext() override;
  void* RemoveHead() override;
  void* GetAt(int index) override;
  // The cursor's data; the cursor moves forwards (Next) or backwards (Prev).
  void* Next() override;
  void* Prev();
  geLinkDoubleNode* Rewind(int index) override;
  void DeleteAll() override;

  geLinkDoubleNode* GetHead() const { return m_dHead; }
  geLinkDoubleNode* GetTail() const { return m_dTail; }

 private:
  geLinkDoubleNode* NodeAt(int index) const;
  void Unlink(geLinkDoubleNode* node, bool freeData);

  geLinkDoubleNode* m_dHead;
  geLinkDoubleNode* m_dTail;
  geLinkDoubleNode* m_dCursor;
  geLinkDoubleNode* m_dCurrent;
  bool m_dBackwards;  // the cursor's last move was Prev: a deleted cursor node steps back
};
