// How the mark-up tooltip answers the pointer on a real owner dialog: whose
// tip shows after crossing between two touching buttons, the behaviour bits
// of a tool, fading in and out, the tip queued behind a fading one, and tools
// that cover part of a window. Only the tip's public face is used: its
// window, the timers it arms on that window and what the screen shows.
#include "toolkit/MarkupTip.h"
#include "resource.h"
#include "tests/e2e/ScreenPixels.h"
#include "tests/win/TipDialogTest.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const WORD kGetProxy = 1036, kHideIp = 1002, kWide = 1005;

class MarkupTipBehaviourTest : public CTipDialogTest<CDialog, CMarkupTip>
{
protected:
    void SetUp() override
    {
        CTestDialogTemplate tmpl(WS_POPUP | WS_CAPTION | WS_VISIBLE, 300, 160);
        // Get Proxy and Hide IP touch, as on the main window: no gap between
        // them where a move would find no tool.
        tmpl.Add(kGetProxy, 0x80, L"Get Proxy", BS_PUSHBUTTON, 40, 100, 50, 24)
            .Add(kHideIp, 0x80, L"Hide IP", BS_PUSHBUTTON, 90, 100, 50, 24)
            .Add(kWide, 0x80, L"Wide", BS_PUSHBUTTON, 170, 100, 110, 24);
        CreateTipDialog(tmpl);
        if (HasFatalFailure())
            return;
        m_tip.AddTool(Item(kGetProxy), IDS_TIP_GET_PROXY);
        m_tip.AddTool(Item(kHideIp), IDS_TIP_HIDE_IP);
        PumpUntil([] { return false; }, 100);  // let the dialog paint once
    }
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

    // Gives the wide button a tool of its own text and behaviour and rests on
    // it from outside until its tip shows; the text shown.
    std::wstring ShowOwnTool(const wchar_t* pszText, UINT nBehaviour)
    {
        ToolTipInfo info;
        info.sText = pszText;
        info.nMask = TIPMASK_BEHAVIOUR;
        info.nBehaviour = nBehaviour;
        m_tip.AddToolInfo(Item(kWide), info);
        if (!MoveTo(Background()))
            return L"(pointer did not leave the tools)";
        return ShowAt(Centre(kWide));
    }

    // With the tip gone, whether a move to pt shows it again, and with what.
    void ExpectShowsAgainAt(POINT pt, bool bShowsAgain, const wchar_t* pszText)
    {
        ASSERT_TRUE(MoveTo(pt));
        const bool bArmed = Fire(TIPTIMER_SHOW);
        EXPECT_EQ(bShowsAgain, bArmed);
        if (bArmed) {
            EXPECT_EQ(pszText, ShownText());
        }
        Disarm(TIPTIMER_HIDE);
    }

