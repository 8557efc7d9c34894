// The loop every dispatcher shares: the thread limit, a thread that does not
// start, a cancel while waiting for a slot, and the end of the run.
#include "net/Worker.h"
#include "net/WorkerRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

struct DispatchCase
{
    const char* pszName;
    int nUnits;
    int nLimit;
    int nFailingStart;         // the start that finds no thread (1-based), 0 for none
    bool bCancelWhileWaiting;  // the first thread cancels once the second unit is taken
    int nTaken;                // expected units taken
    int nStarted;              // expected threads started
};

// Shared with the unit threads; left behind, never freed, when the loop hangs.
struct DispatchRun
{
    CWorker worker;
    DispatchCase c = {};
    std::atomic<int> nTaken{ 0 };
    std::atomic<int> nStartCalls{ 0 };
    std::atomic<int> nStarted{ 0 };
    std::atomic<int> nPeak{ 0 };
};

UINT AFX_CDECL UnitProc(LPVOID pParam)
{
    DispatchRun* pRun = static_cast<DispatchRun*>(pParam);
    const int nNow = pRun->worker.m_nRunning;
    int nPeak = pRun->nPeak;
    while (nNow > nPeak && !pRun->nPeak.compare_exchange_weak(nPeak, nNow)) {}
    if (pRun->c.bCancelWhileWaiting) {
        // Hold the only slot until the dispatcher waits for it with a unit in hand.
        for (int i = 0; i < 500 && pRun->nTaken < 2; ++i)
            ::Sleep(10);
        ::Sleep(50);
        pRun->worker.m_bRunning = false;
    } else {
        ::Sleep(30);
    }
    pRun->worker.ReleaseSlot();
    return 0;
}

UINT AFX_CDECL DispatcherProc(LPVOID pParam)
{
    DispatchRun* pRun = static_cast<DispatchRun*>(pParam);
    DispatchUnits(
        pRun->worker,
        [pRun] {
            if (pRun->nTaken >= pRun->c.nUnits)
                return false;
            ++pRun->nTaken;
            return true;
        },
        [pRun] {
            if (++pRun->nStartCalls == pRun->c.nFailingStart)
                return false;
            if (AfxBeginThread(UnitProc, pRun) == NULL)
                return false;
            ++pRun->nStarted;
            return true;
        });
    return 0;
}

TEST(WorkerRunTest, DispatchUnitsKeepsTheLimitAndEndsEveryRun)
{
    const DispatchCase cases[] = {
        { "every unit, two at a time", 7, 2, 0, false, 7, 7 },
        { "a limit below one counts as one", 3, 0, 0, false, 3, 3 },
        { "a thread that does not start gives its slot back", 5, 1, 2, false, 5, 4 },
        { "a cancel while waiting drops the unit in hand", 4, 1, 0, true, 2, 1 },
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        DispatchRun* pRun = new DispatchRun;
        pRun->c = c;
        pRun->worker.m_nMaxThreads = c.nLimit;
        pRun->worker.m_bRunning = true;
        pRun->worker.m_bDone = false;
        ASSERT_NE(nullptr, AfxBeginThread(DispatcherProc, pRun));
        for (int i = 0; i < 1000 && !pRun->worker.m_bDone; ++i)
            ::Sleep(10);
        if (!pRun->worker.m_bDone) {
            ADD_FAILURE() << "the dispatcher never ended the run";
            continue;  // its threads still use the run
        }
        EXPECT_EQ(c.nTaken, pRun->nTaken.load());
        EXPECT_EQ(c.nStarted, pRun->nStarted.load());
        EXPECT_EQ(0, pRun->worker.m_nRunning) << "every slot is given back before the end";
        EXPECT_LE(pRun->nPeak.load(), std::max(c.nLimit, 1));
        // The dispatcher's own thread may still be returning from the loop.
        ::Sleep(50);
        delete pRun;
    }
}

}  // namespace
