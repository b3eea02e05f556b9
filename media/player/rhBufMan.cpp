/*
 * Copies timed byte blocks into fixed rings at a write index and hands them out at a read index,
 * with a separate lock for each queue. SetQueues has to run first, because until then no queue
 * index is valid. Adding copies the bytes, while GetBuffer returns a pointer into the slot. One
 * slot stays unfilled, so later adds do not overwrite the block last handed out.
 */
#include "media/player/rhBufMan.h"

#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "media/player/rhRuntime.h"

rhBufMan::rhBufMan() = default;
rhBufMan::~rhBufMan() = default;

// A capacity of 2 is the least that works: with one slot kept free, it holds one block. A repeated
// call discards the blocks and replaces the locks, so no other thread may be using a queue
// meanwhile.
int rhBufMan::SetQueues(int count, int capacity) {
  if (count < 0) count = 0;
  if (count > kMaxQueues) count = kMaxQueues;
  if (capacity < 2) capacity = 2;
  m_queueCount = count;
  m_capacity = capacity;
  for (int q = 0; q < count; ++q) {
    Queue& queue = m_queues[q];
    queue.entries.clear();
    queue.entries.resize(size_t(capacity));
    queue.write = queue.read = queue.count = 0;
    queue.busy = false;
    queue.lock = std::make_unique<rhCriticalSection>("rhBufMan");
  }
  return 0;
}

void rhBufMan::Store(Entry& e, int time, const uint8_t* data, int length) {
  if (length + 4 > e.allocated) {
    const int alignment = m_alignment > 0 ? m_alignment : 1;
    e.raw.reset(new uint8_t[size_t(length) + 4 + size_t(alignment)]);
    const uintptr_t at = reinterpret_cast<uintptr_t>(e.raw.get());
    // raw owns the memory and data points at its first aligned byte: with alignment 16 and an
    // address ending in 8, 8 bytes are skipped.
    e.data =
        e.raw.get() + (alignment > 1 ? (alignment - at % uintptr_t(alignment)) % uintptr_t(alignment) : 0);
    e.allocated = length + 4;
  }
  if (length > 0) std::memcpy(e.data, data, size_t(length));
  e.time = time;
  e.length = length;
}

int rhBufMan::AddBuffer(int queue, int time, const uint8_t* data, int length) {
  if (!Valid(queue) || length < 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Bad queue in AddBuffer");
    return -1;
  }
  Queue& q = m_queues[queue];
  rhLock lock(*q.lock);
  if (q.busy) geLogPrintf(g_MessageLogger, 0, 0, "WhoaShit in rhBufMan::AddBuffer");
  q.busy = true;
  int result = kFull;
  if (q.count < m_capacity - 1) {
    Store(q.entries[size_t(q.write)], time, data, length);
    q.write = (q.write + 1) % m_capacity;
    ++q.count;
    result = 0;
  }
  q.busy = false;
  return result;
}

int rhBufMan::AddBufferSorted(int queue, int time, const uint8_t* data, int length) {
  if (!Valid(queue) || length < 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Bad queue in AddBuffer");
    return -1;
  }
  Queue& q = m_queues[queue];
  rhLock lock(*q.lock);
  if (q.busy) geLogPrintf(g_MessageLogger, 0, 0, "WhoaShit in rhBufMan::AddBuffer");
  q.busy = true;
  int result = kFull;
  if (q.count < m_capacity - 1) {
    // Later entries move one slot towards the write end; the slot freed
    // takes the new one.
    int at = q.write;
    // With times 10, 20, 40 queued and 30 arriving, 40 moves up and the walk stops at 20. Stopping
    // on equal times keeps their order of arrival.
    for (int n = 0; n < q.count; ++n) {
      const int before = (at - 1 + m_capacity) % m_capacity;
      if (q.entries[size_t(before)].time <= time) break;
      // Swapping exchanges buffer ownership without copying the bytes, so the free slot's old
      // buffer travels down to the insertion point.
      std::swap(q.entries[size_t(at)], q.entries[size_t(before)]);
      at = before;
    }
    Store(q.entries[size_t(at)], time, data, length);
    q.write = (q.write + 1) % m_capacity;
    ++q.count;
    result = 0;
  }
  q.busy = false;
  return result;
}

int rhBufMan::GetBuffer(int queue, int* time, uint8_t** data, int* length) {
  if (!Valid(queue)) {
    geLogPrintf(g_MessageLogger, 0, 0, "Bad queue in GetBuffer");
    return -1;
  }
  Queue& q = m_queues[queue];
  rhLock lock(*q.lock);
  if (q.count == 0) return kEmpty;
  Entry& e = q.entries[size_t(q.read)];
  if (time) *time = e.time;
  if (data) *data = e.data;
  if (length) *length = e.length;
  q.read = (q.read + 1) % m_capacity;
  --q.count;
  return 0;
}

int rhBufMan::GetCount(int queue) {
  if (!Valid(queue)) {
    geLogPrintf(g_MessageLogger, 0, 0, "Bad queue in GetCount");
    return -1;
  }
  Queue& q = m_queues[queue];
  rhLock lock(*q.lock);
  return q.count;
}

void rhBufMan::Reset(int queue) {
  if (!Valid(queue)) return;
  Queue& q = m_queues[queue];
  rhLock lock(*q.lock);
  // Writing restarts at slot 0, so a pointer from an earlier GetBuffer may be overwritten by the
  // next add.
  q.write = q.read = q.count = 0;
  q.busy = false;
}
