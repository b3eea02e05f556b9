/*
 * Keeps waiting plays in a fixed array threaded by two index lists: a doubly linked one in
 * queueing order and a singly linked one of free entries. Add moves an entry from free to queued,
 * Remove moves it back.
 */
#include "app/sound/SoundQueue.h"

SoundQueue::SoundQueue() {
  for (int i = 0; i < kEntries; ++i) {
    m_entries[i] = Entry{0, 0.0, nullptr, 0, i + 1 < kEntries ? i + 1 : -1, -1};
  }
}

bool SoundQueue::Add(uint8_t category, double due, SoundObject* object, int attenuation) {
  if (m_count >= kEntries || m_free == -1) return false;
  const int i = m_free;
  Entry& e = m_entries[i];
  m_free = e.next;
  e = Entry{category, due, object, attenuation, -1, m_tail};
  if (m_tail != -1)
    m_entries[m_tail].next = i;
  else
    m_head = i;
  m_tail = i;
  ++m_count;
  return true;
}

void SoundQueue::Forget(const SoundObject* object) {
  for (int i = m_head; i != -1;) {
    // Remove reuses the next field for the free list, so the successor must be read first.
    const int next = m_entries[i].next;
    if (m_entries[i].object == object) Remove(i);
    i = next;
  }
}

void SoundQueue::Remove(int i) {
  Entry& e = m_entries[i];
  if (e.prev != -1)
    m_entries[e.prev].next = e.next;
  else
    m_head = e.next;
  if (e.next != -1)
    m_entries[e.next].prev = e.prev;
  else
    m_tail = e.prev;
  e.object = nullptr;
  e.next = m_free;
  e.prev = -1;
  m_free = i;
  --m_count;
}
