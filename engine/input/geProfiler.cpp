/*
 * Collects the intervals between samples and logs their statistics. Sample reads the timer and
 * hands the tick count to SampleAt, which updates the running totals, decides whether a report is
 * due, and then calls Report, if asked Dump, and finally ResetAt to begin a new period.
 */
#include "engine/input/geProfiler.h"

#include <cstddef>

#include "engine/log/geMessageLogger.h"
#include "engine/time/geTimer.h"
#include "engine/strings/geStrings.h"

// m_samples gets its full length here, so SampleAt can store by index without growing it.
geProfiler::geProfiler(const char* name, bool periodic, bool fullReport, int reportLevel, double periodSeconds,
                       int sinkKind, bool reportWhenFull)
    : m_timer(new geTimer(1000)),
      m_periodic(periodic),
      m_fullReport(fullReport),
      m_reportWhenFull(reportWhenFull),
      m_sinkKind(sinkKind),
      m_periodMs(periodSeconds * 1000.0),
      m_samples(kMaxSamples),
      m_reportLevel(reportLevel)
{
    SetName(name);
    ResetAt(m_timer->GetTicks());
}

geProfiler::~geProfiler()
{
    delete m_timer;
}

void geProfiler::SetName(const char* name)
{
    GE_strcpy_s(m_name, sizeof m_name, name ? name : "");
}

// Moves only the start of the next interval; m_previous stays, so the skipped time still counts
// towards the period. After a sample at 100, a Mark at 150 and a sample at 160, the interval is 10
// but the elapsed time grows by 60.
void geProfiler::Mark()
{
    m_mark = m_timer->GetTicks();
}

void geProfiler::Reset()
{
    ResetAt(m_timer->GetTicks());
}

void geProfiler::ResetAt(int64_t now)
{
    m_elapsedMs = 0.0;
    m_sum = 0.0;
    m_count = 0;
    m_worst = 0;
    // Starts high so that the first shorter interval replaces it.
    m_best = 9999999;
    m_mark = m_previous = now;
}

bool geProfiler::Sample(bool forceReport, bool dumpSamples)
{
    return SampleAt(m_timer->GetTicks(), forceReport, dumpSamples);
}

bool geProfiler::SampleAt(int64_t now, bool forceReport, bool dumpSamples)
{
    m_elapsedMs += (double)(now - m_previous);
    m_previous = now;
    const int64_t interval = now - m_mark;
    m_mark = now;
    m_last = interval;
    m_sum += (double)interval;
    // Reached when kMaxSamples intervals were stored without a report. The new interval is dropped
    // along with the stored ones, and collection starts again from now.
    if (m_count >= kMaxSamples) {
        geLogPrintf(g_MessageLogger, 0, m_reportLevel, "***** OUT OF SAMPLES FOR %s - RESETTING ******", m_name);
        ResetAt(now);
        return false;
    }
    m_samples[(size_t)m_count++] = interval;
    if (interval > m_worst)
        m_worst = interval;
    if (interval < m_best)
        m_best = interval;
    m_average = m_sum / m_count;
    if (!forceReport) {
        // True just for the sample that fills the last slot, so the report comes before the next
        // call would discard everything.
        const bool justFull = m_count == kMaxSamples && m_reportWhenFull;
        // Unforced, a periodic probe waits until the elapsed time reaches its period, and any
        // other probe reports only when full.
        if (!justFull && (!m_periodic || m_periodMs > m_elapsedMs))
            return false;
    }
    Report(m_sinkKind, m_fullReport, m_elapsedMs / 1000.0);
    if (dumpSamples)
        Dump(m_count);
    // Has to come last, since Report and Dump read the counters and samples it clears.
    ResetAt(now);
    return true;
}

void geProfiler::Report(int sinkKind, bool full, double periodSeconds)
{
    // Report can be called directly, and without samples the averages below would divide by zero.
    if (m_count == 0)
        return;
    if (!full) {
        geLogPrintf(g_MessageLogger, sinkKind, m_reportLevel, "%s period %.2lf - Average = %.2lf", m_name,
                    periodSeconds, m_sum / m_count);
        return;
    }
    // The stored intervals are in milliseconds; the factor 0.001 below prints their total in
    // seconds.
    int64_t stored = 0;
    for (int i = 0; i < m_count; ++i)
        stored += m_samples[(size_t)i];
    geLogPrintf(g_MessageLogger, sinkKind, m_reportLevel,
                "%s period %6.2lf, Samples = %d, Time = %lf, Ave = %6.2lf, Best = %d, Worst = %d,", m_name,
                periodSeconds, m_count, (double)stored * 0.001, m_sum / m_count, (int)m_best, (int)m_worst);
}

void geProfiler::Dump(int count)
{
    if (count > m_count)
        count = m_count;
    // Lists the newest sample first; a count of zero or less prints nothing.
    for (int i = count - 1; i >= 0; --i)
        geLogPrintf(g_MessageLogger, m_sinkKind, m_reportLevel, "%s - %d", m_name, (int)m_samples[(size_t)i]);
}
