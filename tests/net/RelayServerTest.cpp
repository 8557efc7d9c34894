// The relay against real upstreams on loopback: tinyproxy with Basic
// authentication (the world), and the tests' own servers where the bytes the
// relay forwards must be seen exactly.
#include "net/CheckInState.h"
#include "tests/support/CheckInStrings.h"
#include "tests/support/LoopbackListener.h"
#include "tests/support/MakerClient.h"
#include "tests/net/RelayFixture.h"
#include "tests/win/MainWindowProbe.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>
#include <iphlpapi.h>

#include <string.h>
#include <string>
#include <thread>
#include <vector>

using namespace relaytest;

TEST_F(RelayServerTest, TinyproxyNeedsTheHeaderAndAcceptsTheRelays)
{
    CTestServer origin;
    ASSERT_TRUE(origin.Ok());
    // Straight to the upstream, without the header: refused.
    SOCKET direct = Connect(kAuthProxy);
    ASSERT_NE(INVALID_SOCKET, direct);
    SendAll(direct, Get(origin.Port(), "/direct"));
    Reply refused = Receive(direct, false);
    closesocket(direct);
    EXPECT_NE(std::string::npos, refused.data.find(" 407 ")) << refused.data;

    // Through the relay: authorized and answered by the origin.
    Reply reply = Exchange(Get(origin.Port(), "/through"), false);
    EXPECT_EQ(0u, reply.data.find("HTTP/1.")) << reply.data;
    EXPECT_NE(std::string::npos, reply.data.find(" 200 ")) << reply.data;
    EXPECT_EQ("ok", BodyOf(reply.data));
    ASSERT_EQ(1u, origin.Heads().size());
}

TEST_F(RelayServerTest, HeaderIsTheSecondLineAndDecodesToTheCredentials)
{
    CTestServer upstream;
    ASSERT_TRUE(g_relayServer.SetUpstream("127.0.0.1", upstream.Port()));
    std::string request = "GET http://example.test/ HTTP/1.1\r\nHost: example.test\r\n\r\n";
    Reply reply = Exchange(request);
    ASSERT_EQ("ok", BodyOf(reply.data));
    std::vector<std::string> heads = upstream.Heads();
    ASSERT_EQ(1u, heads.size());
    std::string line = "Proxy-Authorization: Basic Y29ydmFuZTp0ZXNzYWx5LXJlbGF5LXBhc3M=\r\n";
    EXPECT_EQ("GET http://example.test/ HTTP/1.1\r\n" + line + "Host: example.test\r\n\r\n", heads[0]);
    // The forwarded block grew by exactly the header line.
    EXPECT_EQ(request.size() + line.size(), heads[0].size());
}

TEST_F(RelayServerTest, LowerCaseMethodGetsNoHeader)
{
    CTestServer upstream;
    ASSERT_TRUE(g_relayServer.SetUpstream("127.0.0.1", upstream.Port()));
    Reply reply = Exchange("get http://example.test/ HTTP/1.1\r\n\r\n");
    ASSERT_EQ("ok", BodyOf(reply.data));
    ASSERT_EQ(1u, upstream.Heads().size());
    EXPECT_EQ("get http://example.test/ HTTP/1.1\r\n\r\n", upstream.Heads()[0]);
}

TEST_F(RelayServerTest, UpstreamBlocksThatLookLikeRequestsGetNoHeader)
{
    // An upstream of our own that answers with a block starting with a
    // method name: only the browser's blocks get the header.
    LoopbackListener listener;
    ASSERT_TRUE(listener.Ok());
    ASSERT_TRUE(g_relayServer.SetUpstream("127.0.0.1", listener.Port()));
    const std::string answer = "GET /from-upstream HTTP/1.1\r\nHost: browser.test\r\n\r\n";
    std::thread upstream([&] {
        SOCKET s = accept(listener.Socket(), nullptr, nullptr);
        if (s == INVALID_SOCKET)
            return;
        char buffer[8192];
        recv(s, buffer, sizeof(buffer), 0);
        SendAll(s, answer);
        shutdown(s, SD_SEND);
        Receive(s, false);
        closesocket(s);
    });
    Reply reply = Exchange("GET http://example.test/ HTTP/1.1\r\n\r\n", false);
    upstream.join();
    EXPECT_EQ(answer, reply.data);
}