    static RECT WindowBox(HWND hWnd)
    {
        RECT rc = { 0, 0, 0, 0 };
        ::GetWindowRect(hWnd, &rc);
        return rc;
    }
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
// the tool under the pointer then, or nothing where there is no tool. The
// fading tip itself covers no tool: once it is gone, the pointer rests on
// the dialog where it was.
TEST_F(MarkupTipBehaviourTest, TipQueuedBehindAFadeIsTheOneUnderThePointer)
{
    m_tip.SetFadeTimes(0, 60000);
    enum Then
    {
        kBackOnGetProxy,
        kOffTheTools,
        kOntoTheFadingTip,
        kRestOnHideIp
    };
    struct
    {
        const char* what;
        Then then;
        const wchar_t* shown;
    } cases[] = {
        { "back on Get Proxy", kBackOnGetProxy, L"Get proxy list" },
        { "on to a place without a tool", kOffTheTools, nullptr },
        { "onto the fading tip", kOntoTheFadingTip, nullptr },
        { "resting on Hide IP", kRestOnHideIp, L"Hide your real IP" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(MoveTo(Background()));
        while (Fire(TIPTIMER_FADEOUT)) {}
        ASSERT_EQ(L"Get proxy list", ShowAt(Centre(kGetProxy)));
        ASSERT_TRUE(MoveTo(Centre(kHideIp)));
        ASSERT_TRUE(Visible()) << "fading out";
        if (c.then == kBackOnGetProxy) {
            ASSERT_TRUE(MoveTo(Centre(kGetProxy, 1, 1)));
        } else if (c.then == kOffTheTools) {
            ASSERT_TRUE(MoveTo(Background()));
        } else if (c.then == kOntoTheFadingTip) {
            const RECT rc = WindowBox(Tip());
            const POINT pt = { (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 };
            ASSERT_EQ(Tip(), ::WindowFromPoint(pt)) << "the middle of the balloon";
            ASSERT_TRUE(MoveTo(pt));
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
            EXPECT_FALSE(Visible()) << ShownText();
        }
    }
}

// What a move inside the tool whose tip is shown does, by the tool's
// behaviour bits; and whether the tip then shows again without the pointer
// leaving the tool.
TEST_F(MarkupTipBehaviourTest, BehaviourBitsDecideWhatAMoveInsideTheToolDoes)
{
    struct
    {
        const char* what;
        UINT nBehaviour;
        bool bAutoPop;     // the shown tip arms its auto-pop time
        bool bStays;       // a move inside the tool leaves it up
        bool bRestarts;    // and arms the auto-pop time again
        bool bFollows;     // and moves the tip with the pointer
        bool bShowsAgain;  // each move inside the tool arms the delay again
    } cases[] = {
        { "none: hides, once per entry", 0, true, false, false, false, false },
        { "0x01: hides and forgets the tool", TIPBEHAVIOUR_FORGET, true, false, false, false, true },
        { "0x02: follows the pointer", TIPBEHAVIOUR_FOLLOW, true, true, true, true, false },
        { "0x04: a move keeps it up", TIPBEHAVIOUR_MOVE_KEEPS, true, true, true, false, false },
        { "0x10: no auto-pop", TIPBEHAVIOUR_NO_AUTOPOP, false, false, false, false, false },
        { "0x04 and 0x10", TIPBEHAVIOUR_MOVE_KEEPS | TIPBEHAVIOUR_NO_AUTOPOP, false, true, false, false, false },
        { "0x02 and 0x10", TIPBEHAVIOUR_FOLLOW | TIPBEHAVIOUR_NO_AUTOPOP, false, true, false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(L"Behaving tip", ShowOwnTool(L"Behaving tip", c.nBehaviour));
        EXPECT_EQ(c.bAutoPop, Disarm(TIPTIMER_HIDE));
        const RECT before = WindowBox(Tip());

        ASSERT_TRUE(MoveTo(Centre(kWide, -7, 3)));
        EXPECT_EQ(c.bStays, Visible());
        EXPECT_EQ(c.bRestarts, Disarm(TIPTIMER_HIDE));
        EXPECT_EQ(c.bShowsAgain, Disarm(TIPTIMER_SHOW));
        if (c.bStays) {
            const RECT after = WindowBox(Tip());
            const int nMoved = c.bFollows ? 1 : 0;
            EXPECT_EQ(before.left - 7 * nMoved, after.left);
            EXPECT_EQ(before.top + 3 * nMoved, after.top);
            EXPECT_EQ(before.right - before.left, after.right - after.left);
        }

        ASSERT_NO_FATAL_FAILURE(ExpectShowsAgainAt(Centre(kWide, -11, 3), c.bShowsAgain, L"Behaving tip"));
    }
}

// A tool that forgets itself when its tip hides (0x01) shows it again
// without the pointer leaving it, however the tip went: by its auto-pop
// time or by a click, and whatever else its behaviour says. Without 0x01,
// a tool whose moves keep its tip up does not bring it back.
TEST_F(MarkupTipBehaviourTest, ForgettingToolShowsAgainAfterAutoPopOrClick)
{
    struct
    {
        const char* what;
        UINT nBehaviour;
        bool bShowsAgain;
    } cases[] = {
        { "0x01", TIPBEHAVIOUR_FORGET, true },
        { "0x01 and 0x04", TIPBEHAVIOUR_FORGET | TIPBEHAVIOUR_MOVE_KEEPS, true },
        { "0x01 and 0x02", TIPBEHAVIOUR_FORGET | TIPBEHAVIOUR_FOLLOW, true },
        { "0x04 alone", TIPBEHAVIOUR_MOVE_KEEPS, false },
    };
    for (const auto& c : cases) {
        for (bool bClick : { false, true }) {
            SCOPED_TRACE(std::string(c.what) + (bClick ? ", hidden by a click" : ", hidden by its auto-pop"));
            const POINT pt = Centre(kWide);
            ASSERT_EQ(L"Forgetful tip", ShowOwnTool(L"Forgetful tip", c.nBehaviour));
            if (bClick) {
                MSG click = { Item(kWide)->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0, ::GetTickCount(), pt };
                m_tip.RelayEvent(&click);
            } else {
                ASSERT_TRUE(Fire(TIPTIMER_HIDE));
            }
            ASSERT_FALSE(Visible());
            ASSERT_NO_FATAL_FAILURE(ExpectShowsAgainAt(Centre(kWide, -3, 1), c.bShowsAgain, L"Forgetful tip"));
        }
    }
}

// The under-the-balloon colour a tip of transparency t shows: t percent of
// the screen under it over the rest of the tip's own colour.
COLORREF Blend(COLORREF under, COLORREF tip, int t)
{
    return RGB((GetRValue(under) * t + GetRValue(tip) * (100 - t)) / 100,
               (GetGValue(under) * t + GetGValue(tip) * (100 - t)) / 100,
               (GetBValue(under) * t + GetBValue(tip) * (100 - t)) / 100);
}

bool Near(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= 3 && std::abs(GetGValue(a) - GetGValue(b)) <= 3 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 3;
}

std::string Hex(COLORREF c)
{
    char sz[16];
    snprintf(sz, sizeof(sz), "%06lX", static_cast<unsigned long>(c));
    return sz;
}

// Fading in, the tip starts invisible and loses 20 percent of its
// transparency per step until it is opaque; only then does its auto-pop
// time run. Fading out, it gains 20 percent per step and hides at 100.
TEST_F(MarkupTipBehaviourTest, FadesInAndOutTwentyPercentAStep)
{
    m_tip.SetFadeTimes(60000, 60000);
    // A dark tip over the light dialog: each step moves the colour far.
    const COLORREF crTip = RGB(0, 0, 160);
    ToolTipInfo tool;
    tool.sText = L"Fading tip";
    tool.nMask = TIPMASK_COLORS;
    tool.crBegin = tool.crMid = tool.crEnd = crTip;
    m_tip.AddToolInfo(Item(kGetProxy), tool);
    ASSERT_TRUE(MoveTo(Centre(kGetProxy)));
    HWND hDialog = m_dialog.GetSafeHwnd();
    const RECT rcDialog = { 0, 0, 300, 300 };
    const ScreenShot before = CaptureClient(hDialog, rcDialog);
    ASSERT_TRUE(Fire(TIPTIMER_SHOW));
    ASSERT_TRUE(Visible());
    ::UpdateWindow(Tip());
    // A point of the balloon's body above its text, clear of the border:
    // the body's top-left corner is the window's, the text 12 inside it.
    const RECT rcTip = WindowBox(Tip());
    POINT probe = { rcTip.left + 14, rcTip.top + 5 };
    ::ScreenToClient(hDialog, &probe);
    ASSERT_TRUE(probe.x >= 0 && probe.y >= 0 && probe.x < before.width && probe.y < before.height);
    const COLORREF under = before.At(probe.x, probe.y);
    ASSERT_GT(GetRValue(under), 160) << "the dialog under the tip is light";
    // What the tip has painted there, read from its own window.
    auto seen = [&] {
        HDC hDC = ::GetDC(Tip());
        const COLORREF c = ::GetPixel(hDC, 14, 5);
        ::ReleaseDC(Tip(), hDC);
        return c;
    };

    EXPECT_TRUE(Near(under, seen())) << "fully transparent at first: " << Hex(seen());
    EXPECT_FALSE(Disarm(TIPTIMER_HIDE)) << "no auto-pop while fading in";
    for (int t = 80; t >= 0; t -= 20) {
        SCOPED_TRACE(t);
        ASSERT_TRUE(Fire(TIPTIMER_FADEIN));
        EXPECT_TRUE(Near(Blend(under, crTip, t), seen())) << Hex(Blend(under, crTip, t)) << " " << Hex(seen());
        EXPECT_EQ(t == 0, Disarm(TIPTIMER_HIDE)) << "the auto-pop time runs once opaque";
    }
    EXPECT_FALSE(Fire(TIPTIMER_FADEIN)) << "done fading in";

    // Off the tool: the tip fades out.
    ASSERT_TRUE(MoveTo(Background()));
    for (int t = 20; t <= 80; t += 20) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(Visible());
        ASSERT_TRUE(Fire(TIPTIMER_FADEOUT));
        EXPECT_TRUE(Near(Blend(under, crTip, t), seen())) << Hex(Blend(under, crTip, t)) << " " << Hex(seen());
    }
    ASSERT_TRUE(Fire(TIPTIMER_FADEOUT));
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(Fire(TIPTIMER_FADEOUT));
}

// Tools that cover part of a window, in that window's client coordinates:
// two halves of one control, with a strip between them that has no tip,
// and a corner of the owner dialog itself. A record covering the whole
// control beside them covers nothing: only a lone record does.
TEST_F(MarkupTipBehaviourTest, ToolWithItsOwnRectangleCoversOnlyThatPart)
{
    HWND hWide = Item(kWide)->GetSafeHwnd();
    RECT rc;
    ::GetClientRect(hWide, &rc);
    const int xMid = rc.right / 2;
    m_tip.AddToolText(Item(kWide), L"Whole");
    ToolTipInfo left;
    left.sText = L"Left part";
    left.rcTool = RECT{ 0, 0, xMid - 10, rc.bottom };
    m_tip.AddToolInfo(Item(kWide), left);
    ToolTipInfo right;
    right.sText = L"Right part";
    right.rcTool = RECT{ xMid + 10, 0, rc.right, rc.bottom };
    m_tip.AddToolInfo(Item(kWide), right);
    ToolTipInfo corner;
    corner.sText = L"Dialog corner";
    corner.rcTool = RECT{ 10, 10, 40, 40 };
    m_tip.AddToolInfo(&m_dialog, corner);

    HWND hDialog = m_dialog.GetSafeHwnd();
    struct
    {
        const char* what;
        POINT pt;
        const wchar_t* shown;  // nullptr: no delay armed
    } cases[] = {
        { "left part", At(hWide, xMid / 2, rc.bottom / 2), L"Left part" },
        { "right part, straight from the left", At(hWide, xMid + xMid / 2, rc.bottom / 2), L"Right part" },
        { "the strip between", At(hWide, xMid, rc.bottom / 2), nullptr },
        { "left part's last column", At(hWide, xMid - 11, 2), L"Left part" },
        { "right part's first column", At(hWide, xMid + 10, 2), L"Right part" },
        { "corner of the dialog", At(hDialog, 25, 25), L"Dialog corner" },
        { "beside the corner", At(hDialog, 45, 25), nullptr },
        { "left part again", At(hWide, 3, 3), L"Left part" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(MoveTo(c.pt));
        EXPECT_FALSE(Visible()) << "the previous tip goes at once";
        const bool bArmed = Fire(TIPTIMER_SHOW);
        EXPECT_EQ(c.shown != nullptr, bArmed);
        if (c.shown && bArmed) {
            EXPECT_EQ(c.shown, ShownText());
        }
    }
}

}  // namespace
