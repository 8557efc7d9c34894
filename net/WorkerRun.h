// A run of a worker: the drivers, the dispatchers and the loop they share.
// A driver feeds a list into its worker, starts the worker's dispatcher,
// polls until every thread has ended and puts the proxies that passed back
// into the list, fastest first. A dispatcher starts one thread per unit of
// work, at most the worker's limit at a time.
#pragma once

#include "afx.h"
#include "proxy/Proxy.h"

#include <functional>

// Poll intervals: a free thread slot, and the end of a run.
#define SLOT_POLL_MS 10
#define RUN_POLL_MS 100

class CWorker;

// Starts the worker's dispatcher unless it runs already, then polls until the
// run is over; the harvest drives its workers the same way.
void RunWorkerToEnd(CWorker& worker, AFX_THREADPROC pfnDispatcher);

// The loop of every dispatcher. While the worker runs: takeNext takes the
// next unit of work (false: none left, the loop ends); the loop waits for a
// free thread slot, ends when the run was cancelled meanwhile (the unit just
// taken is dropped), takes the slot and calls startThread, which starts a
// thread on the unit (false: none started; the slot is given back). Then it
// polls until every thread has ended and sets the worker's m_bDone.
void DispatchUnits(CWorker& worker, const std::function<bool()>& takeNext, const std::function<bool()>& startThread);

// Run on a driver thread. False at once, nothing posted, for an empty list;
// otherwise the list ends up holding the proxies that passed, sorted by
// speed, and the finish notice goes to the progress window.
bool TestProxySpeed(CProxyList& list);
bool TestProxyAvailability(CProxyList& list);

// Dispatchers; no argument.
UINT AFX_CDECL TestSpeedDispatchProc(LPVOID pParam);
UINT AFX_CDECL CheckAnonymousDispatchProc(LPVOID pParam);

// Driver threads on the global proxy list; no argument.
UINT AFX_CDECL TestSpeedThreadProc(LPVOID pParam);
UINT AFX_CDECL TestAvailabilityThreadProc(LPVOID pParam);

// Starts the speed (bSpeed) or availability driver thread on the global
// list. False when the thread cannot be started.
bool StartProxyTestThread(bool bSpeed);
// Polls until every driver thread started by StartProxyTestThread has
// ended; the global list is the caller's again afterwards.
void WaitForProxyTestThreads();
// True while a driver thread started by StartProxyTestThread runs.
bool IsProxyTestRunning();