TEST_F(RelayServerTest, EveryRequestOfAKeepAliveConnectionGetsTheHeader)
{
    CTestServer upstream;
    ASSERT_TRUE(g_relayServer.SetUpstream("127.0.0.1", upstream.Port()));
    SOCKET s = Connect(m_port);
    ASSERT_NE(INVALID_SOCKET, s);
    for (int i = 0; i < 5; ++i) {
        std::string body = "body " + std::to_string(i);
        std::string request = (i % 2 ? "POST" : "GET") + std::string(" http://h/") + std::to_string(i) +
                              " HTTP/1.1\r\nContent-Length: " + std::to_string(i % 2 ? body.size() : 0) + "\r\n\r\n" +
                              (i % 2 ? body : "");
        ASSERT_TRUE(SendAll(s, request));
        Reply reply = Receive(s);
        EXPECT_EQ(i % 2 ? body : "ok", BodyOf(reply.data)) << i;
    }
    closesocket(s);
    std::vector<std::string> heads = upstream.Heads();
    ASSERT_EQ(5u, heads.size());
    for (const std::string& head : heads) {
        size_t first = head.find("\r\n");
        EXPECT_EQ(first + 2, head.find("Proxy-Authorization: Basic "));
    }
    EXPECT_EQ(1, upstream.Connections());
}

