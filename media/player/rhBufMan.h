#pragma once
// Locked ring queues of timed byte blocks: one producer and one consumer per
// queue. Slot buffers are kept and reused, growing when a longer block comes.
#include <cstdint>
#include <memory>
#include <vector>

class rhCriticalSection;

class rhBufMan {
 public:
  static constexpr int kEmpty = 257;
  static constexpr int kFull = 258;
  static constexpr int kMaxQueues = 4;

  rhBufMan();
  virtual ~rhBufMan();
  rhBufMan(const rhBufMan&) = delete;
  rhBufMan& operator=(const rhBufMan&) = delete;

  int SetQueues(int count, int capacity);
  void SetAlignment(int alignment) { m_alignment = alignment; }
  int AddBuffer(int queue, int time, const uint8_t* data, int length);
  int AddBufferSorted(int queue, int time, const uint8_t* data, int length);
  // The data stays in the slot until the consumer's next GetBuffer.
  int GetBuffer(int queue, int* time, uint8_t** data, int* length);
  int GetCount(int queue);
  int GetCapacity() const { return m_capacity; }
  void Reset(int queue);

 private:
  struct Entry {
    int time = 0;
    int length = 0;
    int allocated = 0;
    std::unique_ptr<uint8_t[]> raw;
    uint8_t* data = nullptr;
  };
  struct Queue {
    std::vector<Entry> entries;
    int write = 0, read = 0, count = 0;
    std::unique_ptr<rhCriticalSection> lock;
    bool busy = false;
  };
  bool Valid(int queue) const { return queue >= 0 && queue < m_queueCount; }
  void Store(Entry& e, int time, const uint8_t* data, int length);

  int m_queueCount = 0;
  int m_capacity = 512;
  Queue m_queues[kMaxQueues];
  int m_alignment = 0;
};
