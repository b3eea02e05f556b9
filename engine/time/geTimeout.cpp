#include "engine/time/geTimeout.h"

geTimeout::geTimeout() : m_nextId(1), m_timer(1000), m_entries(new geLinkSingle(true))
{
}

geTimeout::~geTimeout()
{
    while (void* entry = m_entries->RemoveHead())
        delete static_cast<Entry*>(entry);
    delete m_entries;
}

uint32_t geTimeout::Add(uint32_t delayMs, Callback callback, uint32_t userValue)
{
    Entry* entry = new Entry{m_timer.GetElapsedMs() + delayMs, callback, userValue, m_nextId++};
    m_entries->Add(entry);
    return entry->id;
}

uint32_t geTimeout::Remove(uint32_t id)
{
    // By index, so a Remove from inside a callback leaves Process's walk alone.
    uint32_t value = 0;
    for (int i = 0; i < m_entries->GetCount();) {
        Entry* entry = static_cast<Entry*>(m_entries->GetAt(i));
        if (entry->id == id) {
            value = entry->userValue;
            m_entries->DeleteAt(i);
            delete entry;
        } else {
            ++i;
        }
    }
    return value;
}

uint32_t geTimeout::Process()
{
    const uint64_t now = m_timer.GetElapsedMs();
    m_entries->Rewind(0);
    while (void* data = m_entries->Next()) {
        Entry* entry = static_cast<Entry*>(data);
        if (entry->due >= now)
            continue;
        // Unlinked before the callback runs, so the callback may Add or
        // Remove (even its own id) without touching a freed entry.
        m_entries->DeleteCurrent();
        if (!entry->callback) {
            const uint32_t value = entry->userValue;
            delete entry;
            return value;
        }
        entry->callback(entry->userValue);
        delete entry;
    }
    return 0;
}

uint32_t geTimeout::GetFirst(bool restart)
{
    if (restart)
        m_entries->Rewind(0);
    void* data = m_entries->Next();
    return data ? static_cast<Entry*>(data)->userValue : 0;
}
