// Tests of the choice of the relay's upstream.
#include "app/CorvaneMessages.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/ScopedOverride.h"
#include "net/RelayServer.h"
#include "net/SpeedMeasurement.h"
#include "net/UpstreamSwitch.h"
#include "proxy/Settings.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <vector>

namespace {

// Each test starts from default settings and an empty proxy list and leaves the list empty; the
// relay upstream and g_hMainWnd are globals that the tests set themselves.
class UpstreamSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetDefaultSettings(GetSettings(), 0);
        GetProxyList().RemoveAll();
    }
    void TearDown() override { GetProxyList().RemoveAll(); }

    void FillList(int count)
    {
        for (int i = 0; i < count; ++i) {
            char ip[16];
            snprintf(ip, sizeof(ip), "10.0.0.%d", i + 1);
            CProxy proxy(ip, 8000 + i, -1, 0, 0, 0);
            GetProxyList().AddTail(proxy);
        }
    }

    // The relay's upstream as a list position (-1 when it is no entry).
    int UpstreamIndex()
    {
        char host[RELAY_HOST_SIZE];
        int port = 0;
        g_relayServer.GetUpstream(host, sizeof(host), port);
        // Port 8003, for example, gives index 3, and a port below 8000 gives -1.
        return port >= 8000 ? port - 8000 : -1;
    }

    // Indices chosen by the first ticks of automatic mode.
    std::vector<int> Ticks(int count, int ratio, int ticks)
    {
        // The ratio is set before filling so the usable head is fixed; StartAutoHide gives the
        // first choice, and each later tick is an advancing switch that the relay must follow.
        GetSettings().GetSwitch()->m_nRatio = ratio;
        FillList(count);
        CHideState state;
        StartAutoHide(state);
        std::vector<int> chosen{ state.m_nCurIndex };
        for (int i = 1; i < ticks; ++i) {
            SwitchToNextProxy(state, true);
            chosen.push_back(state.m_nCurIndex);
            EXPECT_EQ(state.m_nCurIndex, UpstreamIndex());
        }
        return chosen;
    }
};

}  // namespace

