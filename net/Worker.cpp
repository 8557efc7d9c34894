// The test workers' queue, results and thread count, and the progress notices.
#include "net/Worker.h"

#include "net/StepTimings.h"
#include "proxy/Settings.h"

std::atomic<bool> g_bStopTest{ false };
std::atomic<HWND> g_hProgressWnd{ NULL };

namespace {
// Guards the hand-over of the finish notice between a driver and the
// progress dialog that may not have registered yet.
CCriticalSection& ProgressLock()
{
    // Built on first call, so it exists whenever any progress function runs.
    static CCriticalSection cs;
    return cs;
}

// Read and written only under ProgressLock.
bool s_bFinishPending = false;

// The test threads' locks, with the wait timed while the timings are on.
void LockTimed(CSingleLock& lock)
{
    // The timer's scope ends right after Lock returns, so only the wait is measured, not the time
    // the lock is held.
    CStepTimer wait(STEP_LOCK_WAIT);
    lock.Lock();
}

// Missing settings or a non-positive count fall back to DEFAULT_TEST_THREADS.
int ConfiguredThreadCount()
{
    CSettingTestItem* pTest = GetSettings().GetTest();
    if (pTest == NULL || pTest->m_nThreadCount <= 0)
        return DEFAULT_TEST_THREADS;
    return pTest->m_nThreadCount;
}
}  // namespace

CWorker::CWorker()
    : m_bRunning(false),
      m_bDone(false),
      m_nMaxThreads(0),
      m_nRunning(0),
      m_listAll(10),
      m_listQueue(10),
      m_listResults(10)
{}

CWorker::~CWorker()
{
    m_listAll.RemoveAll();
    m_listQueue.RemoveAll();
    m_listResults.RemoveAll();
}

void CWorker::AddProxies(const CProxyList& list)
{
    CSingleLock lock(&m_csQueue, TRUE);
    POSITION pos = list.GetHeadPosition();
    while (pos != NULL) {
        CProxy proxy = list.GetNext(pos);
        // m_listAll keeps every proxy queued since Clear, even after it has been popped. Queueing
        // a proxy again therefore needs a Clear first.
        if (FindProxy(m_listAll, proxy) != NULL)
            continue;
        m_listAll.AddTail(proxy);
        m_listQueue.AddTail(proxy);
    }
}

bool CWorker::PopNext(CProxy& out)
{
    CSingleLock lock(&m_csQueue);
    LockTimed(lock);
    if (m_listQueue.IsEmpty())
        return false;
    out = m_listQueue.RemoveHead();
    return true;
}

void CWorker::TakeResults(CProxyList& out)
{
    // Emptied before the lock is taken; out is the caller's own list.
    out.RemoveAll();
    CSingleLock lock(&m_csResults, TRUE);
    POSITION pos = m_listResults.GetHeadPosition();
    while (pos != NULL)
        out.AddTail(m_listResults.GetNext(pos));
    m_listResults.RemoveAll();
}

void CWorker::Clear()
{
    {
        CSingleLock lock(&m_csQueue, TRUE);
        m_listAll.RemoveAll();
        m_listQueue.RemoveAll();
    }
    CSingleLock lock(&m_csResults, TRUE);
    m_listResults.RemoveAll();
}

// Both locks are held together, queue first then results. Any other code taking both should use
// the same order.
void CWorker::MoveQueueToResults()
{
    CSingleLock queueLock(&m_csQueue, TRUE);
    CSingleLock resultLock(&m_csResults, TRUE);
    POSITION pos = m_listQueue.GetHeadPosition();
    while (pos != NULL)
        m_listResults.AddTail(m_listQueue.GetNext(pos));
    m_listQueue.RemoveAll();
    resultLock.Unlock();
    queueLock.Unlock();
}

void CWorker::AddResult(const CProxy& proxy)
{
    CSingleLock lock(&m_csResults);
    LockTimed(lock);
    CProxy copy = proxy;
    m_listResults.AddTail(copy);
}

void CWorker::AcquireSlot()
{
    CSingleLock lock(&m_csRunning);
    LockTimed(lock);
    ++m_nRunning;
    CStepTimings::NoteSlotTaken();
}

void CWorker::ReleaseSlot()
{
    CSingleLock lock(&m_csRunning);
    LockTimed(lock);
    // A release without a matching acquire does nothing, and the hold time is noted only on a real
    // decrement.
    if (m_nRunning > 0) {
        --m_nRunning;
        CStepTimings::NoteSlotGiven();
    }
}

CCheckAnonymousWorker::CCheckAnonymousWorker()
{
    // The setting is read once, when the worker is built.
    m_nMaxThreads = ConfiguredThreadCount();
}

CCheckAnonymousWorker::~CCheckAnonymousWorker() {}

CTestSpeedWorker::CTestSpeedWorker()
{
    m_nMaxThreads = ConfiguredThreadCount();
}

CTestSpeedWorker::~CTestSpeedWorker() {}

CCheckAnonymousWorker& GetCheckAnonymousWorker()
{
    // Built on first call, with the settings as they stand then.
    static CCheckAnonymousWorker worker;
    return worker;
}

CTestSpeedWorker& GetTestSpeedWorker()
{
    static CTestSpeedWorker worker;
    return worker;
}

void PostTestProgress(int nFinished)
{
    // Read once, so a concurrent unregister cannot clear the handle between the check and the
    // post.
    HWND hWnd = g_hProgressWnd;
    if (hWnd != NULL)
        ::PostMessageW(hWnd, WM_TEST_PROGRESS, TEST_PROGRESS_STEP, (LPARAM)nFinished);
}

void BeginTestRun()
{
    CSingleLock lock(&ProgressLock(), TRUE);
    // Drops a finish notice left over from an earlier run.
    s_bFinishPending = false;
}

void PostTestFinished()
{
    CSingleLock lock(&ProgressLock(), TRUE);
    // Decided under the same lock RegisterProgressWindow takes, so a dialog registering at the
    // same moment gets either the post or the pending notice, never neither.
    HWND hWnd = g_hProgressWnd;
    if (hWnd != NULL)
        ::PostMessageW(hWnd, WM_TEST_PROGRESS, TEST_PROGRESS_FINISH, 0);
    else
        s_bFinishPending = true;
}

void RegisterProgressWindow(HWND hWnd)
{
    CSingleLock lock(&ProgressLock(), TRUE);
    g_hProgressWnd = hWnd;
    // A pending notice is delivered once. Registering NULL keeps it pending.
    if (s_bFinishPending && hWnd != NULL) {
        s_bFinishPending = false;
        ::PostMessageW(hWnd, WM_TEST_PROGRESS, TEST_PROGRESS_FINISH, 0);
    }
}

void UnregisterProgressWindow()
{
    CSingleLock lock(&ProgressLock(), TRUE);
    // Leaves any pending notice as it is.
    g_hProgressWnd = NULL;
}
