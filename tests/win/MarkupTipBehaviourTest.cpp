// How the mark-up tooltip answers the pointer on a real owner dialog: whose
// tip shows after crossing between two touching buttons. Only the tip's
// public face is used: its window, the timers it arms on that window and
// what it shows.
#include "toolkit/MarkupTip.h"
#include "resource.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const WORD kGetProxy = 1036, kHideIp = 1002, kWide = 1005;

class MarkupTipBehaviourTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitTestControls();
        CTestDialogTemplate tmpl(WS_POPUP | WS_CAPTION | WS_VISIBLE, 300, 160);
        // Get Proxy and Hide IP touch, as on the main window: no gap between
        // them where a move would find no tool.
        tmpl.Add(kGetProxy, 0x80, L"Get Proxy", BS_PUSHBUTTON, 40, 100, 50, 24)
            .Add(kHideIp, 0x80, L"Hide IP", BS_PUSHBUTTON, 90, 100, 50, 24)
            .Add(kWide, 0x80, L"Wide", BS_PUSHBUTTON, 170, 100, 110, 24);
        // The dialog has an owner, so that a point on the dialog itself has a
        // parent to ask for the dialog's own tools.
        ASSERT_TRUE(m_owner.CreateEx(0, L"Static", L"", WS_POPUP, 0, 0, 1, 1, NULL, NULL));
        ASSERT_TRUE(m_dialog.CreateIndirect(tmpl.Get(), &m_owner));
        m_dialog.SetWindowPos(&CWnd::wndTop, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        ASSERT_TRUE(m_tip.Create(&m_dialog));
        m_tip.AddTool(Item(kGetProxy), IDS_TIP_GET_PROXY);
        m_tip.AddTool(Item(kHideIp), IDS_TIP_HIDE_IP);
        PumpUntil([] { return false; }, 100);  // let the dialog paint once
    }
    void TearDown() override
    {
        if (m_dialog.GetSafeHwnd())
            m_dialog.DestroyWindow();
        m_owner.DestroyWindow();
    }

    CWnd* Item(WORD id) { return m_dialog.GetDlgItem(id); }
    HWND Tip() const { return m_tip.GetSafeHwnd(); }
    bool Visible() const { return ::IsWindowVisible(Tip()) != FALSE; }

    // A point of a window's client area, on the screen.
    static POINT At(HWND hWnd, int x, int y)
    {
        POINT pt = { x, y };
        ::ClientToScreen(hWnd, &pt);
        return pt;
    }
    POINT Centre(WORD id, int dx = 0, int dy = 0)
    {
        RECT rc;
        ::GetClientRect(Item(id)->GetSafeHwnd(), &rc);
        return At(Item(id)->GetSafeHwnd(), rc.right / 2 + dx, rc.bottom / 2 + dy);
    }
    // A place on the dialog that no tool covers.
    POINT Background() { return At(m_dialog.GetSafeHwnd(), 20, 20); }

    // The pointer goes to pt and rests there. The display may report the
    // place it had before a little later, so it is set again until it has
    // held pt for a while; the tip's show step compares the pointer with the
    // last relayed move.
    static bool PutPointer(POINT pt)
    {
        const DWORD start = ::GetTickCount();
        DWORD held = start;
        ::SetCursorPos(pt.x, pt.y);
        for (;;) {
            PumpUntil([] { return false; }, 10);
            POINT now = { 0, 0 };
            ::GetCursorPos(&now);
            const DWORD t = ::GetTickCount();
            if (now.x != pt.x || now.y != pt.y) {
                ::SetCursorPos(pt.x, pt.y);
                held = t;
            } else if (t - held >= 60) {
                return true;
            }
            if (t - start > 3000)
                return false;
        }
    }

    // The owner's loop relays a move of the resting pointer to pt.
    bool MoveTo(POINT pt)
    {
        if (!PutPointer(pt))
            return false;
        POINT ptClient = pt;
        HWND hUnder = ::WindowFromPoint(pt);
        ::ScreenToClient(hUnder, &ptClient);
        MSG msg = { hUnder, WM_MOUSEMOVE, 0, MAKELPARAM(ptClient.x, ptClient.y), ::GetTickCount(), pt };
        m_tip.RelayEvent(&msg);
        return true;
    }

    // Whether the tip had armed the timer; it is disarmed.
    bool Disarm(UINT id) { return ::KillTimer(Tip(), id) != FALSE; }
    // Fires a timer the tip has armed, as the system would: it stays armed
    // (for longer than any test takes) unless the tip kills it. False when
    // the tip had not armed it.
    bool Fire(UINT id)
    {
        if (!Disarm(id))
            return false;
        ::SetTimer(Tip(), id, 600000, NULL);
        ::SendMessageW(Tip(), WM_TIMER, id, 0);
        return true;
    }

    // The text the tip shows, once it has painted; empty when it is hidden.
    std::wstring ShownText()
    {
        if (!Visible())
            return L"";
        ::UpdateWindow(Tip());
        wchar_t text[256] = L"";
        ::SendMessageW(Tip(), WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
        return text;
    }

    // Rests on pt until the delay (fired here) shows a tip; its text.
    std::wstring ShowAt(POINT pt)
    {
        if (!MoveTo(pt))
            return L"(pointer did not rest)";
        if (!Fire(TIPTIMER_SHOW))
            return L"(no delay armed)";
        return ShownText();
    }

    CWnd m_owner;
    CDialog m_dialog;
    CMarkupTip m_tip;
};