TEST_F(UpstreamSwitchTest, UsableCountRoundsUp)
{
    struct Case
    {
        int count, ratio, usable;
    };
    // Each row rounds count times ratio over 100 up: 7 at 50 is 3.5, so 4; 11 at 20 is 2.2, so 3;
    // 101 at 33 is 33.33, so 34; 0 stays 0.
    const Case cases[] = {
        { 7, 50, 4 }, { 3, 20, 1 },  { 1, 20, 1 },  { 1, 100, 1 },   { 5, 100, 5 },
        { 0, 50, 0 }, { 10, 20, 2 }, { 11, 20, 3 }, { 100, 33, 33 }, { 101, 33, 34 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.usable, UsableProxyCount(c.count, c.ratio)) << c.count << " at " << c.ratio;
}

TEST_F(UpstreamSwitchTest, TicksWalkTheUsableHeadOfTheList)
{
    // Only the usable head is walked before wrapping: 7 at 50 gives 4 usable, so 0 to 3 and then 0
    // again; 1 or 3 at 20 gives 1 usable, so the index stays on 0.
    EXPECT_EQ((std::vector<int>{ 0, 1, 2, 3, 4, 0, 1 }), Ticks(5, 100, 7));
    GetProxyList().RemoveAll();
    EXPECT_EQ((std::vector<int>{ 0, 1, 2, 3, 0, 1 }), Ticks(7, 50, 6));
    GetProxyList().RemoveAll();
    EXPECT_EQ((std::vector<int>{ 0, 0, 0 }), Ticks(1, 20, 3));
    GetProxyList().RemoveAll();
    EXPECT_EQ((std::vector<int>{ 0, 0, 0 }), Ticks(3, 20, 3));
}

TEST_F(UpstreamSwitchTest, ShrunkListWrapsToTheFirstEntry)
{
    GetSettings().GetSwitch()->m_nRatio = 100;
    FillList(5);
    CHideState state;
    // Index 4 was valid for five entries, but after two removals three remain, so a non-advancing
    // switch finds it past the end and wraps to 0, updating both the current proxy and the relay.
    state.m_nCurIndex = 4;
    GetProxyList().RemoveTail();
    GetProxyList().RemoveTail();
    SwitchToNextProxy(state, false);  // a removal of the proxy in use
    EXPECT_EQ(0, state.m_nCurIndex);
    EXPECT_EQ(0, UpstreamIndex());
    EXPECT_STREQ("10.0.0.1", state.m_curProxy.m_szIP);
}

TEST_F(UpstreamSwitchTest, EmptyListAndNoIndexKeepThePreviousUpstream)
{
    GetSettings().GetSwitch()->m_nRatio = 100;
    g_relayServer.SetUpstream("127.0.0.9", 9999);
    CHideState state;
    SwitchToNextProxy(state, true);  // empty list
    EXPECT_EQ(-1, state.m_nCurIndex);
    FillList(3);
    SwitchToNextProxy(state, false);  // -1 without advance does nothing
    EXPECT_EQ(-1, state.m_nCurIndex);
    char host[RELAY_HOST_SIZE];
    int port = 0;
    g_relayServer.GetUpstream(host, sizeof(host), port);
    EXPECT_STREQ("127.0.0.9", host);
    EXPECT_EQ(9999, port);
}

// Posted messages of the upstream choice, read back from this thread's queue.
TEST_F(UpstreamSwitchTest, ProxyInUseMessageCarriesTheIndex)
{
    CRecordingWindow main;
    ASSERT_NE(nullptr, main.m_hWnd);
    // Messages posted to g_hMainWnd now land in the recording window until this scope ends.
    CScopedOverride<HWND> mainWnd(g_hMainWnd, main.m_hWnd);
    GetSettings().GetSwitch()->m_nRatio = 100;
    FillList(3);
    CHideState state;
    SetUpstreamProxy(CProxy("10.0.0.2", 8001, -1, 0, 0, 0), state);  // by hand
    state.m_nCurIndex = 1;
    // The by-hand call posts first, with wParam 0 and lParam -1; the switch from index 1 follows
    // with wParam 1 and its new index 2.
    SwitchToNextProxy(state, true);  // automatic

    CRecordingWindow::Message msg;
    ASSERT_TRUE(main.Take(WM_PROXY_IN_USE, &msg));
    EXPECT_EQ(0u, msg.wParam);
    EXPECT_EQ(-1, msg.lParam);
    ASSERT_TRUE(main.Take(WM_PROXY_IN_USE, &msg));
    EXPECT_EQ(1u, msg.wParam);
    EXPECT_EQ(2, msg.lParam);
}

// A re-test's answer: only a failed proxy still at its position leaves the list.
TEST_F(UpstreamSwitchTest, FailedRetestRemovesOnlyTheSameProxyAtItsPosition)
{
    CRecordingWindow main;
    ASSERT_NE(nullptr, main.m_hWnd);
    CScopedOverride<HWND> mainWnd(g_hMainWnd, main.m_hWnd);
    FillList(2);
    CHideState state;
    state.m_nCurIndex = 0;
    auto request = [](const char* ip, int port, int index) {
        CRetestRequest* p = new CRetestRequest;
        p->m_proxy = CProxy(ip, port, -1, 0, 0, 0);
        p->m_nIndex = index;
        return p;
    };
    // None of these three calls removes anything: one passed, one names another IP at position 1,
    // and index 5 is past the two-entry list.
    HandleRetestResult(state, request("10.0.0.2", 8001, 1), true);   // passed
    HandleRetestResult(state, request("10.0.0.9", 8001, 1), false);  // another proxy there now
    HandleRetestResult(state, request("10.0.0.2", 8001, 5), false);  // position gone
    EXPECT_EQ(2, GetProxyList().GetCount());
    EXPECT_FALSE(main.Take(WM_REFRESH_PROXY_LIST));

    // A failure for the same IP and port still at position 1 removes that entry and posts a list
    // refresh.
    HandleRetestResult(state, request("10.0.0.2", 8001, 1), false);
    ASSERT_EQ(1, GetProxyList().GetCount());
    EXPECT_STREQ("10.0.0.1", GetProxyList().GetHead().m_szIP);
    EXPECT_TRUE(main.Take(WM_REFRESH_PROXY_LIST));
    EXPECT_EQ(-1, state.m_nNextIndex);  // nothing after the current one to test
}
