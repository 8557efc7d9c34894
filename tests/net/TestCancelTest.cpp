// Stopping a run: the stop flag and the cleared running flag, as the
// progress dialog's Cancel sets them, end a run promptly, keep what finished
// before them; the next run works.
#include "tests/net/ProxyRunFixture.h"
#include "tests/support/LoopbackListener.h"

#include <winsock2.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace proxyrun;

namespace {

// A proxy on a loopback port of its own: the first connections it takes get
// the test page at once, every later one is held unanswered until the client
// goes. The page says "Connection: close", so libcurl closes an answered
// connection only once it has taken the whole reply: each such close is a
// finished transfer.
class CAnswerThenHoldProxy
{
public:
    explicit CAnswerThenHoldProxy(int nAnswered) : m_nAnswered(nAnswered)
    {
        if (!m_listener.Ok())
            return;
        u_long nonBlocking = 1;
        ioctlsocket(m_listener.Socket(), FIONBIO, &nonBlocking);
        m_nPort = m_listener.Port();
        m_thread = std::thread([this] { Serve(); });
    }
    ~CAnswerThenHoldProxy()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (Connection& c : m_connections)
            closesocket(c.s);
    }
    CAnswerThenHoldProxy(const CAnswerThenHoldProxy&) = delete;
    CAnswerThenHoldProxy& operator=(const CAnswerThenHoldProxy&) = delete;

    int Port() const { return m_nPort; }
    // Answered connections the client has closed.
    int Finished()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nFinished;
    }
    // Connections whose request is held now.
    int Held()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nHeld;
    }

private:
    struct Connection
    {
        SOCKET s;
        std::string head;
        bool bAnswer;
        bool bTaken;  // the whole request is in
    };

    void Serve()
    {
        const std::string body = "<html><body><p>The search engine is up today.</p></body></html>";
        const std::string reply =
            "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nConnection: close\r\n\r\n" + body;
        int nAccepted = 0;
        while (!m_bStop) {
            std::vector<WSAPOLLFD> fds;
            fds.push_back({ m_listener.Socket(), POLLRDNORM, 0 });
            for (Connection& c : m_connections)
                fds.push_back({ c.s, POLLRDNORM, 0 });
            WSAPoll(fds.data(), (ULONG)fds.size(), 20);
            for (SOCKET s; (s = accept(m_listener.Socket(), NULL, NULL)) != INVALID_SOCKET;) {
                u_long nonBlocking = 1;
                ioctlsocket(s, FIONBIO, &nonBlocking);
                m_connections.push_back({ s, std::string(), nAccepted++ < m_nAnswered, false });
            }
            for (size_t i = 0; i < m_connections.size();) {
                Connection& c = m_connections[i];
                char buffer[2048];
                int n = recv(c.s, buffer, sizeof(buffer), 0);
                if (n > 0 && !c.bTaken) {
                    c.head.append(buffer, n);
                    if (c.head.find("\r\n\r\n") != std::string::npos) {
                        c.bTaken = true;
                        if (c.bAnswer) {
                            send(c.s, reply.data(), (int)reply.size(), 0);
                        } else {
                            std::lock_guard<std::mutex> lock(m_mutex);
                            m_nHeld++;
                        }
                    }
                }
                if (n == 0 || (n < 0 && WSAGetLastError() != WSAEWOULDBLOCK)) {
                    {
                        std::lock_guard<std::mutex> lock(m_mutex);
                        if (c.bTaken && c.bAnswer)
                            m_nFinished++;
                        else if (c.bTaken)
                            m_nHeld--;
                    }
                    closesocket(c.s);
                    m_connections.erase(m_connections.begin() + i);
                    continue;
                }
                ++i;
            }
        }
    }

    const int m_nAnswered;
    LoopbackListener m_listener;
    int m_nPort = 0;
    std::vector<Connection> m_connections;  // the serving thread's own
    std::mutex m_mutex;                     // guards the two below
    int m_nFinished = 0;
    int m_nHeld = 0;
    std::atomic<bool> m_bStop{ false };
    std::thread m_thread;
};

class TestCancelTest : public ProxyRunTest
{
protected:
    // Runs the driver on a thread of its own, as the main window does.
    void Start(bool bSpeed, CProxyList& list)
    {
        m_bSpeed = bSpeed;
        m_bDriverDone = false;
        m_driver = std::thread([this, &list] {
            m_bResult = m_bSpeed ? TestProxySpeed(list) : TestProxyAvailability(list);
            m_bDriverDone = true;
        });
    }
    void Cancel()
    {
        g_bStopTest = true;
        if (m_bSpeed)
            GetTestSpeedWorker().m_bRunning = false;
        else
            GetCheckAnonymousWorker().m_bRunning = false;
    }
    bool WaitForFinish(DWORD dwLimitMs)
    {
        bool bFinished = m_counter.PumpUntil([&] { return m_counter.m_nFinished == 1; }, dwLimitMs);
        if (m_driver.joinable())
            m_driver.join();
        return bFinished;
    }
    void TearDown() override
    {
        if (m_driver.joinable())
            m_driver.join();
        ProxyRunTest::TearDown();
    }

    std::thread m_driver;
    bool m_bSpeed = true;
    std::atomic<bool> m_bDriverDone{ false };
    bool m_bResult = false;
};

