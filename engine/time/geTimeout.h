#pragma once

#include <cstdint>

#include "engine/containers/geLinkSingle.h"
#include "engine/time/geTimer.h"

// A list of timed callbacks on a millisecond timer. Process() runs what is
// due; an entry without a callback is handed back as its user value instead.
class geTimeout {
public:
    using Callback = void (*)(uint32_t userValue);

    geTimeout();
    virtual ~geTimeout();

    geTimeout(const geTimeout&) = delete;
    geTimeout& operator=(const geTimeout&) = delete;

    // Appends an entry due delayMs from now; returns its id (from 1 up).
    uint32_t Add(uint32_t delayMs, Callback callback, uint32_t userValue);
    // Deletes every entry with the id; returns the user value of the last
    // one deleted, 0 when none.
    uint32_t Remove(uint32_t id);
    // Runs the callbacks of expired entries in list order and deletes them.
    // The first expired entry without a callback is deleted and its user
    // value returned at once; 0 when the end of the list is reached.
    uint32_t Process();
    // The user value of the next entry (from the start with restart set),
    // 0 at the end.
    uint32_t GetFirst(bool restart);

private:
    struct Entry {
        uint64_t due;
        Callback callback;
        uint32_t userValue;
        uint32_t id;
    };

    uint32_t m_nextId;
    geTimer m_timer;
    geLinkSingle* m_entries;
};