TEST_F(RelayServerTest, ConnectTunnelCarriesArbitraryBytesUnchanged)
{
    CTestServer upstream;
    ASSERT_TRUE(g_relayServer.SetUpstream("127.0.0.1", upstream.Port()));
    SOCKET s = Connect(m_port);
    ASSERT_NE(INVALID_SOCKET, s);
    ASSERT_TRUE(SendAll(s, "CONNECT example.test:443 HTTP/1.1\r\nHost: example.test:443\r\n\r\n"));
    Reply established = Receive(s);
    ASSERT_EQ(0u, established.data.find("HTTP/1.1 200")) << established.data;
    ASSERT_NE(std::string::npos, upstream.Heads()[0].find("\r\nProxy-Authorization: Basic "));

    // Binary bytes, and a block that looks like a request line: tunnelled
    // data starting with a method name is a request block to the relay.
    std::string payload;
    for (int i = 0; i < 200000; ++i)
        payload.push_back(static_cast<char>(i * 7 + (i >> 8)));
    payload[0] = '\x16';
    std::string echoed;
    std::thread reader([&] {
        while (echoed.size() < payload.size()) {
            char buffer[65536];
            int n = recv(s, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            echoed.append(buffer, static_cast<size_t>(n));
        }
    });
    EXPECT_TRUE(SendAll(s, payload));
    reader.join();
    closesocket(s);
    EXPECT_TRUE(echoed == payload) << echoed.size() << " of " << payload.size() << " bytes";
}

TEST_F(RelayServerTest, LargeBodiesFlowBothWaysThroughTinyproxy)
{
    CTestServer origin;
    const size_t kDownload = 32 * 1024 * 1024;
    Reply download = Exchange(Get(origin.Port(), "/bytes/" + std::to_string(kDownload)), false);
    std::string body = BodyOf(download.data);
    ASSERT_EQ(kDownload, body.size()) << download.data.substr(0, 200);
    size_t wrong = 0;
    for (size_t i = 0; i < body.size(); ++i)
        wrong += body[i] != BodyByte(i);
    EXPECT_EQ(0u, wrong);

    std::string upload(4 * 1024 * 1024, '\0');
    for (size_t i = 0; i < upload.size(); ++i)
        upload[i] = BodyByte(i * 3 + 1);
    // The head goes in a write of its own, as browsers send it: a first block
    // too long for the header line would be relayed without it.
    std::string head = "POST http://127.0.0.1:" + std::to_string(origin.Port()) +
                       "/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(upload.size()) +
                       "\r\n\r\n";
    SOCKET s = Connect(m_port);
    ASSERT_NE(INVALID_SOCKET, s);
    ASSERT_TRUE(SendAll(s, head));
    Sleep(200);
    std::string echoed;
    std::thread reader([&] { echoed = Receive(s, false).data; });
    EXPECT_TRUE(SendAll(s, upload));
    reader.join();
    closesocket(s);
    EXPECT_TRUE(BodyOf(echoed) == upload) << BodyOf(echoed).size() << " " << echoed.substr(0, 100);
}

TEST_F(RelayServerTest, RequestBlockTooLongForTheHeaderIsRelayedUnchanged)
{
    CTestServer upstream;
    ASSERT_TRUE(g_relayServer.SetUpstream("127.0.0.1", upstream.Port()));
    const size_t kLine = strlen("Proxy-Authorization: Basic Y29ydmFuZTp0ZXNzYWx5LXJlbGF5LXBhc3M=\r\n");
    std::string request = "GET http://h/ HTTP/1.1\r\nX-Fill: ";
    request.append(RELAY_BUFFER_SIZE - kLine - request.size() - 4, 'f');
    request += "\r\n\r\n";
    ASSERT_EQ(RELAY_BUFFER_SIZE - kLine, request.size());
    Reply reply = Exchange(request);
    EXPECT_EQ("ok", BodyOf(reply.data));
    std::vector<std::string> heads = upstream.Heads();
    ASSERT_EQ(1u, heads.size());
    EXPECT_EQ(request, heads[0]);
}

TEST_F(RelayServerTest, CredentialsOfEveryLengthAuthenticate)
{
    CTestServer upstream(CTestServer::CHECK_BASIC);
    ASSERT_TRUE(g_relayServer.SetUpstream("127.0.0.1", upstream.Port()));
    for (int length = 1; length <= 40; ++length) {
        // "user:password" of 'length' characters; length 1 is the colon alone.
        std::string user((length - 1) / 2, 'u');
        std::string password(static_cast<size_t>(length - 1) - user.size(), 'p');
        ASSERT_TRUE(g_relayServer.SetCredentials(user.c_str(), password.c_str()));
        upstream.ExpectCredentials(user + ":" + password);
        Reply reply = Exchange("GET http://h/ HTTP/1.1\r\n\r\n");
        EXPECT_EQ(0u, reply.data.find("HTTP/1.1 200")) << "length " << length << ": " << reply.data;
    }
}

TEST_F(RelayServerTest, AuthRequiredIsHeldBackAndArmsTheRenewalOnlyAfterAnHour)
{
    CMainWindowStandIn mainWindow;
    CTestServer upstream(CTestServer::AUTH_REQUIRED);
    ASSERT_TRUE(g_relayServer.SetUpstream("127.0.0.1", upstream.Port()));
    CScopedOverride<CCheckInState> state(GetCheckInState(), CCheckInState());

    struct Case
    {
        const char* name;
        RenewalTime secondsAgo;  // of the last password request
        bool armed;
    };
    // Both sides of the hour; the side short of it leaves ten seconds for
    // the exchange before the relay reads the clock.
    const Case cases[] = {
        { "an hour and a second ago", 3601, true },
        { "ten seconds short of an hour ago", 3590, false },
        { "a minute ago", 60, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetCheckInState().NotePasswordRequest(CurrentRenewalTime() - c.secondsAgo);
        size_t before = upstream.Heads().size();
        SOCKET s = Connect(m_port, 1500);
        ASSERT_NE(INVALID_SOCKET, s);
        SendAll(s, "GET http://h/ HTTP/1.1\r\n\r\n");
        ASSERT_TRUE(WaitFor([&] { return upstream.Heads().size() > before; }));
        EXPECT_EQ(c.armed, mainWindow.SawRenewalRequest(c.armed ? 10000 : 1500));
        Reply reply = Receive(s);
        EXPECT_TRUE(reply.timedOut);  // nothing reached the browser
        EXPECT_EQ("", reply.data);
        // The held-back upstream record goes when the browser side closes.
        EXPECT_EQ(2, g_relayServer.GetConnectionCount());
        closesocket(s);
        EXPECT_TRUE(WaitFor([] { return g_relayServer.GetConnectionCount() == 0; }));
    }
    EXPECT_FALSE(mainWindow.SawForeignTimer());
}

// The whole road of a renewal that a 407 asks for, on the real main window:
// the relay's message, timer 3 on the window's thread, the maker's server.
// The request counts as the last renewal, so for the next hour neither a
// further 407 nor timer 2 asks again.
TEST_F(RelayServerTest, AuthRequiredRenewsThePasswordOnceAnHour)
{
    maker::ScopedReset maker;
    InitTestControls();
    CMainWindowProbe mainWindow;
    ASSERT_TRUE(mainWindow.Create());
    CScopedOverride<HWND> mainWnd(g_hMainWnd, mainWindow.m_hWnd);
    CTestServer upstream(CTestServer::AUTH_REQUIRED);
    ASSERT_TRUE(g_relayServer.SetUpstream("127.0.0.1", upstream.Port()));
    CScopedOverride<CCheckInState> state(GetCheckInState(), CCheckInState());
    // The daily renewal is due too, and the last one was two hours ago.
    GetCheckInState().SetNextPasswordTime(CurrentRenewalTime() - 60);
    GetCheckInState().NotePasswordRequest(CurrentRenewalTime() - 7200);

    const RenewalTime before = CurrentRenewalTime();
    SOCKET first = Connect(m_port, 1500);
    ASSERT_NE(INVALID_SOCKET, first);
    SendAll(first, "GET http://h/ HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(PumpUntil([] { return ProxyPasswordOf(GetCheckInState()) == world::kProxyPassword; }, 15000))
        << "no renewal";
    const RenewalTime after = CurrentRenewalTime();
    closesocket(first);
    EXPECT_EQ(1, maker::RequestCount(maker::kStartPath));
    const std::string body = maker::LastRequest(maker::kStartPath);
    EXPECT_NE(std::string::npos, body.find("&OperationType=5")) << body;
    EXPECT_GE(GetCheckInState().GetLastPasswordRequestTime(), before);
    EXPECT_LE(GetCheckInState().GetLastPasswordRequestTime(), after);

    // A further 407 within the hour: held back, and no renewal.
    const size_t heads = upstream.Heads().size();
    SOCKET second = Connect(m_port, 1500);
    ASSERT_NE(INVALID_SOCKET, second);
    SendAll(second, "GET http://h/ HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(WaitFor([&] { return upstream.Heads().size() > heads; }));
    // Time for the relay's message and a timer of a tenth of a second.
    PumpUntil([] { return false; }, 1500);
    closesocket(second);
    EXPECT_FALSE(::KillTimer(mainWindow.m_hWnd, TIMER_PASSWORD_REQUEST));
    EXPECT_EQ(1, maker::RequestCount(maker::kStartPath));

    // Timer 2 finds the daily renewal due, and waits out the hour too.
    ::SendMessageW(mainWindow.m_hWnd, WM_TIMER, TIMER_PASSWORD_CHECK, 0);
    EXPECT_FALSE(::KillTimer(mainWindow.m_hWnd, TIMER_PASSWORD_REQUEST));
}

// tinyproxy answers wrong credentials with 401, which passes, and a request
// without the header with 407, which the relay holds back.
TEST_F(RelayServerTest, TinyproxysAuthRequiredIsHeldBackAndArmsTheRenewal)
{
    CMainWindowStandIn mainWindow;
    CTestServer origin;
    // No renewal asked for yet.
    CScopedOverride<CCheckInState> state(GetCheckInState(), CCheckInState());

    ASSERT_TRUE(g_relayServer.SetCredentials(world::kProxyUser, "stale-password"));
    Reply wrong = Exchange(Get(origin.Port(), "/"), false);
    EXPECT_EQ(0u, wrong.data.find("HTTP/1.0 401")) << wrong.data.substr(0, 100);
    EXPECT_FALSE(mainWindow.SawRenewalRequest(500));

    // A block too long for the header line goes on without it.
    ASSERT_TRUE(g_relayServer.SetCredentials(world::kProxyUser, world::kProxyPassword));
    std::string request = Get(origin.Port(), "/");
    // 40 bytes short of a full buffer: less room than the header line needs.
    request.insert(request.size() - 2, "X-Fill: " + std::string(RELAY_BUFFER_SIZE - 50 - request.size(), 'f') + "\r\n");
    ASSERT_EQ((size_t)RELAY_BUFFER_SIZE - 40, request.size());
    SOCKET s = Connect(m_port, 2000);
    ASSERT_NE(INVALID_SOCKET, s);
    SendAll(s, request);
    EXPECT_TRUE(mainWindow.SawRenewalRequest(15000));
    Reply reply = Receive(s);
    EXPECT_TRUE(reply.timedOut);
    EXPECT_EQ("", reply.data);
    closesocket(s);
    EXPECT_FALSE(mainWindow.SawForeignTimer());
}

TEST_F(RelayServerTest, OverLongCredentialsAreRefusedAndTheOldOnesKeepWorking)
{
    CTestServer origin;
    {
        CScopedOverride<CCheckInState> state(GetCheckInState(), CCheckInState(&g_relayServer));
        ASSERT_TRUE(GetCheckInState().SetProxyPassword(std::string(63, 'p').c_str(), nullptr));
        EXPECT_FALSE(GetCheckInState().SetRelayCredentials(std::string(90, 'u').c_str()));  // 90 + 1 + 63 > 149
        EXPECT_FALSE(GetCheckInState().SetRelayCredentials(nullptr));
    }

    Reply reply = Exchange(Get(origin.Port(), "/"), false);
    EXPECT_NE(std::string::npos, reply.data.find(" 200 ")) << reply.data;
}

TEST_F(RelayServerTest, NoUpstreamChosenGoesToPort8080)
{
    CTestServer fallback(CTestServer::ANSWER, RELAY_DEFAULT_UPSTREAM_PORT);
    if (!fallback.Ok())
        GTEST_SKIP() << "port 8080 is in use on this machine";
    ASSERT_TRUE(g_relayServer.SetUpstream("", 0));
    Reply reply = Exchange("GET http://h/fallback HTTP/1.1\r\n\r\n");
    EXPECT_EQ("ok", BodyOf(reply.data));
    ASSERT_EQ(1u, fallback.Heads().size());
    EXPECT_EQ(0u, fallback.Heads()[0].find("GET http://h/fallback"));
}

TEST_F(RelayServerTest, RefusedUpstreamClosesTheBrowserSide)
{
    // A port that was just free: nothing listens there.
    unsigned short closedPort;
    {
        CTestServer gone;
        closedPort = gone.Port();
    }
    ASSERT_TRUE(g_relayServer.SetUpstream("127.0.0.1", closedPort));
    Reply reply = Exchange("GET http://h/ HTTP/1.1\r\n\r\n", false);
    EXPECT_TRUE(reply.closed);
    EXPECT_EQ("", reply.data);
    // An unresolvable name fails the same way.
    ASSERT_TRUE(g_relayServer.SetUpstream("no-such-host.invalid", 80));
    reply = Exchange("GET http://h/ HTTP/1.1\r\n\r\n", false);
    EXPECT_TRUE(reply.closed);
}

TEST_F(RelayServerTest, OpenPairsKeepTheirUpstreamAfterASwitch)
{
    CTestServer first, second;
    ASSERT_TRUE(g_relayServer.SetUpstream("127.0.0.1", first.Port()));
    SOCKET old = Connect(m_port);
    ASSERT_TRUE(SendAll(old, "GET http://h/1 HTTP/1.1\r\n\r\n"));
    EXPECT_EQ("ok", BodyOf(Receive(old).data));

    ASSERT_TRUE(g_relayServer.SetUpstream("127.0.0.1", second.Port()));
    EXPECT_EQ("ok", BodyOf(Exchange("GET http://h/new HTTP/1.1\r\n\r\n").data));
    ASSERT_TRUE(SendAll(old, "GET http://h/2 HTTP/1.1\r\n\r\n"));
    EXPECT_EQ("ok", BodyOf(Receive(old).data));
    closesocket(old);

    EXPECT_EQ(2u, first.Heads().size());
    ASSERT_EQ(1u, second.Heads().size());
    EXPECT_EQ(0u, second.Heads()[0].find("GET http://h/new"));
}

TEST_F(RelayServerTest, ManyConcurrentConnectionsWithAbruptClosesLeaveNoRecords)
{
    CTestServer upstream;
    upstream.SetAbortEveryThird(true);
    ASSERT_TRUE(g_relayServer.SetUpstream("127.0.0.1", upstream.Port()));
    const int kClients = 300;
    std::atomic<int> answered(0);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([this, i, &answered] {
            SOCKET s = Connect(m_port, 20000);
            if (s == INVALID_SOCKET)
                return;
            std::string request = "GET http://h/bytes/" + std::to_string(1000 + i * 97) + " HTTP/1.1\r\n\r\n";
            switch (i % 5) {
            case 0:  // gone before sending anything
                Abort(s);
                return;
            case 1:  // reset right after the request
                SendAll(s, request);
                Abort(s);
                return;
            case 2:  // closed while the answer comes
                SendAll(s, request);
                Sleep(i % 7);
                closesocket(s);
                return;
            default:
                SendAll(s, request);
                if (BodyOf(Receive(s).data).size() == static_cast<size_t>(1000 + i * 97))
                    ++answered;
                closesocket(s);
            }
        });
    }
    for (std::thread& t : clients)
        t.join();
    EXPECT_GT(answered.load(), 0);
    EXPECT_TRUE(WaitFor([] { return g_relayServer.GetConnectionCount() == 0; }, 60000))
        << g_relayServer.GetConnectionCount() << " records left";
    // Still relaying afterwards.
    upstream.SetAbortEveryThird(false);
    EXPECT_EQ("ok", BodyOf(Exchange("GET http://h/after HTTP/1.1\r\n\r\n").data));
}

TEST_F(RelayServerTest, NoConnectionsOnOtherLocalAddresses)
{
    ULONG size = 16384;
    std::vector<char> buffer(size);
    IP_ADAPTER_ADDRESSES* adapters = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
    if (GetAdaptersAddresses(AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST, NULL, adapters, &size) ==
        ERROR_BUFFER_OVERFLOW) {
        buffer.resize(size);
        adapters = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
        GetAdaptersAddresses(AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST, NULL, adapters, &size);
    }
    std::string other;
    for (IP_ADAPTER_ADDRESSES* a = adapters; a && other.empty(); a = a->Next) {
        for (IP_ADAPTER_UNICAST_ADDRESS* u = a->FirstUnicastAddress; u; u = u->Next) {
            sockaddr_in* in = reinterpret_cast<sockaddr_in*>(u->Address.lpSockaddr);
            if (in->sin_family == AF_INET && (ntohl(in->sin_addr.s_addr) >> 24) != 127) {
                other = inet_ntoa(in->sin_addr);
                break;
            }
        }
    }
    if (other.empty())
        GTEST_SKIP() << "no local address besides loopback";
    SOCKET s = Connect(m_port, 5000, other.c_str());
    EXPECT_EQ(INVALID_SOCKET, s) << "the relay answered on " << other;
    if (s != INVALID_SOCKET)
        closesocket(s);
}