TEST_F(TestCancelTest, SpeedRunKeepsWhatPassedBeforeTheStop)
{
    // One thread: the good proxy first, then a silent one holding the run.
    SetTimeoutSeconds(20);
    GetTestSpeedWorker().m_nMaxThreads = 1;
    CProxyList list;
    Fill(list, { Proxy(kGood), Proxy(kSilent), Proxy(world::kOpenProxyPort), Proxy(kSlow) });
    Start(true, list);
    ASSERT_TRUE(m_counter.PumpUntil([&] { return m_counter.m_steps.size() == 1; }));
    Sleep(300);  // the silent proxy's fetches are under way
    DWORD dwCancel = GetTickCount();
    Cancel();
    ASSERT_TRUE(WaitForFinish(kRunLimitMs));
    // Well inside the 20 s time-out the silent proxy would have taken.
    EXPECT_LT(GetTickCount() - dwCancel, 8000u);
    EXPECT_TRUE(m_bResult);
    EXPECT_EQ((std::vector<int>{ kGood }), Ports(list));
    EXPECT_EQ(2u, m_counter.m_steps.size());  // the stopped proxy still reports
    ExpectWorkerEmpty(GetTestSpeedWorker());

    // A second run after the cancelled one (the dialog clears the flag).
    g_bStopTest = false;
    m_counter.m_nFinished = 0;
    m_counter.m_steps.clear();
    SetTimeoutSeconds(2);
    Fill(list, { Proxy(kSlow), Proxy(kGood), Proxy(world::kProxyPorts[1]) });
    Start(true, list);
    ASSERT_TRUE(WaitForFinish(kRunLimitMs));
    EXPECT_EQ(3, list.GetCount());
    EXPECT_EQ(kSlow, list.GetTail().m_nPort);  // the slowest comes last
    EXPECT_EQ(3u, m_counter.m_steps.size());
    ExpectWorkerEmpty(GetTestSpeedWorker());
}

TEST_F(TestCancelTest, AvailabilityRunStopsStartingBatches)
{
    SetTimeoutSeconds(20);
    GetCheckAnonymousWorker().m_nMaxThreads = 1;
    CProxyList list;
    // First batch: five silent ones (distinct by address text), then good ones.
    const char* const silentAddresses[] = { "127.0.0.1", "localhost", "127.1", "127.0.1", "0x7f.0.0.1" };
    for (const char* pszAddress : silentAddresses) {
        CProxy silent(pszAddress, kSilent, -1, 0, 0, PROXY_SPEED_UNMEASURED);
        list.AddTail(silent);
    }
    CProxy good = Proxy(kGood);
    list.AddTail(good);
    CProxy open = Proxy(world::kOpenProxyPort);
    list.AddTail(open);
    Start(false, list);
    Sleep(1000);
    DWORD dwCancel = GetTickCount();
    Cancel();
    ASSERT_TRUE(WaitForFinish(kRunLimitMs));
    EXPECT_LT(GetTickCount() - dwCancel, 8000u);
    EXPECT_TRUE(list.IsEmpty());
    // Only the batch in flight reported; the second batch never started.
    EXPECT_EQ((std::vector<int>{ 5 }), m_counter.m_steps);
    ExpectWorkerEmpty(GetCheckAnonymousWorker());

    g_bStopTest = false;
    m_counter.m_nFinished = 0;
    SetTimeoutSeconds(2);
    Fill(list, { Proxy(kGood), Proxy(world::kOpenProxyPort) });
    Start(false, list);
    ASSERT_TRUE(WaitForFinish(kRunLimitMs));
    EXPECT_EQ(2, list.GetCount());
}

// A stop while a thread's transfers are partly done: those that finished
// before it are still read and count. Each peer answers its first
// connections and holds the rest; the stop comes once libcurl has closed
// every answered one, that is, taken its whole reply.
TEST_F(TestCancelTest, TransfersFinishedBeforeTheStopStillCount)
{
    struct Case
    {
        const char* name;
        bool bSpeed;
        std::vector<int> answered;  // connections answered, per proxy
        int nHeld;                  // connections held in all
        int nUptime;                // of the first proxy, the one kept
    };
    const Case cases[] = {
        // One batch of two: one proxy answers, the other holds the batch.
        { "availability", false, { 1, 0 }, 1, 0 },
        // One proxy: two of its five fetches answered, three held.
        { "speed", true, { 2 }, 3, 2 },
    };
    SetTimeoutSeconds(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<CAnswerThenHoldProxy>> peers;
        CProxyList list;
        int nAnswered = 0;
        for (int n : c.answered) {
            peers.emplace_back(new CAnswerThenHoldProxy(n));
            ASSERT_NE(0, peers.back()->Port());
            CProxy proxy = Proxy(peers.back()->Port());
            list.AddTail(proxy);
            nAnswered += n;
        }
        auto finished = [&] {
            int n = 0;
            for (auto& peer : peers)
                n += peer->Finished();
            return n;
        };
        auto held = [&] {
            int n = 0;
            for (auto& peer : peers)
                n += peer->Held();
            return n;
        };
        g_bStopTest = false;
        m_counter.m_nFinished = 0;
        m_counter.m_steps.clear();
        Start(c.bSpeed, list);
        EXPECT_TRUE(m_counter.PumpUntil([&] { return finished() == nAnswered && held() == c.nHeld; }, 20000))
            << finished() << " finished, " << held() << " held";
        Cancel();
        ASSERT_TRUE(WaitForFinish(kRunLimitMs));

        EXPECT_EQ((std::vector<int>{ peers[0]->Port() }), Ports(list));
        if (!list.IsEmpty()) {
            EXPECT_EQ(c.nUptime, list.GetHead().m_nUptime);
        }
        // The stopped thread still reports its proxies.
        EXPECT_EQ((int)c.answered.size(), m_counter.StepSum());
        CWorker& worker = c.bSpeed ? static_cast<CWorker&>(GetTestSpeedWorker()) : GetCheckAnonymousWorker();
        ExpectWorkerEmpty(worker);
    }
}

}  // namespace
