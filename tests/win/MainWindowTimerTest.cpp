// The password renewal timers on the real main window: timer 2's tick arms
// timer 3 once the due time has passed, at most once a day and not within an
// hour of the last renewal; the relay's renewal message arms it a tenth of a
// second ahead. Whether timer 3 is armed is read off the window by taking it
// down again (KillTimer succeeds only for a timer that exists), and when it
// falls due its message is taken off the queue unhandled, so it never asks
// the maker's server from here.
#include "app/CorvaneMessages.h"
#include "net/CheckInState.h"
#include "net/WorkerMessages.h"
#include "tests/support/ScopedOverride.h"
#include "tests/win/MainWindowProbe.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MainWindowTimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitTestControls();
        ASSERT_TRUE(m_probe.Create());
        // Nothing of the start-up ran: no renewal timer yet.
        ASSERT_FALSE(TimerThreeArmed());
    }
    void TearDown() override { m_probe.DestroyWindow(); }

    void Tick(UINT_PTR nTimer) { ::SendMessageW(m_probe.m_hWnd, WM_TIMER, nTimer, 0); }

    // True when timer 3 was armed on the window; it is taken down meanwhile.
    bool TimerThreeArmed() { return ::KillTimer(m_probe.m_hWnd, TIMER_PASSWORD_REQUEST) != FALSE; }

    // The window's timers read and write the process's record.
    CScopedOverride<CCheckInState> m_state{ GetCheckInState(), CCheckInState() };
    CMainWindowProbe m_probe;
};

}  // namespace

TEST_F(MainWindowTimerTest, TimerTwoArmsTimerThreeOnceTheDueTimeHasPassed)
{
    const RenewalTime now = CurrentRenewalTime();
    struct Case
    {
        const char* name;
        RenewalTime next;
        RenewalTime last;
        bool armed;
        RenewalTime nextAfter;
    };
    const Case cases[] = {
        { "due an hour from now", now + 3600, 0, false, now + 3600 },
        { "due a minute ago", now - 60, 0, true, now - 60 + 86400 },
        { "due a minute ago, renewed ten minutes ago", now - 60, now - 600, false, now - 60 + 86400 },
        { "due a minute ago, renewed two hours ago", now - 60, now - 7200, true, now - 60 + 86400 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetCheckInState().SetNextPasswordTime(c.next);
        GetCheckInState().NotePasswordRequest(c.last);
        Tick(TIMER_PASSWORD_CHECK);
        EXPECT_EQ(c.armed, TimerThreeArmed());
        EXPECT_EQ(c.nextAfter, GetCheckInState().GetNextPasswordTime());
    }
}

TEST_F(MainWindowTimerTest, TimerTwoArmsTimerThreeOnceADay)
{
    const RenewalTime now = CurrentRenewalTime();
    GetCheckInState().SetNextPasswordTime(now - 60);
    Tick(TIMER_PASSWORD_CHECK);
    EXPECT_TRUE(TimerThreeArmed());
    // The next ticks of the same day find the due time a day ahead.
    for (int i = 0; i < 3; ++i) {
        Tick(TIMER_PASSWORD_CHECK);
        EXPECT_FALSE(TimerThreeArmed()) << "tick " << i;
    }
    EXPECT_EQ(now - 60 + 86400, GetCheckInState().GetNextPasswordTime());
    // A day later it is due again.
    GetCheckInState().SetNextPasswordTime(now - 60);
    Tick(TIMER_PASSWORD_CHECK);
    EXPECT_TRUE(TimerThreeArmed());
}

TEST_F(MainWindowTimerTest, RenewalMessageArmsTimerThreeOnTheWindowsThread)
{
    for (int n = 0; n < 2; ++n) {
        ::SendMessageW(m_probe.m_hWnd, WM_RENEW_PASSWORD_NOW, 0, 0);
        EXPECT_TRUE(TimerThreeArmed()) << n;
    }
    // Posted, as a relay thread does: armed once the window handles it.
    ::PostMessageW(m_probe.m_hWnd, WM_RENEW_PASSWORD_NOW, 0, 0);
    MSG msg;
    while (::PeekMessageW(&msg, m_probe.m_hWnd, WM_RENEW_PASSWORD_NOW, WM_RENEW_PASSWORD_NOW, PM_REMOVE))
        ::DispatchMessageW(&msg);
    EXPECT_TRUE(TimerThreeArmed());
}

// The relay's renewal is due a tenth of a second after its message: timer 3
// falls due after a reference timer of 50 ms set just before the message and
// before one of 200 ms set just after it. The window's timers are taken in
// the order they fall due, so the order, not a clock, pins the delay.
TEST_F(MainWindowTimerTest, RenewalMessageArmsTimerThreeForATenthOfASecond)
{
    const UINT_PTR kSooner = 101, kLater = 102;
    const HWND hWnd = m_probe.m_hWnd;
    ASSERT_NE(0u, ::SetTimer(hWnd, kSooner, 50, NULL));
    ::SendMessageW(hWnd, WM_RENEW_PASSWORD_NOW, 0, 0);
    ASSERT_NE(0u, ::SetTimer(hWnd, kLater, 200, NULL));

    std::vector<UINT_PTR> order;
    const DWORD dwStart = ::GetTickCount();
    while (order.size() < 3 && ::GetTickCount() - dwStart < 10000) {
        MSG msg;
        if (::PeekMessageW(&msg, hWnd, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            ::KillTimer(hWnd, msg.wParam);
            order.push_back(msg.wParam);
        } else {
            ::MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_TIMER);
        }
    }
    EXPECT_EQ((std::vector<UINT_PTR>{ kSooner, TIMER_PASSWORD_REQUEST, kLater }), order);
}
