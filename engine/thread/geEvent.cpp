/*
 * Signals between threads through a platform event, or through an atomic flag while there is none.
 * Set raises the flag in either case and the event if it exists; Wait uses the event alone when
 * there is one and otherwise polls the flag.
 */
#include "engine/thread/geEvent.h"

#include <new>

#include "engine/log/geMessageLogger.h"
#include "engine/time/geSleep.h"
#include "engine/strings/geStrings.h"
#include "engine/thread/geThread.h"
#include "platform/thread/PlatformEvent.h"

namespace {
constexpr uint32_t kPollMs = 50;
}

geEvent::geEvent() : m_event(nullptr), m_set(false)
{
    m_name[0] = '\0';
}

// Defined here because unique_ptr needs the complete PlatformEvent type to delete it.
geEvent::~geEvent() = default;

int geEvent::Create(const char* name)
{
    m_set = false;
    GE_strcpy_s(m_name, kNameSize, name ? name : "");
    // A second Create replaces the first event instead of leaking it.
    m_event.reset(new (std::nothrow) platform::PlatformEvent(false, false));
    if (!m_event)
        geLogPrintf(g_MessageLogger, 2, 0, "Create Event err = %d", 8 /* not enough memory */);
    return 0;
}

void geEvent::Set()
{
    m_set = true;
    if (m_event)
        m_event->Set();
}

int geEvent::Wait(uint32_t milliseconds)
{
    if (m_event)
        return m_event->Wait(milliseconds) == platform::WaitResult::Signalled ? 0 : -1;
    for (uint32_t round = 0; round < milliseconds / kPollMs; ++round) {
        geSleep(kPollMs);
        // Set again each round, since a failed exchange overwrites it with false. A successful one
        // clears the flag in the same step, so two pollers cannot both take one signal.
        bool expected = true;
        if (m_set.compare_exchange_strong(expected, false))
            return 0;
    }
    return -1;
}

int geEvent::Reset()
{
    if (!m_event)
        return GE_E_FAIL;
    m_event->Reset();
    return 0;
}

void geEvent::Close()
{
    m_event.reset();
}