// Rest on Get Proxy until its tip shows, move one pixel (it hides), cross
// onto Hide IP and come back before Hide IP's delay has run out, and rest:
// the tip that then shows is Get Proxy's, the tool under the pointer. The
// delay runs on the tip's own timer.
TEST_F(MarkupTipBehaviourTest, TipShownAfterCrossingBackIsTheOneUnderThePointer)
{
    ASSERT_TRUE(MoveTo(Centre(kGetProxy)));
    ASSERT_TRUE(PumpUntil([&] { return Visible(); }, 3000));
    ASSERT_EQ(L"Get proxy list", ShownText());
    ASSERT_TRUE(MoveTo(Centre(kGetProxy, 1, 0)));
    ASSERT_FALSE(Visible()) << "a move inside the tool hides its tip";

    ASSERT_TRUE(MoveTo(Centre(kHideIp)));
    ASSERT_TRUE(MoveTo(Centre(kGetProxy, 2, 0)));
    std::wstring seen;
    PumpUntil(
        [&] {
            seen = ShownText();
            return !seen.empty();
        },
        2000);
    EXPECT_EQ(L"Get proxy list", seen);
}

// The same crossing while Get Proxy's tip fades out: Hide IP's tip waits
// behind the fading one, and what shows once the fade has ended belongs to
// the tool under the pointer then, or nothing where there is no tool.
TEST_F(MarkupTipBehaviourTest, TipQueuedBehindAFadeIsTheOneUnderThePointer)
{
    m_tip.SetFadeTimes(0, 60000);
    struct
    {
        const char* what;
        WORD nBackTo;  // 0: a place without a tool
        const wchar_t* shown;
    } cases[] = {
        { "back on Get Proxy", kGetProxy, L"Get proxy list" },
        { "on to a place without a tool", 0, nullptr },
        { "resting on Hide IP", kHideIp, L"Hide your real IP" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(MoveTo(Background()));
        while (Fire(TIPTIMER_FADEOUT)) {}
        ASSERT_EQ(L"Get proxy list", ShowAt(Centre(kGetProxy)));
        ASSERT_TRUE(MoveTo(Centre(kHideIp)));
        ASSERT_TRUE(Visible()) << "fading out";
        if (c.nBackTo != kHideIp) {
            ASSERT_TRUE(MoveTo(c.nBackTo ? Centre(c.nBackTo, 1, 1) : Background()));
        }
        int nSteps = 0;
        while (Fire(TIPTIMER_FADEOUT))
            ++nSteps;
        EXPECT_EQ(5, nSteps) << "20 percent a step";
        EXPECT_FALSE(Visible());
        if (c.shown) {
            ASSERT_TRUE(Fire(TIPTIMER_SHOW)) << "the queued tip waits for the delay";
            EXPECT_EQ(c.shown, ShownText());
        } else {
            EXPECT_FALSE(Fire(TIPTIMER_SHOW));
            EXPECT_FALSE(Visible());
        }
    }
}

}  // namespace
