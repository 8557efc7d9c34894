// Where the time of a proxy test run goes, step by step, summed over every
// test thread: gathered only while switched on (bench_proxytest does), so a
// run of the program pays one test of a flag per step.
#pragma once

#include <winsock2.h>  // first, or windows.h brings the old winsock.h
#include <windows.h>

#include <atomic>

// Timed steps. "Unit" is what one test thread takes on: a proxy of the speed
// test, a batch of the availability test.
enum TimedStep
{
    STEP_SLOT_WAIT,     // dispatcher: polling for a free thread slot
    STEP_START_CALL,    // dispatcher: the thread start call itself
    STEP_THREAD_START,  // from before the start call to the thread's first step
    STEP_SETUP,         // settings, header, multi and easy handles
    STEP_PERFORM,       // inside curl_multi_perform
    STEP_SELECT,        // inside select
    STEP_NAP,           // napping when libcurl gave nothing to wait on
    STEP_DRIVE,         // the whole transfer loop, the three above included
    STEP_RESULTS,       // reading the transfers' messages, keeping the passes
    STEP_CLEANUP,       // freeing replies and handles
    STEP_FINISH,        // progress notice and giving the slot back
    STEP_LOCK_WAIT,     // entering the worker's locks
    STEP_HOLD,          // from taking a slot to giving it back
    STEP_COUNT
};

// Per-fetch times as libcurl reports them.
enum FetchTime
{
    FETCH_CONNECT,        // connected to the proxy
    FETCH_PRETRANSFER,    // request about to go
    FETCH_STARTTRANSFER,  // first byte of the reply
    FETCH_TOTAL,          // done
    FETCH_COUNT
};

struct StepTimingTotals
{
    double dStepMs[STEP_COUNT];  // summed over all threads
    LONGLONG nStepCount[STEP_COUNT];
    double dFetchMs[FETCH_COUNT];  // summed over the fetches read
    LONGLONG nFetches;
    LONGLONG nUnits;        // test threads that ran
    LONGLONG nLoopPasses;   // passes through the transfer loops
    LONGLONG nNaps;         // passes with nothing to wait on
    double dLastReleaseMs;  // clock (see Now) of the last slot given back
};

class CStepTimings
{
public:
    // Switching on also forgets the figures so far.
    static void SwitchOn(bool bOn);
    static bool IsOn() { return s_bOn.load(std::memory_order_relaxed); }

    // A clock reading, 0 while off; the steps below take it as their start.
    static LONGLONG Now();
    // Adds the time since llStart (0: nothing) to the step.
    static void AddSince(TimedStep step, LONGLONG llStart);
    // A thread about to be started on pKey, its start argument; the thread
    // calls NoteThreadEntry with the same argument as its first step.
    static void NoteThreadStarting(const void* pKey, LONGLONG llStart);
    static void NoteThreadEntry(const void* pKey);
    // Slot taken and given back.
    static void NoteSlotTaken();
    static void NoteSlotGiven();
    static void NoteLoopPass(bool bNap);
    // The times of one finished fetch (a libcurl easy handle).
    static void NoteFetch(void* pEasy);

    static StepTimingTotals Totals();
    static double MsOf(LONGLONG llTicks);

private:
    static std::atomic<bool> s_bOn;
};

// Times one step from its construction to Stop or the end of its scope,
// whichever comes first, so that a step's start and its end cannot drift
// apart or be left out on an early return. Costs a flag test while off.
class CStepTimer
{
public:
    explicit CStepTimer(TimedStep step) : m_step(step), m_llStart(CStepTimings::Now()) {}
    ~CStepTimer() { Stop(); }
    CStepTimer(const CStepTimer&) = delete;
    CStepTimer& operator=(const CStepTimer&) = delete;

    // Ends the step before its scope does; the scope's end adds nothing more.
    void Stop()
    {
        CStepTimings::AddSince(m_step, m_llStart);
        m_llStart = 0;
    }
    // The clock reading the step began at (0 while off or once stopped).
    LONGLONG Start() const { return m_llStart; }

private:
    TimedStep m_step;
    LONGLONG m_llStart;
};
