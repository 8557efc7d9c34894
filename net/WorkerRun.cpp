// Drives a test worker over a list and puts the passing proxies back, fastest first.
#include "net/WorkerRun.h"

#include "net/AvailabilityCheck.h"
#include "net/ProxyFetch.h"
#include "net/SpeedMeasurement.h"
#include "net/StepTimings.h"
#include "net/Worker.h"
#include "proxy/ProxySort.h"

void RunWorkerToEnd(CWorker& worker, AFX_THREADPROC pfnDispatcher)
{
    if (!worker.m_bRunning) {
        worker.m_bRunning = true;
        worker.m_bDone = false;
        // When no dispatcher thread starts, m_bDone is set so that the poll below ends at once
        // rather than waiting for a run that never began.
        if (AfxBeginThread(pfnDispatcher, NULL) == NULL)
            worker.m_bDone = true;
    }
    while (!worker.m_bDone)
        ::Sleep(RUN_POLL_MS);
    // Cleared only after the run is over, so the next call starts a fresh dispatcher; a call made
    // while a run is under way just waits on that run.
    worker.m_bRunning = false;
}

namespace {
// Counts the driver threads from StartProxyTestThread. It is raised before each thread starts and
// lowered only after its driver has returned.
std::atomic<int> s_nDriverThreads{ 0 };

void WaitForFreeSlot(CWorker& worker)
{
    // A limit below one would never free a slot.
    const int nLimit = worker.m_nMaxThreads > 0 ? worker.m_nMaxThreads : 1;
    CStepTimer wait(STEP_SLOT_WAIT);
    while (worker.m_nRunning >= nLimit)
        ::Sleep(SLOT_POLL_MS);
}

void WaitForThreadsToEnd(CWorker& worker)
{
    while (worker.m_nRunning != 0)
        ::Sleep(RUN_POLL_MS);
}

// Starts a test thread that owns pUnit, and frees pUnit when none starts.
template <typename Unit>
bool StartTestThread(AFX_THREADPROC pfnThread, Unit* pUnit)
{
    {
        CStepTimer call(STEP_START_CALL);
        CStepTimings::NoteThreadStarting(pUnit, call.Start());
        if (AfxBeginThread(pfnThread, pUnit) != NULL)
            return true;
    }
    // The unit is deleted only when no thread took it; a started thread owns it from then on.
    delete pUnit;
    return false;
}

bool RunDriver(CWorker& worker, AFX_THREADPROC pfnDispatcher, CProxyList& list)
{
    if (list.IsEmpty())
        return false;
    worker.AddProxies(list);
    RunWorkerToEnd(worker, pfnDispatcher);

    // The list is emptied before the results come back, so it ends up holding only the proxies
    // that passed, and the worker's copies go with Clear.
    list.RemoveAll();
    worker.TakeResults(list);
    worker.Clear();
    SortProxyList(list, PROXY_SORT_SPEED, true);
    PostTestFinished();
    return true;
}

struct DriverStart
{
    AFX_THREADPROC pfnDriver;
};

UINT AFX_CDECL CountedDriverProc(LPVOID pParam)
{
    // The function pointer is copied before the start block is freed, because the block must not
    // outlive this thread's first steps.
    AFX_THREADPROC pfnDriver = static_cast<DriverStart*>(pParam)->pfnDriver;
    delete static_cast<DriverStart*>(pParam);
    pfnDriver(NULL);
    // This is lowered only after the driver has written the results, so WaitForProxyTestThreads
    // returns once the global list is settled.
    --s_nDriverThreads;
    return 0;
}
}  // namespace

void DispatchUnits(CWorker& worker, const std::function<bool()>& takeNext, const std::function<bool()>& startThread)
{
    while (worker.m_bRunning) {
        if (!takeNext())
            break;
        WaitForFreeSlot(worker);
        // This checks again after the wait: a cancel during the wait drops the unit just taken
        // instead of starting it.
        if (!worker.m_bRunning)
            break;
        worker.AcquireSlot();
        if (!startThread())
            worker.ReleaseSlot();
    }
    // m_bDone is set only once every test thread has ended, so RunWorkerToEnd never returns while
    // results are still coming in.
    WaitForThreadsToEnd(worker);
    worker.m_bDone = true;
}

bool TestProxySpeed(CProxyList& list)
{
    return RunDriver(GetTestSpeedWorker(), TestSpeedDispatchProc, list);
}

bool TestProxyAvailability(CProxyList& list)
{
    return RunDriver(GetCheckAnonymousWorker(), CheckAnonymousDispatchProc, list);
}

UINT AFX_CDECL TestSpeedDispatchProc(LPVOID)
{
    CTestSpeedWorker& worker = GetTestSpeedWorker();
    CProxy proxy;
    DispatchUnits(
        worker, [&] { return worker.PopNext(proxy); },
        [&] { return StartTestThread(TestProxySpeedProc, new CProxy(proxy)); });
    return 0;
}

UINT AFX_CDECL CheckAnonymousDispatchProc(LPVOID)
{
    CCheckAnonymousWorker& worker = GetCheckAnonymousWorker();
    CProxyList batch(10);
    DispatchUnits(
        worker,
        [&] {
            batch.RemoveAll();
            CProxy proxy;
            // Takes at most AVAILABILITY_BATCH_SIZE proxies per unit. If that size were 3, seven
            // proxies would give batches of 3, 3 and 1, then an empty batch that ends the loop.
            while (batch.GetCount() < AVAILABILITY_BATCH_SIZE && worker.PopNext(proxy))
                batch.AddTail(proxy);
            return !batch.IsEmpty();
        },
        [&] {
            // The thread gets its own heap copy of the batch, and the shared batch is cleared for
            // the next unit.
            CProxyList* pCopy = new CProxyList(10);
            pCopy->AddTail(&batch);
            batch.RemoveAll();
            return StartTestThread(CheckProxyBatchProc, pCopy);
        });
    return 0;
}

UINT AFX_CDECL TestSpeedThreadProc(LPVOID)
{
    TestProxySpeed(GetProxyList());
    return 0;
}

UINT AFX_CDECL TestAvailabilityThreadProc(LPVOID)
{
    TestProxyAvailability(GetProxyList());
    return 0;
}

bool StartProxyTestThread(bool bSpeed)
{
    // libcurl's global set-up on the user-interface thread, where the server
    // requests set it up and release it too: never two threads at once.
    EnsureCurlForTests();
    DriverStart* pStart = new DriverStart;
    pStart->pfnDriver = bSpeed ? TestSpeedThreadProc : TestAvailabilityThreadProc;
    // The count is raised before the thread starts, so IsProxyTestRunning is already true on
    // return; a failed start undoes it.
    ++s_nDriverThreads;
    if (AfxBeginThread(CountedDriverProc, pStart) != NULL)
        return true;
    --s_nDriverThreads;
    delete pStart;
    return false;
}

void WaitForProxyTestThreads()
{
    while (s_nDriverThreads > 0)
        ::Sleep(RUN_POLL_MS);
}

bool IsProxyTestRunning()
{
    return s_nDriverThreads > 0;
}
