/*
 * Forwards both lock operations to the platform section that the object owns.
 */
#include "engine/thread/geCriticalSection.h"

void geCriticalSection::Enter() { m_section.Enter(); }

void geCriticalSection::Leave() { m_section.Leave(); }
