#pragma once

#include "platform/thread/PlatformCriticalSection.h"

// The lock around shared engine state. Recursive: the holding thread may
// enter again, and leaves once per Enter.
class geCriticalSection {
public:
    geCriticalSection() = default;
    virtual ~geCriticalSection() = default;

    geCriticalSection(const geCriticalSection&) = delete;
    geCriticalSection& operator=(const geCriticalSection&) = delete;

    void Enter();
    void Leave();

private:
    platform::PlatformCriticalSection m_section;
};

// Holds a geCriticalSection for the lifetime of a scope.
class geCriticalSectionLock {
public:
    explicit geCriticalSectionLock(geCriticalSection& section) : m_section(section) { m_section.Enter(); }
    ~geCriticalSectionLock() { m_section.Leave(); }

    geCriticalSectionLock(const geCriticalSectionLock&) = delete;
    geCriticalSectionLock& operator=(const geCriticalSectionLock&) = delete;

private:
    geCriticalSection& m_section;
};
