// The worker's queue, duplicate filter and results, the sort of a run's
// results, and the block-page check of the speed test.
#include "net/SpeedMeasurement.h"
#include "net/WorkerRun.h"
#include "net/Worker.h"
#include "proxy/ProxySort.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Builds a proxy that sets only the address, port, speed and type, with the other constructor
// arguments fixed. Each test then differs only in the fields it checks.
CProxy P(const char* pszIP, int nPort, int nSpeed = PROXY_SPEED_UNMEASURED, int nType = 0)
{
    return CProxy(pszIP, nPort, -1, nType, 0, nSpeed);
}

// Replaces the list's contents with the given proxies, in order. One list object can then be
// reused for a second AddProxies call in the same test.
void Fill(CProxyList& list, std::vector<CProxy> proxies)
{
    list.RemoveAll();
    for (CProxy& proxy : proxies)
        list.AddTail(proxy);
}

// Collects the ports in list order. The tests use ports as identities because the proxies in each
// case differ by port or by address text.
std::vector<int> Ports(const CProxyList& list)
{
    std::vector<int> ports;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        ports.push_back(list.GetNext(pos).m_nPort);
    return ports;
}

TEST(WorkerTest, StartsIdleAndEmpty)
{
    CWorker worker;
    EXPECT_FALSE(worker.m_bRunning);
    EXPECT_FALSE(worker.m_bDone);
    EXPECT_EQ(0, worker.m_nRunning);
    EXPECT_EQ(0, worker.m_nMaxThreads);
    CProxy out;
    EXPECT_FALSE(worker.PopNext(out));
}

TEST(WorkerTest, DuplicatesAreQueuedOnceUntilClear)
{
    CWorker worker;
    CProxyList list;
    // Same address and port with another type: a duplicate; another port: not.
    Fill(list, { P("10.0.0.1", 80, 5, 1), P("10.0.0.1", 8080), P("10.0.0.1", 80, 7, 2), P("10.0.0.01", 80) });
    worker.AddProxies(list);
    // A second list in the same run joins the queue, minus what it holds already.
    Fill(list, { P("10.0.0.1", 8080), P("10.0.0.2", 80) });
    worker.AddProxies(list);

    std::vector<int> ports;
    CProxy out;
    ASSERT_TRUE(worker.PopNext(out));
    EXPECT_EQ(1, out.m_nType);  // the first occurrence, with its own fields
    EXPECT_EQ(5, out.m_nSpeed);
    int n = 1;
    while (worker.PopNext(out))
        ++n;
    EXPECT_EQ(4, n);
    // Taken proxies stay in the filter.
    worker.AddProxies(list);
    EXPECT_FALSE(worker.PopNext(out));
    // Clear empties m_listAll, which also empties the filter, so the same list is queued again.
    worker.Clear();
    EXPECT_TRUE(worker.m_listAll.IsEmpty());
    worker.AddProxies(list);
    EXPECT_TRUE(worker.PopNext(out));
}

