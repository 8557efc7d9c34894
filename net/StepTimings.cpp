// Sums of the proxy tests' step times, kept only while switched on.
#include "net/StepTimings.h"

#include "afx.h"

#include <curl/curl.h>

#include <map>

// Off from the start, so nothing is gathered until SwitchOn(true).
std::atomic<bool> CStepTimings::s_bOn{ false };

namespace {
// Tick sums and counts per TimedStep. STEP_HOLD's sum is built from negative take times and
// positive give times.
std::atomic<LONG64> s_llStep[STEP_COUNT];
std::atomic<LONG64> s_nStep[STEP_COUNT];
// Fetch times in microseconds.
std::atomic<LONG64> s_llFetchUs[FETCH_COUNT];
std::atomic<LONG64> s_nFetches;
std::atomic<LONG64> s_nUnits;
std::atomic<LONG64> s_nLoopPasses;
std::atomic<LONG64> s_nNaps;
// The latest tick at which any slot was given back: a clock reading, not a duration.
std::atomic<LONG64> s_llLastRelease;

// Start times of the threads not yet running, by their start argument.
CCriticalSection s_startLock;
// Entries are removed by NoteThreadEntry, and all of them are dropped by SwitchOn.
std::map<const void*, LONGLONG> s_starting;

LONGLONG Ticks()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double TicksPerMs()
{
    // Cached on first call. SwitchOn calls this before switching on, so test threads find the
    // value already set.
    static double dPerMs = 0;
    if (dPerMs == 0) {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        dPerMs = (double)frequency.QuadPart / 1000.0;
    }
    return dPerMs;
}

void Add(std::atomic<LONG64>& total, LONG64 n)
{
    total.fetch_add(n, std::memory_order_relaxed);
}
}  // namespace

void CStepTimings::SwitchOn(bool bOn)
{
    // Switched off first so calls made meanwhile add nothing to the figures being cleared. The
    // requested state is restored only at the end.
    s_bOn = false;
    for (int i = 0; i < STEP_COUNT; ++i) {
        s_llStep[i] = 0;
        s_nStep[i] = 0;
    }
    for (int i = 0; i < FETCH_COUNT; ++i)
        s_llFetchUs[i] = 0;
    s_nFetches = s_nUnits = s_nLoopPasses = s_nNaps = s_llLastRelease = 0;
    {
        CSingleLock lock(&s_startLock, TRUE);
        s_starting.clear();
    }
    TicksPerMs();
    s_bOn = bOn;
}

LONGLONG CStepTimings::Now()
{
    // A zero start makes AddSince skip, so a step begun while off never counts, even if timing is
    // switched on before it ends.
    return s_bOn ? Ticks() : 0;
}

void CStepTimings::AddSince(TimedStep step, LONGLONG llStart)
{
    // A zero start also marks a CStepTimer that has already stopped.
    if (!s_bOn || llStart == 0)
        return;
    Add(s_llStep[step], Ticks() - llStart);
    Add(s_nStep[step], 1);
}

void CStepTimings::NoteThreadStarting(const void* pKey, LONGLONG llStart)
{
    if (!s_bOn || llStart == 0)
        return;
    CSingleLock lock(&s_startLock, TRUE);
    s_starting[pKey] = llStart;
}

void CStepTimings::NoteThreadEntry(const void* pKey)
{
    if (!s_bOn)
        return;
    // The unit is counted even when no start time was recorded for it.
    Add(s_nUnits, 1);
    LONGLONG llStart = 0;
    {
        CSingleLock lock(&s_startLock, TRUE);
        auto it = s_starting.find(pKey);
        // No start was recorded, for example because the thread was started before timing was
        // switched on. The unit still counts, but adds no thread-start time.
        if (it == s_starting.end())
            return;
        llStart = it->second;
        s_starting.erase(it);
    }
    AddSince(STEP_THREAD_START, llStart);
}

void CStepTimings::NoteSlotTaken()
{
    // Subtracting the take time now and adding the give time later leaves the held duration in the
    // sum. For example, taken at tick 100 and given at 150: -100 + 150 = 50. The count rises only
    // on give.
    if (s_bOn)
        Add(s_llStep[STEP_HOLD], -Ticks());
}

void CStepTimings::NoteSlotGiven()
{
    if (!s_bOn)
        return;
    const LONGLONG llNow = Ticks();
    Add(s_llStep[STEP_HOLD], llNow);
    Add(s_nStep[STEP_HOLD], 1);
    LONG64 llLast = s_llLastRelease.load();
    // Raises s_llLastRelease only to a later tick. On failure compare_exchange_weak reloads
    // llLast, so the loop ends once another thread has stored a time at least as late.
    while (llNow > llLast && !s_llLastRelease.compare_exchange_weak(llLast, llNow)) {}
}

void CStepTimings::NoteLoopPass(bool bNap)
{
    if (!s_bOn)
        return;
    Add(s_nLoopPasses, 1);
    if (bNap)
        Add(s_nNaps, 1);
}

void CStepTimings::NoteFetch(void* pEasy)
{
    if (!s_bOn || pEasy == NULL)
        return;
    // Ordered like FetchTime. The _T variants report microseconds as curl_off_t.
    const CURLINFO infos[FETCH_COUNT] = { CURLINFO_CONNECT_TIME_T, CURLINFO_PRETRANSFER_TIME_T,
                                          CURLINFO_STARTTRANSFER_TIME_T, CURLINFO_TOTAL_TIME_T };
    for (int i = 0; i < FETCH_COUNT; ++i) {
        curl_off_t nUs = 0;
        curl_easy_getinfo(static_cast<CURL*>(pEasy), infos[i], &nUs);
        Add(s_llFetchUs[i], (LONG64)nUs);
    }
    Add(s_nFetches, 1);
}

StepTimingTotals CStepTimings::Totals()
{
    StepTimingTotals totals = {};
    for (int i = 0; i < STEP_COUNT; ++i) {
        // Read during a run, STEP_HOLD still carries the negative take times of slots not yet
        // given back.
        totals.dStepMs[i] = MsOf(s_llStep[i]);
        totals.nStepCount[i] = s_nStep[i];
    }
    for (int i = 0; i < FETCH_COUNT; ++i)
        totals.dFetchMs[i] = (double)s_llFetchUs[i] / 1000.0;
    totals.nFetches = s_nFetches;
    totals.nUnits = s_nUnits;
    totals.nLoopPasses = s_nLoopPasses;
    totals.nNaps = s_nNaps;
    // Converted the same way as a duration, but it stays a reading of the performance counter.
    totals.dLastReleaseMs = MsOf(s_llLastRelease);
    return totals;
}

double CStepTimings::MsOf(LONGLONG llTicks)
{
    return (double)llTicks / TicksPerMs();
}
