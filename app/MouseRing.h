#pragma once
// A ring of fixed-size entries with one producer and one consumer and no
// lock: the producer writes only the write index and the entry in front of
// it, the consumer only the read index. It is empty when the indices are
// equal, so it holds one entry fewer than its size.
#include <atomic>
#include <cstdint>
#include <vector>

template <typename T>
class MouseRing {
 public:
  explicit MouseRing(uint32_t size = 0) { Allocate(size); }
  void Allocate(uint32_t size) {
    m_entries.assign(size, T{});
    m_read = 0;
    m_write = 0;
  }
  void Free() { Allocate(0); }
  uint32_t Size() const { return (uint32_t)m_entries.size(); }

  // Producer side. False when the ring is full (the entry is dropped).
  bool Put(const T& entry) {
    const uint32_t n = Size();
    if (!n) return false;
    const uint32_t w = m_write.load(std::memory_order_relaxed);
    const uint32_t next = w + 1 == n ? 0 : w + 1;
    if (next == m_read.load(std::memory_order_acquire)) return false;
    m_entries[w] = entry;
    m_write.store(next, std::memory_order_release);
    return true;
  }
  // Consumer side. False when empty.
  bool Get(T* out) {
    const uint32_t n = Size();
    const uint32_t r = m_read.load(std::memory_order_relaxed);
    if (!n || r == m_write.load(std::memory_order_acquire)) return false;
    *out = m_entries[r];
    m_read.store(r + 1 == n ? 0 : r + 1, std::memory_order_release);
    return true;
  }
  // The entry Get would take, without taking it.
  bool Peek(T* out) const {
    const uint32_t r = m_read.load(std::memory_order_relaxed);
    if (!Size() || r == m_write.load(std::memory_order_acquire)) return false;
    *out = m_entries[r];
    return true;
  }
  // Consumer side: drops everything put so far. Only the read index moves,
  // so a producer running meanwhile never sees its write index changed.
  void Empty() { m_read.store(m_write.load(std::memory_order_acquire), std::memory_order_release); }
  // Visits the entries between the indices, oldest first, without taking them.
  template <typename F>
  void ForEach(F f) const {
    const uint32_t n = Size();
    if (!n) return;
    const uint32_t w = m_write.load(std::memory_order_acquire);
    for (uint32_t i = m_read.load(std::memory_order_relaxed); i != w; i = i + 1 == n ? 0 : i + 1)
      f(m_entries[i]);
  }
  uint32_t Count() const {
    const uint32_t n = Size(), r = m_read.load(), w = m_write.load();
    return n ? (w + n - r) % n : 0;
  }
  uint32_t ReadIndex() const { return m_read.load(); }
  uint32_t WriteIndex() const { return m_write.load(); }

 private:
  std::vector<T> m_entries;
  std::atomic<uint32_t> m_read{0};
  std::atomic<uint32_t> m_write{0};
};