TEST(WorkerTest, TakeResultsEmptiesTheTargetAndTheResults)
{
    CWorker worker;
    worker.AddResult(P("10.0.0.1", 1));
    worker.AddResult(P("10.0.0.2", 2));
    CProxyList out;
    Fill(out, { P("10.9.9.9", 99) });
    worker.TakeResults(out);
    // TakeResults replaces the target's contents rather than appending to them, so the earlier
    // port 99 is gone.
    EXPECT_EQ((std::vector<int>{ 1, 2 }), Ports(out));
    EXPECT_TRUE(worker.m_listResults.IsEmpty());
    worker.TakeResults(out);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(WorkerTest, MoveQueueToResultsKeepsOrderAndFilter)
{
    CWorker worker;
    CProxyList list;
    Fill(list, { P("10.0.0.1", 1), P("10.0.0.1", 2), P("10.0.0.1", 3) });
    worker.AddProxies(list);
    CProxy out;
    ASSERT_TRUE(worker.PopNext(out));
    worker.AddResult(out);
    // The untaken ports 2 and 3 are appended after result 1, which leaves the queue empty. All
    // three ports stay in the filter.
    worker.MoveQueueToResults();
    EXPECT_FALSE(worker.PopNext(out));
    worker.AddProxies(list);  // still filtered
    EXPECT_FALSE(worker.PopNext(out));
    CProxyList results;
    worker.TakeResults(results);
    EXPECT_EQ((std::vector<int>{ 1, 2, 3 }), Ports(results));
}

TEST(WorkerTest, SlotCountNeverGoesBelowZero)
{
    CWorker worker;
    // Releasing with no slot taken is held at zero rather than going to -1.
    worker.ReleaseSlot();
    EXPECT_EQ(0, worker.m_nRunning);
    worker.AcquireSlot();
    worker.AcquireSlot();
    worker.ReleaseSlot();
    EXPECT_EQ(1, worker.m_nRunning);
}

// Eight threads drain 2000 distinct ports together. Each port must come back exactly once, so no
// proxy is handed to two threads and no AddResult is lost.
TEST(WorkerTest, ConcurrentPopsHandEachProxyOutOnce)
{
    CWorker worker;
    CProxyList list;
    for (int i = 0; i < 2000; ++i) {
        CProxy proxy = P("10.1.1.1", i + 1);
        list.AddTail(proxy);
    }
    worker.AddProxies(list);
    // Indexed by port, from 1 to 2000. Index 0 is unused.
    std::vector<int> seen(2001, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            CProxy out;
            while (worker.PopNext(out)) {
                worker.AddResult(out);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    CProxyList results;
    worker.TakeResults(results);
    ASSERT_EQ(2000, results.GetCount());
    for (int port : Ports(results))
        seen[port]++;
    for (int i = 1; i <= 2000; ++i)
        ASSERT_EQ(1, seen[i]) << i;
}

TEST(WorkerTest, SingletonsAreBuiltOnce)
{
    EXPECT_EQ(&GetTestSpeedWorker(), &GetTestSpeedWorker());
    EXPECT_EQ(&GetCheckAnonymousWorker(), &GetCheckAnonymousWorker());
    // Both getters are cast to CWorker* so the two singletons can be compared as the same type.
    // They must be distinct objects.
    EXPECT_NE((CWorker*)&GetTestSpeedWorker(), (CWorker*)&GetCheckAnonymousWorker());
    EXPECT_GE(GetTestSpeedWorker().m_nMaxThreads, 1);
}

TEST(WorkerTest, SortBySpeedIsStableAndFastestFirst)
{
    CProxyList list;
    // The ties at 100 (ports 2, 5) and at 300 (ports 1, 3) keep their input order. Speed 0 sorts
    // first and 3600000 last, giving 6, 2, 5, 1, 3, 4.
    Fill(list, { P("a", 1, 300), P("b", 2, 100), P("c", 3, 300), P("d", 4, 3600000), P("e", 5, 100), P("f", 6, 0) });
    SortProxyList(list, PROXY_SORT_SPEED, true);
    EXPECT_EQ((std::vector<int>{ 6, 2, 5, 1, 3, 4 }), Ports(list));
    CProxyList empty;
    SortProxyList(empty, PROXY_SORT_SPEED, true);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(WorkerTest, EmptyListDriversReturnFalseWithoutTouchingTheWorkers)
{
    CProxyList list;
    // An empty list returns false before the speed worker is started or given any proxy.
    EXPECT_FALSE(TestProxySpeed(list));
    EXPECT_FALSE(TestProxyAvailability(list));
    EXPECT_FALSE(GetTestSpeedWorker().m_bRunning);
    EXPECT_TRUE(GetTestSpeedWorker().m_listAll.IsEmpty());
}

struct PageCase
{
    const char* pszBody;
    bool bClean;
};

TEST(WorkerTest, CleanTestPageRejectsBlockWordsInAnyCase)
{
    // A block word inside a longer word still counts ("errors"), in any letter case. A fragment
    // ("deni") or a split word ("pro xy") does not. Null and empty bodies are never clean.
    const PageCase cases[] = {
        { NULL, false },
        { "", false },
        { "<html>the search engine</html>", true },
        { "An ERROR occurred", false },
        { "403 Forbidden", false },
        { "Access DENIED", false },
        { "we deny this", false },
        { "Are you a Human?", false },
        { "Proxy says hello", false },
        { "errors", false },
        { "deni", true },
        { "pro xy", true },
    };
    for (const PageCase& c : cases)
        EXPECT_EQ(c.bClean, IsCleanTestPage(c.pszBody)) << (c.pszBody ? c.pszBody : "(null)");
}

}  // namespace
