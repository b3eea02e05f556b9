#pragma once
// The due-sound queue: up to 128 plays waiting for a time on the game clock,
// kept in queueing order, with a cancel mask applied at the next pass.
#include <cstdint>

struct SoundObject;

class SoundQueue {
 public:
  static constexpr int kEntries = 128;
  static constexpr uint8_t kInterface = 1;  // interface and chat sounds
  static constexpr uint8_t kEffects = 2;    // game effects

  SoundQueue();

  // False (the play dropped) when all 128 entries are queued.
  bool Add(uint8_t category, double due, SoundObject* object, int attenuation);
  void Cancel(uint8_t category) { m_cancel |= category; }
  // Drops every entry of the object without playing it (before it is freed).
  void Forget(const SoundObject* object);
  // Walks the entries in queueing order: cancelled ones go unplayed, due ones
  // (now >= due) are handed to play unless muted and go; the mask is cleared.
  template <typename Play>
  void Pass(double now, bool muted, Play&& play) {
    for (int i = m_head; i != -1;) {
      Entry& e = m_entries[i];
      const int next = e.next;
      if (e.category & m_cancel) {
        Remove(i);
      } else if (now >= e.due) {
        if (!muted) play(*e.object, e.attenuation);
        Remove(i);
      }
      i = next;
    }
    m_cancel = 0;
  }
  int Count() const { return m_count; }

 private:
  struct Entry {
    uint8_t category;
    double due;
    SoundObject* object;
    int attenuation;
    int next;
    int prev;
  };
  void Remove(int index);

  Entry m_entries[kEntries];
  int m_head = -1;
  int m_tail = -1;
  int m_free = 0;
  int m_count = 0;
  uint8_t m_cancel = 0;
};
